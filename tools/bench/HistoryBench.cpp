// history: a subgroup of 50,000 lives receives eight monthly invoices, each
// billing the same lives under the next invoice number, so that VIDAS grows
// by 50,000 rows a month. What counts is how the eighth reception compares
// with the first: the whole history runs twice, on fresh copies, and each
// month's best run counts.
#include <QDir>
#include <QTextStream>
#include <algorithm>
#include <array>

#include "common/Clock.h"
#include "common/UserInteraction.h"
#include "database/Database.h"
#include "exchange/Recepcao.h"
#include "session/Sessao.h"
#include "tools/bench/Bench.h"
#include "tools/bench/InvoiceSetup.h"

namespace quorvel::bench {

namespace {

const QString kName = QStringLiteral("history");
constexpr int kMonths = 8;
constexpr int kRounds = 2;
const InvoiceSetup kSetup{QStringLiteral("12345678901"), 23, 50000, 6100, false};

QString monthFile(const QString& dir, int month) {
    return QDir(dir).filePath(QStringLiteral("fatura%1.txt").arg(month));
}

// One round: the eight invoices in order on a fresh copy of BASE; false when
// one of them failed.
bool round(const QString& base, const QString& dir, std::array<double, kMonths>& best,
           qint64& rows) {
    QTextStream err(stderr);
    freshCopy(base, dir);
    RecordingInteraction ui;
    SystemClock clock;
    Database db(QStringLiteral("bench-history"));
    Sessao s(db, ui, clock, Paths(dir));
    if (!db.open(s.paths.database()))
        return false;
    for (int month = 0; month < kMonths; ++month) {
        s.SelecionarSubgrupo(kSetup.code);
        exchange::RECEPCAO rec(s);
        rec.modo = ModoRecepcao::Antigo;
        double t = 0;
        try {
            t = seconds([&] { rec.Recebe(monthFile(base, month), false); });
        } catch (const Error& e) {
            err << "history, mês " << month + 1 << ": " << e.source() << ": " << e.description()
                << Qt::endl;
            return false;
        }
        best[size_t(month)] = std::min(best[size_t(month)], t);
    }
    rows = db.count(QStringLiteral("SELECT count(*) FROM VIDAS"));
    return true;
}

}  // namespace

int runHistory(const QString& workDir) {
    QTextStream err(stderr);
    const QString base = QDir(workDir).filePath(QStringLiteral("base"));
    QDir().mkpath(base);
    // The installation and the eight files, made in child processes.
    if (!prepareInstallation(base, kSetup)) {
        err << "history: preparação falhou" << Qt::endl;
        return 1;
    }
    for (int month = 0; month < kMonths; ++month) {
        InvoiceSetup fatura = kSetup;
        fatura.invoice = kSetup.invoice + month;
        if (!writeSimulatorFileApart(monthFile(base, month), fatura)) {
            err << "history: fatura " << month + 1 << " não pôde ser escrita" << Qt::endl;
            return 1;
        }
    }
    std::array<double, kMonths> best;
    best.fill(1e9);
    qint64 rows = 0;
    for (int r = 0; r < kRounds; ++r) {
        if (!round(base, QDir(workDir).filePath(QStringLiteral("round%1").arg(r)), best, rows))
            return 1;
    }
    for (int month = 0; month < kMonths; ++month)
        figure(kName, QStringLiteral("month%1").arg(month + 1), best[size_t(month)],
               QStringLiteral("s"));
    figure(kName, QStringLiteral("vidas_rows"), double(rows), QStringLiteral("rows"));
    figure(kName, QStringLiteral("ratio"), best[kMonths - 1] / best[0], QString());
    return 0;
}

}  // namespace quorvel::bench
