// reception: an invoice of 50,000 lives for a subgroup whose movement holds
// the same 50,000 lives, received from the file to the rebuilt movement.
// Floor: the sqlite3 shell loading the same 50,000 VIDAS rows in one
// transaction from a prepared SQL file. Each side runs three times on a fresh
// copy of its database and the best run counts.
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTextStream>
#include <algorithm>

#include "common/Clock.h"
#include "common/UserInteraction.h"
#include "database/Database.h"
#include "database/Schema.h"
#include "exchange/Recepcao.h"
#include "insurer/ReceivedFileWriter.h"
#include "session/Sessao.h"
#include "tools/bench/Bench.h"
#include "tools/bench/InvoiceSetup.h"

namespace quorvel::bench {

namespace {

const QString kName = QStringLiteral("reception");
const QString kCode = QStringLiteral("12345678901");
constexpr int kLives = 50000;
constexpr int kInvoice = 4711;

const InvoiceSetup kSetup{kCode, 11, kLives, kInvoice, false};

// One reception of the invoice in DIR; its seconds, or a negative number when
// it failed or left other counts than expected.
double receiveOnce(const QString& dir, bool keepForFloor, QString& floorDb, QString& sqlFile) {
    QTextStream err(stderr);
    RecordingInteraction ui;
    SystemClock clock;
    Database db(QStringLiteral("bench"));
    Sessao s(db, ui, clock, Paths(dir));
    if (!db.open(s.paths.database()))
        return -1;
    s.SelecionarSubgrupo(kCode);
    const QString file = QDir(dir).filePath(QStringLiteral("M") + kCode + QStringLiteral(".TXT"));

    exchange::RECEPCAO rec(s);
    rec.modo = ModoRecepcao::Antigo;
    double t = 0;
    try {
        t = seconds([&] { rec.Recebe(file, false); });
    } catch (const Error& e) {
        err << e.source() << ": " << e.description() << Qt::endl;
        return -1;
    }
    const qint64 vidas = db.count(QStringLiteral("SELECT count(*) FROM VIDAS"));
    const qint64 movimento = db.count(QStringLiteral("SELECT count(*) FROM MOVIMENTO"));
    // The generator may give two lives one CPF: such a life is one movement row.
    const qint64 distintas = db.count(
        QStringLiteral("SELECT count(*) FROM (SELECT DISTINCT VIDA_IDENT, VIDA_TIPO FROM VIDAS)"));
    if (vidas != kLives || movimento != distintas) {
        err << "reception: " << vidas << " vidas, " << movimento << " movimentos" << Qt::endl;
        return -1;
    }
    if (keepForFloor && !prepareInsertFloor(db, dir, QStringLiteral("VIDAS"), floorDb, sqlFile)) {
        err << "reception: piso não pôde ser preparado" << Qt::endl;
        return -1;
    }
    return t;
}

}  // namespace

int runReception(const QString& workDir) {
    QTextStream err(stderr);
    const QString base = QDir(workDir).filePath(QStringLiteral("base"));
    QDir().mkpath(base);
    if (!prepareInstallation(base, kSetup)) {
        err << "reception: preparação falhou" << Qt::endl;
        return 1;
    }
    return bestAgainstFloor(kName, base, workDir, &receiveOnce);
}

}  // namespace quorvel::bench
