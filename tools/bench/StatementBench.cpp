// statement: the invoice statement of 10,000 lives (a simulator invoice
// received into a fresh installation) written as PDF. Prints the seconds of
// the best of three runs, the pages, the file's size and the peak memory.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>
#include <algorithm>

#include "common/Paths.h"
#include "common/UserInteraction.h"
#include "database/Database.h"
#include "documents/StatementPdf.h"
#include "tools/bench/Bench.h"
#include "tools/bench/InvoiceSetup.h"

namespace quorvel::bench {

namespace {

const QString kName = QStringLiteral("statement");
const QString kCode = QStringLiteral("12345678901");
// Only the size asked of the simulator. The reported "lives" figure is counted from VIDAS after
// the reception.
constexpr int kLives = 10000;
constexpr int kInvoice = 5150;

// Runs pdfinfo, waits with no timeout, and reads "Pages: N" from its output. Returns -1 when no
// such line appears, for example when pdfinfo could not start.
int pagesOf(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(-1);
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                          .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

}  // namespace

int runStatement(const QString& workDir) {
    QTextStream err(stderr);
    // Seed 23 and receiveInvoice true, so the child process both writes the invoice file and
    // receives it before the statement is timed.
    if (!prepareInstallation(workDir, {kCode, 23, kLives, kInvoice, true})) {
        err << "statement: preparação falhou" << Qt::endl;
        return 1;
    }
    RecordingInteraction ui;
    Database db(QStringLiteral("bench"));
    const Paths paths(workDir);
    if (!db.open(paths.database()))
        return 1;
    // Descending FAT_FATURA makes the first row the highest invoice number for the subgroup, with
    // its refatura.
    ResultSet f = db.query(QStringLiteral("SELECT FAT_FATURA, FAT_REFATURA FROM FATURA WHERE "
                                          "FAT_CODSBG = ? ORDER BY FAT_FATURA DESC"),
                           {kCode});
    if (!f.next()) {
        err << "statement: nenhuma fatura recebida" << Qt::endl;
        return 1;
    }
    const documents::EntradaFatura e{kCode, f.integer(QStringLiteral("FAT_FATURA")),
                                     f.integer(QStringLiteral("FAT_REFATURA")), false};
    // Counts the lives under exactly that invoice and refatura pair, the set the statement prints.
    const qint64 lives = db.count(QStringLiteral("SELECT count(*) FROM VIDAS WHERE VIDA_CODSBG = ? "
                                                 "AND VIDA_FATURA = ? AND VIDA_REFAT = ?"),
                                  {e.codigo, e.fatura, e.refatura});
    QString path;
    // Each of the three runs overwrites path. Pages and size below come from the file of the last
    // run.
    const double t = bestOf(
        3, [&] { return seconds([&] { path = documents::SalvarFaturaPdf(db, ui, paths, e); }); });
    figure(kName, QStringLiteral("lives"), double(lives), QString());
    figure(kName, QStringLiteral("seconds"), t, QStringLiteral("s"));
    figure(kName, QStringLiteral("pages"), pagesOf(path), QString());
    // Bytes divided by 1,048,576, so a 5,242,880-byte file reports 5.0 MB.
    figure(kName, QStringLiteral("size"), double(QFileInfo(path).size()) / (1024.0 * 1024.0),
           QStringLiteral("MB"));
    figure(kName, QStringLiteral("peak_rss"), peakRssMb(), QStringLiteral("MB"));
    return 0;
}

}  // namespace quorvel::bench
