// prevalidate: pre-validation of 50,000 movement rows that pass every check
// (so that every step runs), against the sqlite3 shell reading the same rows.
#include <QTextStream>

#include "common/Clock.h"
#include "common/Error.h"
#include "database/Database.h"
#include "exchange/PreValidacao.h"
#include "session/Sessao.h"
#include "tools/bench/Bench.h"
#include "tools/bench/MovementData.h"

namespace quorvel::bench {

// The floor is one sqlite3 shell run over the same file and a select-all SQL file, taken once
// rather than as a best of several.
int runPrevalidate(const QString& workDir) {
    constexpr int kRows = 50000;
    const QString dbPath = makeMovementDatabase(workDir, kRows, false);
    const double floor = sqliteShellSeconds(dbPath, selectAllSqlFile(workDir));

    Database db(QStringLiteral("bench"));
    if (!db.open(dbPath))
        return 1;
    RecordingInteraction ui;
    SystemClock clock;
    Sessao s(db, ui, clock, Paths(workDir));
    // The selection result is not checked. A refusal shows up later only through PRE_VALIDACAO.
    s.SelecionarSubgrupo(kBenchSubgroup);
    bool ok = false;
    double t = 0;
    try {
        t = seconds([&] { ok = exchange::PRE_VALIDACAO(s, exchange::kModoBase); });
    } catch (const Error& e) {
        QTextStream(stderr) << e.source() << ": " << e.description() << Qt::endl;
        return 1;
    }
    // A false result prints the messages the recording interaction collected, joined by " | ", so
    // it is clear which check refused the rows.
    if (!ok) {
        QTextStream(stderr) << "pre-validação recusou os dados: " << ui.texts().join(" | ")
                            << Qt::endl;
        return 1;
    }
    figure(QStringLiteral("prevalidate"), QStringLiteral("rows"), kRows, QStringLiteral("rows"));
    figure(QStringLiteral("prevalidate"), QStringLiteral("seconds"), t, QStringLiteral("s"));
    figure(QStringLiteral("prevalidate"), QStringLiteral("floor"), floor, QStringLiteral("s"));
    // Printed straight to stdout rather than through figure. For example, 3.0 s against a 0.5 s
    // floor prints 6.00.
    QTextStream(stdout) << "prevalidate.ratio: " << QString::number(t / floor, 'f', 2) << Qt::endl;
    figure(QStringLiteral("prevalidate"), QStringLiteral("peak_rss"), peakRssMb(),
           QStringLiteral("MB"));
    return 0;
}

}  // namespace quorvel::bench
