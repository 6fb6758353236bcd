#include <QSqlRecord>
#include <QtTest>
#include <algorithm>

#include "connlib/Biblioteca.h"
#include "connlib/Configuracao.h"
#include "connlib/FtpServer.h"
#include "database/Database.h"
#include "exchange/ConnectionRoads.h"
#include "exchange/LiveConnectionServices.h"
#include "insurer/Billing.h"
#include "insurer/Publish.h"
#include "movement/MovementEntry.h"
#include "shell/MainMenu.h"
#include "support/TestSupport.h"

using namespace quorvel;

namespace {

const QString kCode = QStringLiteral("12345678901");
using Opt = ConnectionRoads::Option;

// An installation whose connection library talks to a real local FTP
// server, with the insurer simulator's books over the served folder.
struct Road : test::Installation {
    explicit Road(test::FtpServer& server, int port = 0) : books(server.folder(QString())) {
        qputenv("QUORVEL_HOME", root().toUtf8());
        qputenv("XDG_CONFIG_HOME", (root() + QStringLiteral("/config")).toUtf8());
        QDir().mkpath(root() + QStringLiteral("/prog"));
        quorlink::usarPastaDeProgramas(root() + QStringLiteral("/prog"));
        quorlink::usarInteracao(&ui);
        quorlink::usarRelogio(&clock);
        quorlink::estado().cargaInicial = false;
        quorlink::InicializarBiblioteca();
        using namespace quorlink;
        GravarConfiguracao(chave::kHost, QStringLiteral("127.0.0.1"));
        GravarConfiguracao(chave::kPorta, QString::number(port ? port : server.port()));
        GravarConfiguracao(chave::kConta, test::FtpServer::kUser);
        GravarConfiguracao(chave::kSenha, test::FtpServer::kPassword);
        GravarConfiguracao(chave::kTls, QStringLiteral("off"));
        GravarConfiguracao(chave::kTempoConexao, QStringLiteral("3"));
    }
    ~Road() {
        quorlink::usarInteracao(nullptr);
        quorlink::usarRelogio(nullptr);
        quorlink::usarPastaDeProgramas(QString());
    }

    void ok(Opt option, bool initial = false) {
        LiveConnectionServices services(session);
        ConnectionRoads roads(session, services);
        roads.ok(option, initial);
        failed = roads.failed();
    }
    void choose(const QString& code) {
        session.CodSubgrupo = code;
        session.parametros = *Parametros::load(db, code);
        session.IdadeLimite = session.parametros.idadeLimite();
    }
    qint64 count(const QString& sql) { return db.count(sql, {kCode}); }
    int bloq() {
        return int(count(QStringLiteral("SELECT SBG_BLOQ FROM PARAMETRO WHERE SBG_CODSBG = ?")));
    }
    // The movement as rows "ident tipo tpmov" in order.
    QStringList movement() {
        QStringList out;
        ResultSet r = db.query(QStringLiteral("SELECT MOV_IDENT, MOV_TIPO, MOV_TPMOV, MOV_NOME "
                                              "FROM MOVIMENTO WHERE MOV_CODSBG = ? "
                                              "ORDER BY MOV_IDENT, MOV_TIPO"),
                               {kCode});
        while (r.next()) {
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(r.integer(QStringLiteral("MOV_IDENT")))
                       .arg(r.integer(QStringLiteral("MOV_TIPO")))
                       .arg(r.integer(QStringLiteral("MOV_TPMOV")))
                       .arg(r.text(QStringLiteral("MOV_NOME")));
        }
        return out;
    }

    insurer::Books books;
    bool failed = false;
};

QStringList filesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files, QDir::Name);
}

// The new subgroup loaded from the insurer and one inclusion keyed, as the
// user leaves it before a send. Gives what the initial load showed.
QStringList loadAndKey(Road& road) {
    road.books.publishInitialLoad(kCode, 6, 3, road.clock.today());
    MainMenu menu(road.session);
    if (menu.release(kCode) != MainMenu::NewSubgroup::Released)
        return road.ui.texts();
    road.ok(Opt::None, /*initial=*/true);
    const QStringList shown = road.ui.texts();
    if (road.failed || !road.ui.ended)
        return shown;
    road.ui.ended = false;
    road.ui.shown.clear();
    road.choose(kCode);
    MovementEntry entry(road.session);
    entry.toolbar(MovementEntry::Acao::Incluir);
    entry.campos.identificacao = QStringLiteral("52998224725");
    entry.LER_MOVIMENTO();
    entry.campos.nome = QStringLiteral("JOANA D'ARC");
    entry.campos.nascimento = QStringLiteral("10/05/1980");
    entry.campos.estadoCivil = 2;
    entry.campos.sexo = 2;
    entry.campos.valor = QStringLiteral("50.000");
    if (!entry.salvar().gravou)
        return shown + road.ui.texts();
    road.ui.shown.clear();
    return shown;
}

