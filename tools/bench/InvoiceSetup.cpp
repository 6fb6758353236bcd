#include "tools/bench/InvoiceSetup.h"

#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTextStream>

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

bool prepareInstallation(const QString& dir, const InvoiceSetup& setup) {
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0)
        _exit(prepare(dir, setup));
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace quorvel::bench
