// backup: the backup of a database of more than 300 MB (a subgroup of
// 50,000 lives and a year of invoices), against copying its file with cp
// and flushing the copy to the disk, in the same run. Three of each,
// alternating; the best counts.
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>
#include <algorithm>

#include "common/Clock.h"
#include "common/DurableFile.h"
#include "common/UserInteraction.h"
#include "database/Database.h"
#include "session/Sessao.h"
#include "session/SharedOps.h"
#include "tools/bench/Backup.h"
#include "tools/bench/Bench.h"
#include "tools/bench/EarlierInvoices.h"
#include "tools/bench/InvoiceSetup.h"

namespace quorvel::bench {

namespace {
const QString kName = QStringLiteral("backup");
const InvoiceSetup kSetup{QStringLiteral("12345678901"), 31, 50000, 7000, true};
// 300 << 20 is 314,572,800 bytes, the size the database file must reach before timing.
constexpr qint64 kLeast = qint64(300) << 20;
constexpr int kMonthsAtATime = 4;
}  // namespace

// The timed part covers cp and the sync of the copy, so flushing to disk is counted; a failed
// write is reported but its time is still returned.
double copyAndFlushSeconds(const QString& from, const QString& to) {
    QFile::remove(to);
    const double t = seconds([&] {
        QProcess cp;
        cp.start(QStringLiteral("cp"), {from, to});
        cp.waitForFinished(-1);
        QFile f(to);
        if (!f.open(QIODevice::ReadWrite) || !syncFile(f))
            QTextStream(stderr) << "cp: " << to << " não pôde ser gravado" << Qt::endl;
    });
    QFile::remove(to);
    return t;
}

BackupFigures measureBackup(Sessao& s, int runs) {
    BackupFigures f;
    // Both start at 1e9 so the first run's times replace them through std::min.
    f.seconds = 1e9;
    f.floor = 1e9;
    const QString copy = s.paths.root() + QStringLiteral("/copia.db");
    for (int i = 0; i < runs; ++i) {
        // The plain copy and Backup_Banco alternate within each run.
        f.floor = std::min(f.floor, copyAndFlushSeconds(s.Conexao.path(), copy));
        bool ok = false;
        f.seconds = std::min(f.seconds, seconds([&] { ok = Backup_Banco(s); }));
        // One failed backup discards every run and returns figures of -1, which runBackup treats
        // as failure.
        if (!ok)
            return {};
    }
    return f;
}

int runBackup(const QString& workDir) {
    QTextStream err(stderr);
    if (!prepareInstallation(workDir, kSetup)) {
        err << "backup: preparação falhou" << Qt::endl;
        return 1;
    }
    RecordingInteraction ui;
    SystemClock clock;
    Database db(QStringLiteral("bench"));
    Sessao s(db, ui, clock, Paths(workDir));
    if (!db.open(s.paths.database()))
        return 1;
    try {
        // Earlier months until the file holds at least 300 MB.
        for (qint64 oldest = kSetup.invoice; QFileInfo(db.path()).size() < kLeast;
             oldest -= kMonthsAtATime)
            addEarlierInvoices(db, kSetup.code, oldest, kMonthsAtATime);
    } catch (const Error& e) {
        err << "backup: " << e.description() << Qt::endl;
        return 1;
    }
    ::sync();
    const VidasSize size = vidasSize(db);
    const BackupFigures f = measureBackup(s, 3);
    if (f.seconds <= 0) {
        err << "backup: a cópia falhou" << Qt::endl;
        return 1;
    }
    // Bytes over 1 << 20, e.g. 314,572,800 bytes prints 300.000.
    figure(kName, QStringLiteral("size"), double(size.fileBytes) / double(1 << 20),
           QStringLiteral("MB"));
    figure(kName, QStringLiteral("vidas_rows"), double(size.rows), QStringLiteral("rows"));
    figure(kName, QStringLiteral("seconds"), f.seconds, QStringLiteral("s"));
    figure(kName, QStringLiteral("floor"), f.floor, QStringLiteral("s"));
    figure(kName, QStringLiteral("ratio"), f.seconds / f.floor, QString());
    figure(kName, QStringLiteral("peak_rss"), peakRssMb(), QStringLiteral("MB"));
    QFile::remove(s.paths.backup());
    return 0;
}

}  // namespace quorvel::bench
