#include <QApplication>
#include <QTextStream>
#include <memory>

#include "common/UserInteraction.h"
#include "connlib/Biblioteca.h"
#include "updater/Espera.h"
#include "updater/clsAtualizacao.h"
#include "updater/clsBarraDeProgresso.h"

// The updater: started at the next logon (or right after the program ends)
// when updates wait in UPD/ of the data root.
//   quorrenew [--home PASTA] [--batch] [--no-wait]
// --home: the data root (the autostart entry passes it); --batch: no window,
// messages and the report on standard error, exit 0 on success and 1 on
// failure; --no-wait: the paced waits pass at once.
int main(int argc, char* argv[]) {
    QString home;
    bool lote = false;
    bool semEspera = false;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--home") && i + 1 < argc) {
            home = QString::fromLocal8Bit(argv[++i]);
        } else if (a == QLatin1String("--batch")) {
            lote = true;
        } else if (a == QLatin1String("--no-wait")) {
            semEspera = true;
        } else {
            QTextStream(stderr) << "uso: quorrenew [--home PASTA] [--batch] [--no-wait]"
                                << Qt::endl;
            return 2;
        }
    }
    if (!home.isEmpty())
        qputenv("QUORVEL_HOME", home.toLocal8Bit());

    std::unique_ptr<QCoreApplication> app;
    if (lote)
        app = std::make_unique<QCoreApplication>(argc, argv);
    else
        app = std::make_unique<QApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quorvel"));

    quorvel::RecordingInteraction texto;
    if (lote) {
        texto.onShown = [](const quorvel::RecordingInteraction::Shown& s) {
            QTextStream err(stderr);
            err << QString(s.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            if (!s.text.endsWith(QStringLiteral("\r\n")))
                err << Qt::endl;
        };
        quorlink::usarInteracao(&texto);
    }
    quorrenew::RelogioDoSistema relogio;
    quorrenew::RelogioInstantaneo instantaneo;
    quorrenew::clsBarraDeProgresso barra;
    quorrenew::clsAtualizacao atualizacao(
        barra, semEspera ? static_cast<quorrenew::RelogioDeEspera&>(instantaneo) : relogio);
    const bool aplicado = atualizacao.Quorvel();
    quorlink::usarInteracao(nullptr);
    return aplicado ? 0 : 1;
}
