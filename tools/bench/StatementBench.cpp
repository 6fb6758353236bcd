// statement: the invoice statement of 10,000 lives (a simulator invoice
// received into a fresh installation) written as PDF. Prints the seconds of
// the best of three runs, the pages, the file's size and the peak memory.
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>
#include <algorithm>

#include "common/Clock.h"
#include "common/UserInteraction.h"
#include "database/Database.h"
#include "database/Schema.h"
#include "documents/StatementPdf.h"
#include "exchange/Recepcao.h"
#include "insurer/ReceivedFileWriter.h"
#include "shell/Sessao.h"
#include "tools/bench/Bench.h"

namespace quorvel::bench {

namespace {

const QString kName = QStringLiteral("statement");
const QString kCode = QStringLiteral("12345678901");
constexpr int kLives = 10000;
constexpr int kInvoice = 5150;

QString writeFile(const QString& dir, QChar kind, QDate today) {
    insurer::FileRequest req;
    req.kind = kind;
    req.variant = exchange::Variant::Short;
    req.code = kCode;
    req.seed = 23;
    req.lives = kLives;
    req.invoice = kInvoice;
    req.today = today;
    const QString path = QDir(dir).filePath(QString(kind) + kCode + QStringLiteral(".TXT"));
    insurer::writeReceivedFile(
        path, insurer::encodeFile(insurer::layOut(insurer::buildRecords(req), req.variant)));
    return path;
}

// The installation with the subgroup and its received invoice; in a child
// process so that its memory does not count in the statement's peak.
int prepare(const QString& dir) {
    RecordingInteraction ui;
    SystemClock clock;
    Database db(QStringLiteral("bench-setup"));
    Sessao s(db, ui, clock, Paths(dir));
    s.paths.ensureFolders();
    if (!db.open(s.paths.database()))
        return 1;
    try {
        db::createSchema(db);
        s.CodSubgrupo = kCode;
        exchange::RECEPCAO inicial(s);
        inicial.modo = QLatin1Char(exchange::kModoAntigo);
        inicial.Recebe(writeFile(dir, QLatin1Char('C'), clock.today()), true);
        exchange::RECEPCAO fatura(s);
        fatura.modo = QLatin1Char(exchange::kModoAntigo);
        fatura.Recebe(writeFile(dir, QLatin1Char('M'), clock.today()), false);
    } catch (const Error& e) {
        QTextStream(stderr) << e.source() << ": " << e.description() << Qt::endl;
        return 1;
    }
    db.close();
    return 0;
}

bool prepareInChild(const QString& dir) {
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0)
        _exit(prepare(dir));
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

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
    if (!prepareInChild(workDir)) {
        err << "statement: preparação falhou" << Qt::endl;
        return 1;
    }
    RecordingInteraction ui;
    Database db(QStringLiteral("bench"));
    const Paths paths(workDir);
    if (!db.open(paths.database()))
        return 1;
    ResultSet f = db.query(QStringLiteral("SELECT FAT_FATURA, FAT_REFATURA FROM FATURA WHERE "
                                          "FAT_CODSBG = ? ORDER BY FAT_FATURA DESC"),
                           {kCode});
    if (!f.next()) {
        err << "statement: nenhuma fatura recebida" << Qt::endl;
        return 1;
    }
    const documents::EntradaFatura e{kCode, f.integer(QStringLiteral("FAT_FATURA")),
                                     f.integer(QStringLiteral("FAT_REFATURA")), false};
    const qint64 lives = db.count(QStringLiteral("SELECT count(*) FROM VIDAS WHERE VIDA_CODSBG = ? "
                                                 "AND VIDA_FATURA = ? AND VIDA_REFAT = ?"),
                                  {e.codigo, e.fatura, e.refatura});
    QString path;
    const double t = bestOf(
        3, [&] { return seconds([&] { path = documents::SalvarFaturaPdf(db, ui, paths, e); }); });
    figure(kName, QStringLiteral("lives"), double(lives), QString());
    figure(kName, QStringLiteral("seconds"), t, QStringLiteral("s"));
    figure(kName, QStringLiteral("pages"), pagesOf(path), QString());
    figure(kName, QStringLiteral("size"), double(QFileInfo(path).size()) / (1024.0 * 1024.0),
           QStringLiteral("MB"));
    figure(kName, QStringLiteral("peak_rss"), peakRssMb(), QStringLiteral("MB"));
    return 0;
}

}  // namespace quorvel::bench
