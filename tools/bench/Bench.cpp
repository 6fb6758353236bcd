/*
 * Shared benchmark helpers: timing a callable or the sqlite3 shell, best-of-N, peak memory, fresh
 * copies of working data, and printing "NAME.FIGURE: VALUE UNIT" lines. prepareInsertFloor and
 * bestAgainstFloor work as a pair. The first builds a floor database with one table emptied and an
 * SQL file that reloads its rows. The second times the caller's load three times, then the shell
 * reloading that file three times, and prints both with their ratio.
 */
#include "tools/bench/Bench.h"

#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>
#include <algorithm>
#include <filesystem>

#include "database/Database.h"

namespace quorvel::bench {

void figure(const QString& bench, const QString& name, double value, const QString& unit) {
    // Always three decimals, e.g. 1.5 prints "backup.seconds: 1.500 s"; an empty unit leaves a
    // trailing space.
    QTextStream(stdout) << bench << '.' << name << ": " << QString::number(value, 'f', 3) << ' '
                        << unit << Qt::endl;
}

double seconds(const std::function<void()>& fn) {
    QElapsedTimer t;
    t.start();
    fn();
    return double(t.nsecsElapsed()) / 1e9;
}

// An N of 1 or less runs FN once.
double bestOf(int n, const std::function<double()>& fn) {
    double best = fn();
    for (int i = 1; i < n; ++i)
        best = std::min(best, fn());
    return best;
}

double sqliteShellSeconds(const QString& db, const QString& sqlFile) {
    QProcess p;
    p.setStandardInputFile(sqlFile);
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    // The time includes starting sqlite3; its exit status is not checked.
    p.start(QStringLiteral("sqlite3"), {db});
    p.waitForFinished(-1);
    return double(t.nsecsElapsed()) / 1e9;
}

double peakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // ru_maxrss is in kilobytes on Linux, so dividing by 1024 gives MB.
    return double(u.ru_maxrss) / 1024.0;
}

void freshCopy(const QString& from, const QString& to) {
    // Removing TO first keeps an earlier run's files from surviving a folder copy.
    std::filesystem::remove_all(to.toStdString());
    if (QFileInfo(from).isDir())
        std::filesystem::copy(from.toStdString(), to.toStdString(),
                              std::filesystem::copy_options::recursive);
    else
        std::filesystem::copy_file(from.toStdString(), to.toStdString());
    ::sync();
}

bool prepareInsertFloor(Database& db, const QString& dir, const QString& table, QString& floorDb,
                        QString& sqlFile) {
    floorDb = QDir(dir).filePath(QStringLiteral("floor.db"));
    sqlFile = QDir(dir).filePath(table.toLower() + QStringLiteral(".sql"));
    db.exec(QStringLiteral("VACUUM INTO ?"), {floorDb});
    QProcess dump;
    dump.setStandardOutputFile(sqlFile + QStringLiteral(".rows"));
    // With ".mode insert TABLE" the shell prints each row as an INSERT into TABLE, collected in
    // the .rows file.
    dump.start(QStringLiteral("sqlite3"), {floorDb, QStringLiteral(".mode insert ") + table,
                                           QStringLiteral("SELECT * FROM ") + table});
    if (!dump.waitForFinished(-1) || dump.exitCode() != 0)
        return false;
    QProcess empty;
    // The floor copy is then emptied and vacuumed, so the reload starts from an empty table.
    empty.start(QStringLiteral("sqlite3"),
                {floorDb, QStringLiteral("DELETE FROM ") + table + QStringLiteral("; VACUUM;")});
    if (!empty.waitForFinished(-1) || empty.exitCode() != 0)
        return false;
    QFile rows(sqlFile + QStringLiteral(".rows"));
    QFile sql(sqlFile);
    if (!rows.open(QIODevice::ReadOnly) || !sql.open(QIODevice::WriteOnly))
        return false;
    // One BEGIN/COMMIT around all rows makes the shell load them as a single transaction.
    sql.write("BEGIN;\n");
    sql.write(rows.readAll());
    sql.write("COMMIT;\n");
    return true;
}

int bestAgainstFloor(const QString& name, const QString& base, const QString& workDir,
                     const RunOnce& once) {
    QString floorDb;
    QString sqlFile;
    double ours = -1;
    for (int run = 0; run < 3; ++run) {
        const QString dir = QDir(workDir).filePath(QStringLiteral("run%1").arg(run));
        freshCopy(base, dir);
        // Only run 0 keeps the floor, filling floorDb and sqlFile for the floor runs below.
        const double t = once(dir, run == 0, floorDb, sqlFile);
        if (t < 0)
            return 1;
        // A failing run returns status 1 before any figure is printed.
        ours = ours < 0 ? t : std::min(ours, t);
    }
    const double peak = peakRssMb();

    // The floor loads into a fresh copy of the empty database each time.
    const QString emptyFloor = floorDb + QStringLiteral(".empty");
    // The emptied floor is saved once so each floor run can restore it, since a load fills
    // floorDb.
    std::filesystem::copy_file(floorDb.toStdString(), emptyFloor.toStdString());
    const double floor = bestOf(3, [&] {
        freshCopy(emptyFloor, floorDb);
        return sqliteShellSeconds(floorDb, sqlFile);
    });

    figure(name, QStringLiteral("seconds"), ours, QStringLiteral("s"));
    figure(name, QStringLiteral("floor"), floor, QStringLiteral("s"));
    figure(name, QStringLiteral("ratio"), ours / floor, QString());
    figure(name, QStringLiteral("peak_rss"), peak, QStringLiteral("MB"));
    return 0;
}

}  // namespace quorvel::bench
