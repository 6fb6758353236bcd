/*
 * Installs demo subgroups by running simulated insurer files through the reception, and bills a
 * second month from a send file. write turns an insurer::FileRequest into a file in the reception
 * folder through buildRecords, layOut and encodeFile. receive runs RECEPCAO on that file in a
 * given mode and then deletes it. Each subgroup gets an initial load ('C') and then an invoice
 * ('M') from the same seed, so the invoice bills the lives the load created. s.CodSubgrupo is set
 * before the receptions and reset to kNoSubgroup afterwards.
 */
#include "tools/DemoInvoices.h"

#include <QDir>
#include <QFile>
#include <algorithm>

#include "common/DurableFile.h"
#include "database/Database.h"
#include "exchange/Envio.h"
#include "exchange/Recepcao.h"
#include "insurer/Billing.h"
#include "insurer/ReceivedFileWriter.h"
#include "movement/MovementWriters.h"
#include "session/Sessao.h"

namespace quorvel::demo {

namespace {

// One demo subgroup: its invoices' layout and reception mode, the simulator seed fixing its lives,
// and its first invoice number.
struct Demo {
    const char* code;
    exchange::Variant variant;
    ModoRecepcao invoiceMode;
    quint32 seed;
    int invoice;
};

constexpr Demo kDemos[] = {
    {"34567890123", exchange::Variant::Short, ModoRecepcao::Antigo, 31, 204711},
    {"45678901234", exchange::Variant::Long, ModoRecepcao::Novo, 47, 1305150},
};
constexpr int kLives = 40;

// The name is kind letter, code and ".TXT", e.g. 'C' with "34567890123" gives "C34567890123.TXT".
QString write(const Sessao& s, const insurer::FileRequest& req) {
    const QString path =
        QDir(s.paths.recDir()).filePath(QString(req.kind) + req.code + QStringLiteral(".TXT"));
    insurer::writeReceivedFile(
        path, insurer::encodeFile(insurer::layOut(insurer::buildRecords(req), req.variant)));
    return path;
}

void receive(Sessao& s, const QString& path, ModoRecepcao mode, bool initialLoad) {
    exchange::RECEPCAO rec(s);
    rec.modo = mode;
    rec.Recebe(path, initialLoad);
    QFile::remove(path);
}

}  // namespace

QStringList receiveDemoInvoices(Sessao& s) {
    QStringList codes;
    for (const Demo& d : kDemos) {
        insurer::FileRequest req;
        req.code = QLatin1String(d.code);
        req.seed = d.seed;
        req.lives = kLives;
        req.today = s.clock.today();
        s.CodSubgrupo = req.code;
        // Every initial load comes in the short layout; a migrated
        // subgroup's invoices come in the long one.
        req.kind = QLatin1Char('C');
        req.variant = exchange::Variant::Short;
        // Rebuilding the load's records from the same request yields the lives this reception
        // stores, which the invoice then bills.
        const std::vector<insurer::SimLife> loaded = insurer::livesOf(insurer::buildRecords(req));
        receive(s, write(s, req), ModoRecepcao::Antigo, true);

        // The month's invoice bills every kind of movement.
        req.kind = QLatin1Char('M');
        req.variant = d.variant;
        req.invoice = d.invoice;
        req.billed = loaded;
        // Kinds cycle by i % 8: lives 2, 4 and 6 get 1, 2 and 7; receiveSecondMonth repeats this
        // table and must keep it identical.
        static constexpr int kMoves[] = {0, 0, 1, 0, 2, 0, 7, 0};
        for (std::size_t i = 0; i < req.billed.size(); ++i)
            req.billed[i].tpmov = kMoves[i % 8];
        receive(s, write(s, req), d.invoiceMode, false);
        codes << req.code;
    }
    s.CodSubgrupo = kNoSubgroup;
    return codes;
}

int receiveSecondMonth(Sessao& s, const QString& code) {
    // Only the first demo's seed, layout and mode are used, so CODE must be the first code
    // receiveDemoInvoices returns.
    const Demo& d = kDemos[0];
    s.SelecionarSubgrupo(code);
    Database& db = s.Conexao;
    // The month's movement on the first titulars in force.
    std::vector<MovimentoValores> titulares;
    {
        ResultSet r = db.query(QStringLiteral("SELECT * FROM MOVIMENTO WHERE MOV_CODSBG = ? AND "
                                              "MOV_TIPO = 1 AND MOV_TPMOV = 0 ORDER BY MOV_IDENT"),
                               {code});
        // Up to six unchanged titulars are read in ident order; the steps below use the first four
        // through at(), which throws when fewer exist.
        while (r.next() && titulares.size() < 6)
            titulares.push_back(MovimentoValores::fromRow(r));
    }
    const QDate hoje = s.clock.today();
    auto mudar = [&](const MovimentoValores& m, int tpmov, Money valor) {
        db.exec(QStringLiteral("UPDATE MOVIMENTO SET MOV_TPMOV = ?, MOV_DTMOV = ?, MOV_VALOR = ? "
                               "WHERE MOV_CODSBG = ? AND MOV_IDENT = ? AND MOV_TIPO = 1"),
                {tpmov, hoje.toString(Qt::ISODate), valor.toDouble(), code, m.MOV_IDENT});
    };
    mudar(titulares.at(0), 7, titulares.at(0).MOV_VALOR);
    mudar(titulares.at(1), 2, titulares.at(1).MOV_VALOR + Money::fromUnits(20000));
    mudar(titulares.at(2), 2, titulares.at(2).MOV_VALOR + Money::fromUnits(10000));
    static const char* const novos[] = {"ANTONIA DAS NEVES", "BRUNO CARVALHO", "CELIA MOTA"};
    for (int i = 0; i < 3; ++i) {
        MovimentoValores m = titulares.at(3);
        // New idents step by 1000, e.g. i = 0 gives 52998225725; ident and CPF stay equal and the
        // rest comes from the fourth titular.
        m.MOV_IDENT = m.MOV_CPF = 52998224725 + 1000 * (i + 1);
        m.MOV_NOME = QString::fromUtf8(novos[i]);
        m.MOV_TPMOV = 1;
        m.MOV_DTMOV = hoje;
        m.MOV_CERTIFIC = QStringLiteral("0");
        TABELA_MOVIM_INCL(db, s.ui, DestinoMovimento{code, ModoRecepcao::Antigo, QString()}, m);
    }
    // The send file, and its copy in BKP/ as the library keeps it.
    exchange::ENVIO envio(s);
    envio.GerarTxt();
    QDir().mkpath(s.paths.bkpDir());
    const QString copia = QDir(s.paths.bkpDir()).filePath(envio.NomeArquivo());
    // The BKP copy is made before the send file is read and removed, so it survives.
    copyDurably(envio.CaminhoArquivo(), copia, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile enviado(envio.CaminhoArquivo());
    enviado.open(QIODevice::ReadOnly);
    const std::vector<insurer::SentLine> linhas = insurer::readSendFile(enviado.readAll());
    enviado.close();
    QFile::remove(envio.CaminhoArquivo());

    // The insurer's books after the first invoice, the movement applied, and
    // what it changes of its own.
    insurer::FileRequest req;
    req.code = code;
    req.seed = d.seed;
    req.lives = kLives;
    req.today = hoje;
    req.kind = QLatin1Char('C');
    std::vector<insurer::SimLife> vidas;
    static constexpr int kMoves[] = {0, 0, 1, 0, 2, 0, 7, 0};
    const std::vector<insurer::SimLife> carregadas = insurer::livesOf(insurer::buildRecords(req));
    // The books before this month are the initial load minus the lives billed with kind 7: of 40
    // lives, those at 6, 14, 22, 30 and 38 go, leaving 35.
    for (std::size_t i = 0; i < carregadas.size(); ++i) {
        if (kMoves[i % 8] != 7)
            vidas.push_back(carregadas[i]);
    }
    insurer::applyMovement(vidas, linhas);
    for (insurer::SimLife& v : vidas) {
        // CPFs are compared as numbers; the third titular is billed 5000 above what was sent.
        if (v.cpf.toLongLong() == titulares.at(2).MOV_CPF)
            v.capital += 5000;  // billed with another capital than sent
    }
    vidas.erase(std::remove_if(vidas.begin(), vidas.end(),
                               [](const insurer::SimLife& v) {
                                   return v.name == QLatin1String("CELIA MOTA");
                               }),
                vidas.end());
    // The extra life clones the first remaining one, so only CPF, name, certificate and kind
    // differ.
    insurer::SimLife extra = vidas.front();
    extra.cpf = QStringLiteral("39053344705");
    extra.name = QStringLiteral("DAVI LOPES");
    extra.certificate = 900001;
    extra.tpmov = 1;
    vidas.push_back(extra);

    req.kind = QLatin1Char('M');
    req.variant = d.variant;
    // For the first demo this gives 204712; lives follows the edited list so the request's count
    // matches it.
    req.invoice = d.invoice + 1;
    req.billed = vidas;
    req.lives = int(vidas.size());
    s.CodSubgrupo = code;
    receive(s, write(s, req), d.invoiceMode, false);
    s.CodSubgrupo = kNoSubgroup;
    return req.invoice;
}

}  // namespace quorvel::demo
