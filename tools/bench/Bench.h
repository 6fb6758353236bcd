#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// The benchmark harness: each benchmark makes its own data, runs, and prints
// figures as "NAME.FIGURE: VALUE UNIT".
namespace quorvel {
class Database;
}

namespace quorvel::bench {

struct Benchmark {
    const char* name;
    const char* description;
    std::function<int(const QString& workDir)> run;  // exit status
};

// Every benchmark, in the order they are listed; each capability adds its own.
const std::vector<Benchmark>& all();

void figure(const QString& bench, const QString& name, double value, const QString& unit);

// Seconds taken by FN (wall clock).
double seconds(const std::function<void()>& fn);

// The shortest of N runs of FN: what is left when the machine's other work
// and cold caches are taken away. For runs that can be repeated.
double bestOf(int n, const std::function<double()>& fn);

// Seconds the sqlite3 shell takes to run SQLFILE against DB: the floor that
// our own code is compared with.
double sqliteShellSeconds(const QString& db, const QString& sqlFile);

// The floor of a load: the rows of TABLE in DB as one transaction of INSERT
// statements (SQLFILE), and a copy of DB with TABLE empty (FLOORDB) to load
// them into, both in DIR.
bool prepareInsertFloor(Database& db, const QString& dir, const QString& table, QString& floorDb,
                        QString& sqlFile);

// The best of three runs of ONCE, each on a fresh copy of the folder BASE
// in WORKDIR (the first also prepares the floor's files), against the floor
// loaded three times into a fresh copy of its empty database; prints
// NAME.seconds, .floor, .ratio and .peak_rss. ONCE returns its seconds, a
// negative number when it failed. The exit status.
using RunOnce =
    std::function<double(const QString& dir, bool keepFloor, QString& floorDb, QString& sqlFile)>;
int bestAgainstFloor(const QString& name, const QString& base, const QString& workDir,
                     const RunOnce& once);

// The import of a 200 MB HR file, run by the import benchmark as
// "quorvel-bench --import-grande DIR" so that its peak memory is its own.
inline const QString kImportGrande = QStringLiteral("--import-grande");
int runImportGrande(const QString& dir);

// Peak resident memory of this process so far, in MB.
double peakRssMb();

// A fresh copy of the folder FROM at TO (replacing what is there), written
// out before it is used: a timed commit would otherwise wait for the copy's
// own writes.
void freshCopy(const QString& from, const QString& to);

}  // namespace quorvel::bench
