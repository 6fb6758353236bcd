// controls: the control and validation lists over 200,000 CONTROLES rows of
// one subgroup (beside 50,000 of another), against the sqlite3 shell reading
// the same rows. sendhistory: a 50,000-line copy of a sent file read into the
// history list, events let through as the screen does. Best of three runs.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include "common/Clock.h"
#include "common/Error.h"
#include "database/Database.h"
#include "database/Schema.h"
#include "documents/ControlLists.h"
#include "documents/SendHistory.h"
#include "exchange/Envio.h"
#include "session/Sessao.h"
#include "tools/bench/Bench.h"
#include "tools/bench/MovementData.h"

namespace quorvel::bench {

namespace {

// Each group of four rows is one operation with sequence 1 to 4. Every 40 rows move the date one
// day. For example, i = 40 gives seq 1, 2020-01-02, type 1, status 2 and "OK"; i = 41 gives seq 2,
// status 3 and a life observation.
void fillControls(Database& db, const QString& code, int rows) {
    // All ROWS inserts go in under the single commit at the end.
    Transaction tx(db);
    for (int i = 0; i < rows; ++i) {
        // Operations of four rows: the first carries the outcome, the rest
        // the observations.
        const int seq = i % 4 + 1;
        const QDate day = QDate(2020, 1, 1).addDays(i / 40);
        // The type alternates between 1 and 2 per operation. Only the first row's status cycles 1
        // to 3; the others are always 3.
        db.exec(QStringLiteral("INSERT INTO CONTROLES (LOG_CODSBG, LOG_DATA, LOG_HORA, "
                               "LOG_SEQUENCIA, LOG_TIPO, LOG_STATUS, LOG_OBS) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {code, day.toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("10:20:30"), seq,
                 (i / 4) % 2 + 1, seq == 1 ? (i / 4) % 3 + 1 : 3,
                 seq == 1 ? QStringLiteral("OK")
                          : QStringLiteral("Vida %1 (Titular) - Registrado a mais").arg(i)});
    }
    tx.commit();
}

}  // namespace

int runControls(const QString& workDir) {
    constexpr int kRows = 200000;
    const QString dbPath = QDir(workDir).filePath(QStringLiteral("quorvel.db"));
    {
        // The block ends this writer's lifetime before the shell and the timed connection open the
        // same file.
        Database db(QStringLiteral("bench-data"));
        if (!db.open(dbPath))
            return 1;
        db::createSchema(db);
        fillControls(db, kBenchSubgroup, kRows);
        // A second subgroup of 50,000 rows shares the table, and the subgroup filter has to pass
        // over them.
        fillControls(db, QStringLiteral("22345678902"), kRows / 4);
    }
    const QString sql = QDir(workDir).filePath(QStringLiteral("controles.sql"));
    {
        QFile f(sql);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write("select * from CONTROLES where LOG_CODSBG = '" + kBenchSubgroup.toLatin1() +
                "';\n");
    }
    // The floor is the shell's best of three runs reading the subgroup's rows.
    const double floor = bestOf(3, [&] { return sqliteShellSeconds(dbPath, sql); });

    Database db(QStringLiteral("bench"));
    if (!db.open(dbPath))
        return 1;
    qsizetype controle = 0;
    qsizetype validacao = 0;
    // Each list is timed separately. The row count kept is that of the last run.
    const double tControle = bestOf(3, [&] {
        return seconds(
            [&] { controle = documents::listaDeControle(db, kBenchSubgroup).linhas.size(); });
    });
    const double tValidacao = bestOf(3, [&] {
        return seconds(
            [&] { validacao = documents::listaDeValidacao(db, kBenchSubgroup).linhas.size(); });
    });
    // The total is the sum of the two best times, not the best of a combined run.
    const double t = tControle + tValidacao;
    const QString n = QStringLiteral("controls");
    figure(n, QStringLiteral("rows"), kRows, QStringLiteral("rows"));
    figure(n, QStringLiteral("control_rows"), double(controle), QStringLiteral("rows"));
    figure(n, QStringLiteral("validation_rows"), double(validacao), QStringLiteral("rows"));
    figure(n, QStringLiteral("control_seconds"), tControle, QStringLiteral("s"));
    figure(n, QStringLiteral("validation_seconds"), tValidacao, QStringLiteral("s"));
    // Both lists against the shell reading every row of the subgroup once.
    figure(n, QStringLiteral("seconds"), t, QStringLiteral("s"));
    figure(n, QStringLiteral("floor"), floor, QStringLiteral("s"));
    // Printed to two decimals, e.g. t = 1.5 and floor = 0.6 print "2.50".
    QTextStream(stdout) << "controls.ratio: " << QString::number(t / floor, 'f', 2) << Qt::endl;
    figure(n, QStringLiteral("peak_rss"), peakRssMb(), QStringLiteral("MB"));
    return 0;
}

int runSendHistory(const QString& workDir) {
    constexpr int kRows = 50000;
    const QString dbPath = makeMovementDatabase(workDir, kRows, false);
    Database db(QStringLiteral("bench"));
    if (!db.open(dbPath))
        return 1;
    RecordingInteraction ui;
    SystemClock clock;
    Sessao s(db, ui, clock, Paths(workDir));
    // The subgroup and parameters are set directly on the session. These same parameters are later
    // passed to carregarHistorico.
    s.CodSubgrupo = kBenchSubgroup;
    s.parametros = *Parametros::load(db, kBenchSubgroup);
    QString path;
    // The file is generated once, outside the timing, and only its path is kept for the reads.
    try {
        exchange::ENVIO envio(s);
        envio.GerarTxt();
        path = envio.CaminhoArquivo();
    } catch (const Error& e) {
        QTextStream(stderr) << e.source() << ": " << e.description() << Qt::endl;
        return 1;
    }
    qsizetype rows = 0;
    int pauses = 0;
    double t = 0;
    try {
        t = bestOf(3, [&] {
            // Reset on each run, so the figure counts the pauses of the last run, not the sum of
            // three.
            pauses = 0;
            return seconds([&] {
                // Each progress callback counts a pause and lets pending events run, as the screen
                // does while loading.
                rows = documents::carregarHistorico(path, s.parametros, clock, [&](qint64, qint64) {
                           ++pauses;
                           QCoreApplication::processEvents();
                       }).linhas.size();
            });
        });
    } catch (const Error& e) {
        QTextStream(stderr) << e.source() << " " << e.description() << Qt::endl;
        return 1;
    }
    const QString n = QStringLiteral("sendhistory");
    figure(n, QStringLiteral("lines"), double(rows), QStringLiteral("lines"));
    figure(n, QStringLiteral("seconds"), t, QStringLiteral("s"));
    figure(n, QStringLiteral("event_pauses"), pauses, QStringLiteral("pauses"));
    figure(n, QStringLiteral("peak_rss"), peakRssMb(), QStringLiteral("MB"));
    return 0;
}

}  // namespace quorvel::bench