// The failure report of the connection library.
bool reported(const RecordingInteraction& ui) {
    return std::any_of(ui.shown.begin(), ui.shown.end(), [](const auto& s) {
        return s.icon == Icon::Critical && s.text.contains(QStringLiteral("Descrição do Erro:"));
    });
}

// Every value of a table's rows for the subgroup, to compare before and after.
QString dump(Database& db, const QString& table, const QString& codeColumn) {
    QStringList rows;
    ResultSet r = db.query(
        QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY rowid").arg(table, codeColumn),
        {kCode});
    while (r.next()) {
        QStringList values;
        const QSqlRecord rec = r.record();
        for (int i = 0; i < rec.count(); ++i)
            values << r.value(rec.fieldName(i)).toString();
        rows << values.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char('\n'));
}

}  // namespace

class TestMonthlyRoad : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void wholeCycle();
    void serverDownChangesNothingAndARetrySends();
    void truncatedInvoiceChangesNothingAndACorrectedOneIsReceived();
    void repeatedInvoiceIsRefused();

private:
    std::unique_ptr<test::FtpServer> m_server;
};

void TestMonthlyRoad::initTestCase() {
    m_server = std::make_unique<test::FtpServer>();
    QVERIFY2(m_server->started(), qPrintable(m_server->error()));
}

void TestMonthlyRoad::init() {
    for (const char* d : {"ENV", "REC", "ATIVA", "SIM"}) {
        QDir(m_server->folder(QString::fromLatin1(d))).removeRecursively();
        QDir().mkpath(m_server->folder(QString::fromLatin1(d)));
    }
}

void TestMonthlyRoad::wholeCycle() {
    Road road(*m_server);
    // The insurer has the new subgroup's initial load waiting; the code is
    // released, the load received (the program then ends) and, on the next
    // start, an inclusion keyed through the entry screen's logic.
    const QStringList loadShown = loadAndKey(road);
    QVERIFY2(!road.failed, qPrintable(loadShown.join(QLatin1Char('|'))));
    QVERIFY(loadShown.contains(QStringLiteral("Atualização Efetuada com Sucesso")));
    QCOMPARE(loadShown.last(), QStringLiteral("Processamento OK. O QUORVEL será finalizado"));
    QVERIFY(!QFile::exists(road.session.paths.liberado()));
    QCOMPARE(road.count(QStringLiteral("SELECT count(*) FROM PARAMETRO WHERE SBG_CODSBG = ?")), 1);
    QCOMPARE(road.movement().size(), 7);  // six loaded lives and the inclusion
    QVERIFY(road.movement().contains(QStringLiteral("52998224725 1 1 JOANA D'ARC")));

    // Send: one archive reaches the server, the subgroup waits for its invoice.
    road.ui.shown.clear();
    road.ok(Opt::Enviar);
    QVERIFY2(!road.failed, qPrintable(road.ui.texts().join(QLatin1Char('|'))));
    QCOMPARE(filesIn(m_server->folder(QStringLiteral("ENV"))).size(), 1);
    QVERIFY(filesIn(road.session.paths.envDir()).isEmpty());
    QCOMPARE(filesIn(road.session.paths.bkpDir()).size(), 1);
    QCOMPARE(road.bloq(), 1);

    // The insurer bills it; the reception reconciles and rebuilds.
    QCOMPARE(road.books.billUploads(kCode, road.clock.today()), 1);
    road.ui.shown.clear();
    road.ok(Opt::Receber);
    QVERIFY2(!road.failed, qPrintable(road.ui.texts().join(QLatin1Char('|'))));
    QCOMPARE(road.bloq(), 0);
    QVERIFY(filesIn(m_server->folder(QStringLiteral("REC"))).isEmpty());
    QVERIFY(filesIn(road.session.paths.recDir()).isEmpty());
    const QStringList rebuilt = road.movement();
    QCOMPARE(rebuilt.size(), 7);
    for (const QString& row : rebuilt)
        QVERIFY2(row.split(QLatin1Char(' '))[2] == QLatin1String("0"), qPrintable(row));
    QVERIFY(rebuilt.join(QLatin1Char('|')).contains(QStringLiteral("52998224725 1 0 JOANA D'ARC")));
    QCOMPARE(road.count(QStringLiteral("SELECT count(*) FROM FATURA WHERE FAT_CODSBG = ?")), 1);
}

