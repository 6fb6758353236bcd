// sendfile: the send file of 50,000 movement rows (long variant, the one with
// more work per line), against the sqlite3 shell reading the same rows; the
// best of three runs of each.
#include <QTextStream>

#include "common/Clock.h"
#include "common/Error.h"
#include "database/Database.h"
#include "exchange/Envio.h"
#include "session/Sessao.h"
#include "tools/bench/Bench.h"
#include "tools/bench/MovementData.h"

namespace quorvel::bench {

int runSendFile(const QString& workDir) {
    constexpr int kRows = 50000;
    const QString dbPath = makeMovementDatabase(workDir, kRows, true);
    const QString sql = selectAllSqlFile(workDir);
    const double floor = bestOf(3, [&] { return sqliteShellSeconds(dbPath, sql); });

    Database db(QStringLiteral("bench"));
    if (!db.open(dbPath))
        return 1;
    RecordingInteraction ui;
    SystemClock clock;
    Sessao s(db, ui, clock, Paths(workDir));
    s.SelecionarSubgrupo(kBenchSubgroup);
    exchange::ENVIO envio(s);
    double t = 0;
    try {
        t = bestOf(3, [&] { return seconds([&] { envio.GerarTxt(); }); });
    } catch (const Error& e) {
        QTextStream(stderr) << e.source() << ": " << e.description() << Qt::endl;
        return 1;
    }
    figure(QStringLiteral("sendfile"), QStringLiteral("rows"), kRows, QStringLiteral("rows"));
    figure(QStringLiteral("sendfile"), QStringLiteral("seconds"), t, QStringLiteral("s"));
    figure(QStringLiteral("sendfile"), QStringLiteral("floor"), floor, QStringLiteral("s"));
    QTextStream(stdout) << "sendfile.ratio: " << QString::number(t / floor, 'f', 2) << Qt::endl;
    figure(QStringLiteral("sendfile"), QStringLiteral("peak_rss"), peakRssMb(),
           QStringLiteral("MB"));
    return 0;
}

}  // namespace quorvel::bench
