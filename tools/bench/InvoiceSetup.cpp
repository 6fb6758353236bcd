/*
 * Builds the installations and files the benchmarks start from, running the heavy parts in a
 * forked child so their memory stays out of the measuring process. writeSimulatorFile turns an
 * InvoiceSetup into a received-file request, lays it out in the short variant and writes it.
 * prepare creates the schema, receives a 'C' file and then, when receiveInvoice is set, the 'M'
 * invoice file. apart forks, runs a function and reports its exit status; prepareInstallation and
 * writeSimulatorFileApart are built on it. newestInvoice reads back the highest invoice number
 * that was received.
 */
#include "tools/bench/InvoiceSetup.h"

#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <functional>

#include "common/Clock.h"
#include "common/UserInteraction.h"
#include "database/Database.h"
#include "database/Schema.h"
#include "exchange/Recepcao.h"
#include "insurer/ReceivedFileWriter.h"
#include "session/Sessao.h"

namespace quorvel::bench {

QString writeSimulatorFile(const QString& dir, QChar kind, const InvoiceSetup& setup, QDate today) {
    insurer::FileRequest req;
    req.kind = kind;
    req.variant = exchange::Variant::Short;
    req.code = setup.code;
    req.seed = setup.seed;
    req.lives = setup.lives;
    req.invoice = setup.invoice;
    req.today = today;
    // The name is kind + code + ".TXT", e.g. 'M' and 12345678901 give M12345678901.TXT, so two
    // files of one kind and code in one folder overwrite each other.
    const QString path = QDir(dir).filePath(QString(kind) + setup.code + QStringLiteral(".TXT"));
    insurer::writeReceivedFile(
        path, insurer::encodeFile(insurer::layOut(insurer::buildRecords(req), req.variant)));
    return path;
}

namespace {

int prepare(const QString& dir, const InvoiceSetup& setup) {
    RecordingInteraction ui;
    SystemClock clock;
    Database db(QStringLiteral("bench-setup"));
    Sessao s(db, ui, clock, Paths(dir));
    s.paths.ensureFolders();
    if (!db.open(s.paths.database()))
        return 1;
    try {
        db::createSchema(db);
        s.CodSubgrupo = setup.code;
        exchange::RECEPCAO inicial(s);
        inicial.modo = ModoRecepcao::Antigo;
        // The 'C' file is received first, with true. The 'M' file is written even when it will not
        // be received.
        inicial.Recebe(writeSimulatorFile(dir, QLatin1Char('C'), setup, clock.today()), true);
        const QString fatura = writeSimulatorFile(dir, QLatin1Char('M'), setup, clock.today());
        if (setup.receiveInvoice) {
            exchange::RECEPCAO rec(s);
            rec.modo = ModoRecepcao::Antigo;
            rec.Recebe(fatura, false);
        }
    } catch (const Error& e) {
        QTextStream(stderr) << e.source() << ": " << e.description() << Qt::endl;
        return 1;
    }
    db.close();
    return 0;
}

}  // namespace

// The child's return value becomes its exit status. Success needs a normal exit with status 0. A
// failed fork gives false.
bool apart(const std::function<int()>& fn) {
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0)
        _exit(fn());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool prepareInstallation(const QString& dir, const InvoiceSetup& setup) {
    return apart([&] { return prepare(dir, setup); });
}

bool writeSimulatorFileApart(const QString& path, const InvoiceSetup& setup) {
    return apart([&] {
        // The file is written in the target's own folder, so the rename stays within one
        // directory.
        const QString tmp = QFileInfo(path).absolutePath();
        const QString written =
            writeSimulatorFile(tmp, QLatin1Char('M'), setup, SystemClock().today());
        return QFile::rename(written, path) ? 0 : 1;
    });
}

bool newestInvoice(Database& db, const QString& code, qint64& fatura, qint64& refatura) {
    // Only the first row, the highest FAT_FATURA, is read. With no invoice it returns false and
    // leaves both outputs as they were.
    ResultSet f = db.query(QStringLiteral("SELECT FAT_FATURA, FAT_REFATURA FROM FATURA WHERE "
                                          "FAT_CODSBG = ? ORDER BY FAT_FATURA DESC"),
                           {code});
    if (!f.next())
        return false;
    fatura = f.integer(QStringLiteral("FAT_FATURA"));
    refatura = f.integer(QStringLiteral("FAT_REFATURA"));
    return true;
}

}  // namespace quorvel::bench
