#include <QtTest>

#include "support/TestSupport.h"

using namespace quorvel;

// Every command of quorvel-cli against the states the main screen checks
// before it opens the command's screen: refused with the screen's text, or
// not refused by that state.
class TestCliEstados : public QObject {
    Q_OBJECT
private slots:
    void comandosContraEstados_data();
    void comandosContraEstados();
};

namespace {

const QString kCode = QStringLiteral("12345678901");
const QString kOutro = QStringLiteral("10987654321");  // never installed

enum class Estado { Transferido, Bloqueado, Travado, SemSubgrupo, DataAnterior };

const QString kTransferido = QStringLiteral(
    "Subgrupo disponível apenas para consulta pois foi foi transferido para uma "
    "nova apólice! \r\nSeu novo código é 55555555555.");
const QString kAguardando = QStringLiteral("Subgrupo aguardando recepção de fatura");
const QString kTravado = QStringLiteral("O Sistema Quorvel está aguardando que o computador");
const QString kSemSubgrupo = QStringLiteral("Selecione o subgrupo desejado");
const QString kDataAnterior =
    QStringLiteral("Atencao! Data do sistema menor que a data da fatura.");

// The command's arguments; CODE stands for the subgroup, FILE for a file
// of the test's folder.
struct Comando {
    const char* nome;
    QStringList args;
    // The screen's checks: "M" Manutenção, "C" Conexão that sends or
    // pre-validates, "R" Conexão that receives, "O" other screens.
    char tela;
};

const Comando kComandos[] = {
    {"import", {"import", "CODE", "FILE"}, 'M'},
    {"report", {"report", "CODE", "completa", "OUT.pdf"}, 'M'},
    {"consult", {"consult", "CODE"}, 'M'},
    {"prevalidate", {"prevalidate", "CODE"}, 'C'},
    {"send-file", {"send-file", "CODE"}, 'C'},
    {"send", {"send", "CODE"}, 'C'},
    {"receive", {"receive", "CODE"}, 'R'},
    {"receive-file", {"receive-file", "CODE", "FILE"}, 'R'},
    {"controls", {"controls", "CODE"}, 'O'},
    {"history", {"history", "CODE"}, 'O'},
    {"invoices", {"invoices", "CODE"}, 'O'},
    {"view", {"view", "CODE", "1", "0"}, 'O'},
    {"pdf", {"pdf", "CODE", "1", "0"}, 'O'},
};

// The text a state refuses a screen with; empty when the state lets it
// open. The roads over the network are only run where they are refused.
QString recusa(Estado e, char tela) {
    switch (e) {
        case Estado::Transferido:
            return tela == 'M' || tela == 'C' || tela == 'R' ? kTransferido : QString();
        case Estado::Bloqueado:
            return tela == 'M' || tela == 'C' ? kAguardando : QString();
        case Estado::Travado:
            return kTravado;
        case Estado::SemSubgrupo:
            return kSemSubgrupo;
        case Estado::DataAnterior:
            return kDataAnterior;
    }
    return {};
}

}  // namespace

void TestCliEstados::comandosContraEstados_data() {
    QTest::addColumn<int>("estado");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("texto");
    const std::pair<Estado, const char*> estados[] = {
        {Estado::Transferido, "transferido"},
        {Estado::Bloqueado, "bloqueado"},
        {Estado::Travado, "travado"},
        {Estado::SemSubgrupo, "sem subgrupo"},
        {Estado::DataAnterior, "data anterior à fatura"},
    };
    for (const auto& [estado, nomeEstado] : estados) {
        for (const Comando& c : kComandos) {
            const QString texto = recusa(estado, c.tela);
            // A road that would reach the transfer server is run only where
            // the state refuses it.
            if (texto.isEmpty() &&
                (QLatin1String(c.nome) == "send" || QLatin1String(c.nome) == "receive"))
                continue;
            QTest::newRow(qPrintable(QStringLiteral("%1 × %2").arg(c.nome, nomeEstado)))
                << int(estado) << c.args << texto;
        }
    }
    // The initial load has no subgroup yet: only the lock stops it.
    QTest::newRow("initial-load × travado")
        << int(Estado::Travado) << QStringList{"initial-load", "OTHER"} << kTravado;
}

void TestCliEstados::comandosContraEstados() {
    QFETCH(int, estado);
    QFETCH(QStringList, args);
    QFETCH(QString, texto);
    const auto e = Estado(estado);
    test::Installation inst;
    QVariantMap campos;
    if (e == Estado::Transferido) {
        campos[QStringLiteral("SBG_MIGR_NTV")] = QStringLiteral("X");
        campos[QStringLiteral("SBG_COD_NTV_TREV")] = QStringLiteral("55555555555");
    }
    if (e == Estado::Bloqueado)
        campos[QStringLiteral("SBG_BLOQ")] = 1;
    if (e == Estado::DataAnterior)
        campos[QStringLiteral("SBG_DTULTFAT")] =
            QDate::currentDate().addYears(1).toString(Qt::ISODate);
    test::insertSubgroup(inst.db, kCode, QStringLiteral("Sub"), campos);
    const QString home = inst.root();
    inst.db.close();
    if (e == Estado::Travado) {
        // Downloaded updates wait in UPD/.
        QDir().mkpath(home + QStringLiteral("/UPD"));
        QFile f(home + QStringLiteral("/UPD/quorvel"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("nova versão");
    }
    QFile arquivo(home + QStringLiteral("/RH.TXT"));
    QVERIFY(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("qualquer coisa\r\n");
    arquivo.close();
    for (QString& a : args) {
        if (a == QStringLiteral("CODE"))
            a = e == Estado::SemSubgrupo ? kOutro : kCode;
        else if (a == QStringLiteral("OTHER"))
            a = kOutro;
        else if (a == QStringLiteral("FILE"))
            a = arquivo.fileName();
        else if (a == QStringLiteral("OUT.pdf"))
            a = home + QStringLiteral("/saida.pdf");
    }
    const QByteArray antes = [&home] {
        QFile db(home + QStringLiteral("/quorvel.db"));
        return db.open(QIODevice::ReadOnly) ? db.readAll() : QByteArray();
    }();

    const test::ProgramRun r = test::runProgram(
        QStringLiteral("quorvel-cli"), QStringList{QStringLiteral("--home"), home, "--no"} + args);
    if (texto.isEmpty()) {
        for (const QString& t : {kTransferido, kAguardando, kTravado, kSemSubgrupo, kDataAnterior})
            QVERIFY2(!r.err.contains(t), qPrintable(r.err));
        return;
    }
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(texto), qPrintable(r.err));
    // A refusal changes nothing.
    QFile db(home + QStringLiteral("/quorvel.db"));
    QVERIFY(db.open(QIODevice::ReadOnly));
    QVERIFY(db.readAll() == antes);
    QVERIFY(!QFile::exists(home + QStringLiteral("/saida.pdf")));
    QVERIFY(QDir(home + QStringLiteral("/ENV")).isEmpty());
}

QTEST_GUILESS_MAIN(TestCliEstados)
#include "tst_cli_estados.moc"
