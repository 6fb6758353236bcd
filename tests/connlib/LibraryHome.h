#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/Clock.h"
#include "common/UserInteraction.h"
#include "connlib/Biblioteca.h"

namespace quorvel::test {

// A data root and an autostart folder of their own for the connection
// library, with a recording interaction and a fixed clock.
class LibraryHome {
public:
    LibraryHome() : clock(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3))) {
        qputenv("QUORVEL_HOME", dir.filePath(QStringLiteral("root")).toUtf8());
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
        QDir().mkpath(root());
        QDir().mkpath(programs());
        // A portable installation: the only kind the updater writes into.
        QFile marker(programs() + QStringLiteral("/portable"));
        if (!marker.open(QIODevice::WriteOnly))
            qFatal("cannot write the portable marker");
        marker.close();
        quorlink::usarPastaDeProgramas(programs());
        quorlink::usarInteracao(&ui);
        quorlink::usarRelogio(&clock);
        quorlink::estado().cargaInicial = false;
        quorlink::InicializarBiblioteca();
    }
    ~LibraryHome() {
        quorlink::usarInteracao(nullptr);
        quorlink::usarRelogio(nullptr);
        quorlink::usarPastaDeProgramas(QString());
        quorlink::estado().cargaInicial = false;
    }
    QString root() const { return dir.filePath(QStringLiteral("root")); }
    QString file(const QString& name) const { return root() + QLatin1Char('/') + name; }
    // The installed program files the update check compares with.
    QString programs() const { return dir.filePath(QStringLiteral("prog")); }

    QTemporaryDir dir;
    RecordingInteraction ui;
    FixedClock clock;
};

}  // namespace quorvel::test
