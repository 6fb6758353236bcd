// check: the invoice check of an invoice of 50,000 lives against the one
// before it (the same lives a month earlier) and a 50,000-line copy of the
// movement sent between them. Prints the seconds of a whole check (best of
// three), its rows and the peak memory.
#include <QDir>
#include <QFile>
#include <QTextStream>

#include "common/Clock.h"
#include "common/DurableFile.h"
#include "common/UserInteraction.h"
#include "database/Database.h"
#include "documents/InvoiceCheck.h"
#include "exchange/Envio.h"
#include "session/Sessao.h"
#include "tools/bench/Bench.h"
#include "tools/bench/EarlierInvoices.h"
#include "tools/bench/InvoiceSetup.h"

namespace quorvel::bench {

namespace {
const QString kName = QStringLiteral("check");
const QString kCode = QStringLiteral("12345678901");
constexpr int kLives = 50000;
constexpr int kInvoice = 6161;

// The month before the invoice, and the movement sent in between: every
// life of the movement altered, its copy kept in BKP/ as the library keeps
// it.
int history(const QString& dir) {
    RecordingInteraction ui;
    SystemClock clock;
    Database db(QStringLiteral("bench-check"));
    Sessao s(db, ui, clock, Paths(dir));
    if (!db.open(s.paths.database()))
        return 1;
    try {
        addEarlierInvoices(db, kCode, kInvoice, 1);
        s.SelecionarSubgrupo(kCode);
        db.exec(QStringLiteral("UPDATE MOVIMENTO SET MOV_TPMOV = 2 WHERE MOV_CODSBG = ?"), {kCode});
        exchange::ENVIO envio(s);
        envio.GerarTxt();
        QDir().mkpath(s.paths.bkpDir());
        if (!copyDurably(envio.CaminhoArquivo(),
                         QDir(s.paths.bkpDir()).filePath(envio.NomeArquivo()),
                         QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return 1;
        QFile::remove(envio.CaminhoArquivo());
    } catch (const Error& e) {
        QTextStream(stderr) << e.source() << ": " << e.description() << Qt::endl;
        return 1;
    }
    return 0;
}

}  // namespace

int runCheck(const QString& workDir) {
    QTextStream err(stderr);
    if (!prepareInstallation(workDir, {kCode, 37, kLives, kInvoice, true}) ||
        !apart([&] { return history(workDir); })) {
        err << "check: preparação falhou" << Qt::endl;
        return 1;
    }
    RecordingInteraction ui;
    SystemClock clock;
    Database db(QStringLiteral("bench"));
    Sessao s(db, ui, clock, Paths(workDir));
    if (!db.open(s.paths.database()))
        return 1;
    s.SelecionarSubgrupo(kCode);
    documents::Conferencia c;
    const double tempo = bestOf(3, [&] {
        return seconds([&] { c = documents::ConferenciaFatura(s, kInvoice, 0).conferir(); });
    });
    figure(kName, QStringLiteral("lives"),
           double(db.count(QStringLiteral("SELECT count(*) FROM VIDAS WHERE VIDA_FATURA = ?"),
                           {kInvoice})),
           QString());
    figure(kName, QStringLiteral("sent_copy"), c.copia.isEmpty() ? 0 : 1, QString());
    figure(kName, QStringLiteral("changed_rows"), double(c.vidas.linhas.size()), QString());
    figure(kName, QStringLiteral("previous_invoice"), c.temAnterior ? 1 : 0, QString());
    figure(kName, QStringLiteral("seconds"), tempo, QStringLiteral("s"));
    figure(kName, QStringLiteral("peak_rss"), peakRssMb(), QStringLiteral("MB"));
    return 0;
}

}  // namespace quorvel::bench
