#include "tools/bench/Bench.h"

#include <sys/resource.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTextStream>
#include <algorithm>

namespace quorvel::bench {

void figure(const QString& bench, const QString& name, double value, const QString& unit) {
    QTextStream(stdout) << bench << '.' << name << ": " << QString::number(value, 'f', 3) << ' '
                        << unit << Qt::endl;
}

double seconds(const std::function<void()>& fn) {
    QElapsedTimer t;
    t.start();
    fn();
    return double(t.nsecsElapsed()) / 1e9;
}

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
    p.start(QStringLiteral("sqlite3"), {db});
    p.waitForFinished(-1);
    return double(t.nsecsElapsed()) / 1e9;
}

double peakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

}  // namespace quorvel::bench