void TestMonthlyRoad::serverDownChangesNothingAndARetrySends() {
    Road road(*m_server);
    QVERIFY(loadAndKey(road).contains(QStringLiteral("Atualização Efetuada com Sucesso")));
    const QStringList before = road.movement();
    quorlink::GravarConfiguracao(quorlink::chave::kPorta, QString::number(test::closedPort()));
    road.ok(Opt::Enviar);
    QVERIFY(road.failed);
    QVERIFY(reported(road.ui));
    QCOMPARE(road.bloq(), 0);
    QCOMPARE(road.movement(), before);
    QVERIFY(filesIn(m_server->folder(QStringLiteral("ENV"))).isEmpty());
    QCOMPARE(road.count(QStringLiteral("SELECT count(*) FROM CONTROLES WHERE LOG_CODSBG = ? AND "
                                       "LOG_STATUS = 2 AND LOG_TIPO = 2")),
             1);

    quorlink::GravarConfiguracao(quorlink::chave::kPorta, QString::number(m_server->port()));
    road.ui.shown.clear();
    road.ok(Opt::Enviar);
    QVERIFY2(!road.failed, qPrintable(road.ui.texts().join(QLatin1Char('|'))));
    QCOMPARE(road.bloq(), 1);
    QCOMPARE(filesIn(m_server->folder(QStringLiteral("ENV"))).size(), 1);
}

void TestMonthlyRoad::truncatedInvoiceChangesNothingAndACorrectedOneIsReceived() {
    Road road(*m_server);
    QVERIFY(loadAndKey(road).contains(QStringLiteral("Atualização Efetuada com Sucesso")));
    road.ok(Opt::Enviar);
    QCOMPARE(road.bloq(), 1);
    const QStringList sent = road.movement();
    const QString vidas = dump(road.db, QStringLiteral("VIDAS"), QStringLiteral("VIDA_CODSBG"));

    // The insurer's file arrives cut in the middle of a line.
    insurer::FileRequest req;
    req.code = kCode;
    req.seed = 77;
    req.lives = 7;
    req.today = road.clock.today();
    QTemporaryDir tmp;
    const QString broken = tmp.filePath(QStringLiteral("M") + kCode + QStringLiteral(".txt"));
    QFile f(broken);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(insurer::encodeFile(insurer::layOut(insurer::buildRecords(req), req.variant), true));
    f.close();
    publish::publishArchive(m_server->folder(QString()), broken);

    road.ok(Opt::Receber);
    QVERIFY(road.failed);
    QVERIFY(reported(road.ui));
    QCOMPARE(road.bloq(), 1);
    QCOMPARE(road.movement(), sent);
    QCOMPARE(dump(road.db, QStringLiteral("VIDAS"), QStringLiteral("VIDA_CODSBG")), vidas);
    QCOMPARE(filesIn(road.session.paths.recDir()).size(), 1);  // kept for the retry

    // The insurer bills the movement properly; the next reception takes it.
    const QString done = m_server->folder(QStringLiteral("SIM/done"));
    for (const QString& a : filesIn(done))
        QVERIFY(QFile::rename(done + QLatin1Char('/') + a,
                              m_server->folder(QStringLiteral("ENV/")) + a));
    QCOMPARE(road.books.billUploads(kCode, road.clock.today()), 1);
    road.ui.shown.clear();
    road.ok(Opt::Receber);
    QVERIFY2(!road.failed, qPrintable(road.ui.texts().join(QLatin1Char('|'))));
    QCOMPARE(road.bloq(), 0);
    QVERIFY(filesIn(road.session.paths.recDir()).isEmpty());
    QCOMPARE(road.movement().size(), 7);
}

void TestMonthlyRoad::repeatedInvoiceIsRefused() {
    Road road(*m_server);
    QVERIFY(loadAndKey(road).contains(QStringLiteral("Atualização Efetuada com Sucesso")));
    road.ok(Opt::Enviar);
    QCOMPARE(road.books.billUploads(kCode, road.clock.today()), 1);
    const QString archive =
        m_server->folder(QStringLiteral("REC/M")) + kCode + QStringLiteral(".zsg");
    QTemporaryDir keep;
    QVERIFY(QFile::copy(archive, keep.filePath(QStringLiteral("again.zsg"))));
    road.ok(Opt::Receber);
    QVERIFY(!road.failed);
    const QString parametro =
        dump(road.db, QStringLiteral("PARAMETRO"), QStringLiteral("SBG_CODSBG"));
    const QStringList movement = road.movement();

    // The same invoice offered again.
    QVERIFY(QFile::copy(keep.filePath(QStringLiteral("again.zsg")), archive));
    road.ui.shown.clear();
    road.ok(Opt::Receber);
    QVERIFY(road.failed);
    QVERIFY2(road.ui.texts()
                 .join(QLatin1Char('|'))
                 .contains(QStringLiteral("Fatura recebida processada anteriormente")),
             qPrintable(road.ui.texts().join(QLatin1Char('|'))));
    QCOMPARE(dump(road.db, QStringLiteral("PARAMETRO"), QStringLiteral("SBG_CODSBG")), parametro);
    QCOMPARE(road.movement(), movement);
    QCOMPARE(road.bloq(), 0);
}

QTEST_GUILESS_MAIN(TestMonthlyRoad)
#include "tst_monthlyroad.moc"
