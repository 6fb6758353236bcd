/*
 * End-to-end tests of the monthly exchange between an installation and the insurer simulator, over
 * a real FTP server on the loopback address. Every test builds a Road, an installation whose
 * connection library points at that server and whose insurer::Books read the same served folder.
 * It then runs loadAndKey to load a new subgroup and key one inclusion, and drives the send
 * (Enviar) and receive (Receber) options through Road::ok, calling Books::billUploads in between
 * to act as the insurer. Assertions read the served folders (ENV, REC, SIM), the local env, bkp
 * and rec folders, the SBG_BLOQ flag and the MOVIMENTO, FATURA and CONTROLES tables. The server
 * starts once per run, and init empties its folders before each test.
 */
#include <QSqlRecord>
#include <QtTest>
#include <algorithm>

#include "connlib/Biblioteca.h"
#include "connlib/Configuracao.h"
#include "connlib/FtpServer.h"
#include "database/Database.h"
#include "documents/ControlLists.h"
#include "exchange/ConnectionRoads.h"
#include "exchange/EnvioPendente.h"
#include "exchange/LiveConnectionServices.h"
#include "insurer/Billing.h"
#include "insurer/Publish.h"
#include "movement/MovementEntry.h"
#include "shell/MainMenu.h"
#include "support/TestSupport.h"

using namespace quorvel;
using exchange::ConnectionRoads;
using exchange::LiveConnectionServices;

namespace {

// The one subgroup every test works on; count(), dump() and movement() bind it as their only SQL
// parameter.
const QString kCode = QStringLiteral("12345678901");
using Opt = ConnectionRoads::Option;

// An installation whose connection library talks to a real local FTP
// server, with the insurer simulator's books over the served folder.
struct Road : test::Installation {
    // The books are opened on the server's root folder, the empty name, so the simulator bills
    // from and writes into the very ENV and REC folders the FTP server serves. A port of 0 means
    // the server's own port; any other value sends the library elsewhere.
    explicit Road(test::FtpServer& server, int port = 0) : books(server.folder(QString())) {
        qputenv("QUORVEL_HOME", root().toUtf8());
        // XDG_CONFIG_HOME is the standard base for user configuration files, so pointing it under
        // the installation's root keeps settings written here out of the real user's
        // configuration.
        qputenv("XDG_CONFIG_HOME", (root() + QStringLiteral("/config")).toUtf8());
        QDir().mkpath(root() + QStringLiteral("/prog"));
        // The program folder, the recording interaction and the test clock are process-wide hooks
        // of the connection library. They are set before InicializarBiblioteca runs and cleared
        // again in the destructor.
        quorlink::usarPastaDeProgramas(root() + QStringLiteral("/prog"));
        quorlink::usarInteracao(&ui);
        quorlink::usarRelogio(&clock);
        // The library's initial-load state is cleared; only loadAndKey asks for an initial load,
        // through the second argument of ok().
        quorlink::estado().cargaInicial = false;
        quorlink::InicializarBiblioteca();
        using namespace quorlink;
        // Settings shared by every test: loopback host, the test server's port and account, TLS
        // off and a connection time of 3. serverDownChangesNothingAndARetrySends rewrites the port
        // later.
        GravarConfiguracao(chave::kHost, QStringLiteral("127.0.0.1"));
        GravarConfiguracao(chave::kPorta, QString::number(port ? port : server.port()));
        GravarConfiguracao(chave::kConta, test::FtpServer::kUser);
        GravarConfiguracao(chave::kSenha, test::FtpServer::kPassword);
        GravarConfiguracao(chave::kTls, QStringLiteral("off"));
        GravarConfiguracao(chave::kTempoConexao, QStringLiteral("3"));
    }
    // The hooks point at this object's ui and clock, so they are reset here; a later Road or test
    // would otherwise reach members that no longer exist.
    ~Road() {
        quorlink::usarInteracao(nullptr);
        quorlink::usarRelogio(nullptr);
        quorlink::usarPastaDeProgramas(QString());
    }

    // Builds fresh services and roads for each call, runs one option and keeps only whether it
    // failed. Anything carried from one call to the next lives in the database, the files or the
    // session.
    void ok(Opt option, bool initial = false) {
        LiveConnectionServices services(session);
        ConnectionRoads roads(session, services);
        roads.ok(option, initial);
        failed = roads.failed();
    }
    // A mismatch marks the test failed but returns only from this helper, so the caller's own
    // checks still run.
    void choose(const QString& code) {
        QCOMPARE(session.SelecionarSubgrupo(code), Sessao::Selecao::Selecionado);
    }
    // kCode is the only bound value, so each query passed here needs exactly one '?' and yields a
    // single number.
    qint64 count(const QString& sql) { return db.count(sql, {kCode}); }
    // Reads the subgroup's SBG_BLOQ through count(). The tests expect 1 after a send, while the
    // subgroup waits for its invoice, and 0 once a reception has gone through.
    int bloq() {
        return int(count(QStringLiteral("SELECT SBG_BLOQ FROM PARAMETRO WHERE SBG_CODSBG = ?")));
    }
    // The movement as rows "ident tipo tpmov" in order.
    QStringList movement() {
        // Rows come as "ident tipo tpmov name", name included, for example "52998224725 1 1 JOANA
        // D'ARC" for the keyed inclusion before it is sent. Sorting by ident and then tipo lets
        // two snapshots be compared for equality.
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

    // The simulator's view of the served folder: publishInitialLoad puts a load there and
    // billUploads turns the archives in ENV into invoices in REC.
    insurer::Books books;
    // Result of the last ok(); false until ok() is first called.
    bool failed = false;
};

// Plain files only, sorted by name. Subfolders are left out, so recDir counts as empty while a
// refused archive sits in recDir/recusados.
QStringList filesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files, QDir::Name);
}

// The new subgroup loaded from the insurer and one inclusion keyed, as the
// user leaves it before a send. Gives what the initial load showed.
QStringList loadAndKey(Road& road) {
    // Six lives with seed 3, dated by the test clock. The same code is then released, loaded and
    // keyed.
    road.books.publishInitialLoad(kCode, 6, 3, road.clock.today());
    MainMenu menu(road.session);
    // If the release did not go through, the texts shown so far are returned, and the caller's
    // check for the success message fails with them.
    if (menu.release(kCode) != MainMenu::NewSubgroup::Released)
        return road.ui.texts();
    // The initial-load reception; on success the library tells the program to end (ui.ended), as a
    // real installation does after its first load.
    road.ok(Opt::None, /*initial=*/true);
    const QStringList shown = road.ui.texts();
    // Stops when the load failed or the program was not told to end, handing back what was shown.
    if (road.failed || !road.ui.ended)
        return shown;
    // Clearing the end flag and the messages stands for the next start of the program, so later
    // assertions see only messages of their own.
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
    // A failed save returns the load's texts together with the entry screen's messages.
    if (!entry.salvar().gravou)
        return shown + road.ui.texts();
    // The save's messages are dropped, so the next ok() shows only its own.
    road.ui.shown.clear();
    return shown;
}

// The failure report of the connection library.
bool reported(const RecordingInteraction& ui) {
    // True when any shown message is Critical and carries the library's "Descrição do Erro:"
    // heading.
    return std::any_of(ui.shown.begin(), ui.shown.end(), [](const auto& s) {
        return s.icon == Icon::Critical && s.text.contains(QStringLiteral("Descrição do Erro:"));
    });
}

// Every value of a table's rows for the subgroup, to compare before and after.
QString dump(Database& db, const QString& table, const QString& codeColumn) {
    // Table and column are placed into the SQL text by arg(), and only kCode is bound. Values are
    // joined with '|' and rows with newlines in rowid order, so equal strings before and after an
    // operation mean the rows are unchanged. A NULL value turns into an empty field.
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

// Each test builds its own Road on the shared server.
class TestMonthlyRoad : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void wholeCycle();
    void serverDownChangesNothingAndARetrySends();
    void truncatedInvoiceChangesNothingAndACorrectedOneIsReceived();
    void repeatedInvoiceIsRefused();
    void spouseExclusionAndDocumentsComeBack();
    void repeatedInvoiceIsSetAsideAndTheNextGoesThrough();
    void aNewInvoiceReplacesTheOneWaitingUnderAnotherCase();
    void controlListsOfASendAndAReceptionWithObservations();
    void sendCutShortAfterItsUpload_data();
    void sendCutShortAfterItsUpload();

private:
    // Created in initTestCase and shared by every test for the whole run.
    std::unique_ptr<test::FtpServer> m_server;
};

// If the server cannot start, its error is reported and QtTest runs none of the test functions.
void TestMonthlyRoad::initTestCase() {
    m_server = std::make_unique<test::FtpServer>();
    QVERIFY2(m_server->started(), qPrintable(m_server->error()));
}

// Removing and recreating ENV, REC, ATIVA and SIM before each test keeps uploads, invoices and the
// simulator's records from one test out of the next.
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
    // The release's marker file is gone once the initial load has been received.
    QVERIFY(!QFile::exists(road.session.paths.liberado()));
    QCOMPARE(road.count(QStringLiteral("SELECT count(*) FROM PARAMETRO WHERE SBG_CODSBG = ?")), 1);
    // Seven is the six loaded lives plus the keyed inclusion.
    QCOMPARE(road.movement().size(), 7);  // six loaded lives and the inclusion
    QVERIFY(road.movement().contains(QStringLiteral("52998224725 1 1 JOANA D'ARC")));

    // Send: one archive reaches the server, the subgroup waits for its invoice.
    road.ui.shown.clear();
    // A good send leaves one archive on the server, nothing in the local env folder, one copy in
    // bkp and the subgroup blocked.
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
    // Reception unblocks the subgroup and takes the invoice away from both the server's REC and
    // the local rec folder.
    QCOMPARE(road.bloq(), 0);
    QVERIFY(filesIn(m_server->folder(QStringLiteral("REC"))).isEmpty());
    QVERIFY(filesIn(road.session.paths.recDir()).isEmpty());
    const QStringList rebuilt = road.movement();
    QCOMPARE(rebuilt.size(), 7);
    // Field 2 of each row is MOV_TPMOV. After the rebuild every life, the inclusion too, holds
    // movement 0.
    for (const QString& row : rebuilt)
        QVERIFY2(row.split(QLatin1Char(' '))[2] == QLatin1String("0"), qPrintable(row));
    QVERIFY(rebuilt.join(QLatin1Char('|')).contains(QStringLiteral("52998224725 1 0 JOANA D'ARC")));
    QCOMPARE(road.count(QStringLiteral("SELECT count(*) FROM FATURA WHERE FAT_CODSBG = ?")), 1);
}

// The send goes to a port with nothing listening.
void TestMonthlyRoad::serverDownChangesNothingAndARetrySends() {
    Road road(*m_server);
    QVERIFY(loadAndKey(road).contains(QStringLiteral("Atualização Efetuada com Sucesso")));
    const QStringList before = road.movement();
    quorlink::GravarConfiguracao(quorlink::chave::kPorta, QString::number(test::closedPort()));
    road.ok(Opt::Enviar);
    QVERIFY(road.failed);
    QVERIFY(reported(road.ui));
    // A failed send leaves the subgroup unblocked and the movement as keyed, and CONTROLES gains
    // one row with LOG_TIPO 2 and LOG_STATUS 2.
    QCOMPARE(road.bloq(), 0);
    QCOMPARE(road.movement(), before);
    QVERIFY(filesIn(m_server->folder(QStringLiteral("ENV"))).isEmpty());
    QCOMPARE(road.count(QStringLiteral("SELECT count(*) FROM CONTROLES WHERE LOG_CODSBG = ? AND "
                                       "LOG_STATUS = 2 AND LOG_TIPO = 2")),
             1);

    // With the port restored, the same movement is sent on retry without keying anything again.
    quorlink::GravarConfiguracao(quorlink::chave::kPorta, QString::number(m_server->port()));
    road.ui.shown.clear();
    road.ok(Opt::Enviar);
    QVERIFY2(!road.failed, qPrintable(road.ui.texts().join(QLatin1Char('|'))));
    QCOMPARE(road.bloq(), 1);
    QCOMPARE(filesIn(m_server->folder(QStringLiteral("ENV"))).size(), 1);
}

// The invoice arrives truncated, which must leave the database untouched.
void TestMonthlyRoad::truncatedInvoiceChangesNothingAndACorrectedOneIsReceived() {
    Road road(*m_server);
    QVERIFY(loadAndKey(road).contains(QStringLiteral("Atualização Efetuada com Sucesso")));
    road.ok(Opt::Enviar);
    QCOMPARE(road.bloq(), 1);
    const QStringList sent = road.movement();
    const QString vidas = dump(road.db, QStringLiteral("VIDAS"), QStringLiteral("VIDA_CODSBG"));

    // The insurer's file arrives cut in the middle of a line.
    insurer::FileRequest req;
    // Seed 77 and 7 lives make an invoice different from the load. The second argument of
    // encodeFile is the one this test uses to cut the file.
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
    // The block stays at 1: the subgroup still waits for a usable invoice.
    QCOMPARE(road.bloq(), 1);
    QCOMPARE(road.movement(), sent);
    QCOMPARE(dump(road.db, QStringLiteral("VIDAS"), QStringLiteral("VIDA_CODSBG")), vidas);
    // Set aside: no retry makes it whole, and it must not stand in the way.
    QVERIFY(filesIn(road.session.paths.recDir()).isEmpty());
    QCOMPARE(filesIn(road.session.paths.recDir() + QStringLiteral("/recusados")).size(), 1);

    // The insurer bills the movement properly; the next reception takes it.
    const QString done = m_server->folder(QStringLiteral("SIM/done"));
    // Any archive the simulator has already moved to SIM/done goes back into ENV, so that
    // billUploads finds the send; it must bill exactly one.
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

// Runs one good reception, then offers the same invoice again.
void TestMonthlyRoad::repeatedInvoiceIsRefused() {
    Road road(*m_server);
    QVERIFY(loadAndKey(road).contains(QStringLiteral("Atualização Efetuada com Sucesso")));
    road.ok(Opt::Enviar);
    QCOMPARE(road.books.billUploads(kCode, road.clock.today()), 1);
    const QString archive =
        m_server->folder(QStringLiteral("REC/M")) + kCode + QStringLiteral(".zsg");
    QTemporaryDir keep;
    // A copy is kept because reception removes the invoice from the server's REC, which wholeCycle
    // confirms.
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
    // The refused invoice leaves PARAMETRO and MOVIMENTO as they were and does not block the
    // subgroup again.
    QCOMPARE(dump(road.db, QStringLiteral("PARAMETRO"), QStringLiteral("SBG_CODSBG")), parametro);
    QCOMPARE(road.movement(), movement);
    QCOMPARE(road.bloq(), 0);
}

namespace {

// Reception rows (LOG_TIPO 1) in the order they were written, each as "status|observation", for
// example "1|OK".
QStringList receptionLog(Road& road) {
    QStringList out;
    ResultSet r = road.db.query(QStringLiteral("SELECT LOG_STATUS, LOG_OBS FROM CONTROLES WHERE "
                                               "LOG_CODSBG = ? AND LOG_TIPO = 1 ORDER BY rowid"),
                                {kCode});
    while (r.next())
        out << QString::number(r.integer(QStringLiteral("LOG_STATUS"))) + QLatin1Char('|') +
                   r.text(QStringLiteral("LOG_OBS"));
    return out;
}

// One loaded titular: its identification.
qint64 loadedTitular(Road& road) {
    // The smallest identification among titulars (MOV_TIPO 1) with movement 0. MIN gives NULL when
    // there is none, and toLongLong turns that into 0.
    return road.db
        .scalar(QStringLiteral("SELECT MIN(MOV_IDENT) FROM MOVIMENTO WHERE MOV_CODSBG = ? AND "
                               "MOV_TIPO = 1 AND MOV_TPMOV = 0"),
                {kCode})
        .toLongLong();
}

void exclude(Road& road, qint64 ident) {
    // Movement 7 is the exclusion code. Only the titular's row (MOV_TIPO 1) changes; rows of other
    // types under the same identification keep their movement.
    road.db.exec(QStringLiteral("UPDATE MOVIMENTO SET MOV_TPMOV = 7, MOV_DTMOV = ? WHERE "
                                "MOV_CODSBG = ? AND MOV_IDENT = ? AND MOV_TIPO = 1"),
                 {QStringLiteral("2026-12-12"), kCode, ident});
}

}  // namespace

// A spouse keyed as the entry screen stores it (under its titular's
// identification, its own CPF in MOV_CPF), a document and an exclusion go
// through the insurer and come back as they were sent.
void TestMonthlyRoad::spouseExclusionAndDocumentsComeBack() {
    // The spouse row is an inclusion (MOV_TPMOV 1) filed under the keyed titular's identification.
    // Its document number is stored as 13 characters: the 12-character number followed by its
    // check character, with no separator.
    Road road(*m_server);
    QVERIFY(loadAndKey(road).contains(QStringLiteral("Atualização Efetuada com Sucesso")));
    test::insertRow(road.db, QStringLiteral("MOVIMENTO"),
                    {{QStringLiteral("MOV_CODSBG"), kCode},
                     {QStringLiteral("MOV_IDENT"), qint64(52998224725)},
                     {QStringLiteral("MOV_TIPO"), 2},
                     {QStringLiteral("MOV_NOME"), QStringLiteral("PEDRO D'ARC")},
                     {QStringLiteral("MOV_DTNASC"), QStringLiteral("1978-01-01")},
                     {QStringLiteral("MOV_SEXO"), 1},
                     {QStringLiteral("MOV_ESTCIVIL"), 2},
                     {QStringLiteral("MOV_TPMOV"), 1},
                     {QStringLiteral("MOV_DTMOV"), QStringLiteral("2026-12-12")},
                     {QStringLiteral("MOV_VALOR"), 50000.0},
                     {QStringLiteral("MOV_CPF"), qint64(11144477735)},
                     {QStringLiteral("MOV_PIS"), 0},
                     {QStringLiteral("MOV_MATRICULA"), 0},
                     {QStringLiteral("MOV_DOCTO_NUM"), QStringLiteral("MG1234567   5")},
                     {QStringLiteral("MOV_DOCTO_ORGAO"), QStringLiteral("SSP")},
                     {QStringLiteral("MOV_DOCTO_UF"), QStringLiteral("MG")},
                     {QStringLiteral("MOV_DOCTO_EMISS"), QStringLiteral("15/06/1990")},
                     {QStringLiteral("MOV_CERTIFIC"), QStringLiteral("0")},
                     {QStringLiteral("MOV_CERTIFIC_TIT"), 0},
                     {QStringLiteral("MOV_FLAG_PROPOSTA"), QStringLiteral("S")},
                     {QStringLiteral("MOV_IDTITCONJ"), qint64(52998224725)},
                     {QStringLiteral("MOV_ADMISSAO"), QStringLiteral("2026-12-01")}});
    // A loaded titular is excluded before the send, so one archive carries two inclusions and one
    // exclusion.
    const qint64 gone = loadedTitular(road);
    exclude(road, gone);
    road.ok(Opt::Enviar);
    QVERIFY2(!road.failed, qPrintable(road.ui.texts().join(QLatin1Char('|'))));
    QCOMPARE(road.books.billUploads(kCode, road.clock.today()), 1);
    // CONTROLES is emptied so receptionLog sees only this reception.
    road.db.exec(QStringLiteral("DELETE FROM CONTROLES"));
    road.ok(Opt::Receber);
    QVERIFY2(!road.failed, qPrintable(road.ui.texts().join(QLatin1Char('|'))));

    // Every life billed as it was sent: no difference, nothing left over.
    QCOMPARE(receptionLog(road), QStringList{QStringLiteral("1|OK")});
    ResultSet r = road.db.query(
        QStringLiteral("SELECT MOV_CPF, MOV_IDTITCONJ, MOV_DOCTO_NUM, MOV_DOCTO_ORGAO, "
                       "MOV_DOCTO_UF, MOV_DOCTO_EMISS FROM MOVIMENTO WHERE MOV_CODSBG = ? AND "
                       "MOV_IDENT = 52998224725 AND MOV_TIPO = 2"),
        {kCode});
    QVERIFY(r.next());
    QCOMPARE(r.integer(QStringLiteral("MOV_CPF")), 11144477735);
    QCOMPARE(r.integer(QStringLiteral("MOV_IDTITCONJ")), 52998224725);
    QCOMPARE(r.text(QStringLiteral("MOV_DOCTO_NUM")), QStringLiteral("MG1234567   5"));
    QCOMPARE(r.text(QStringLiteral("MOV_DOCTO_ORGAO")), QStringLiteral("SSP"));
    QCOMPARE(r.text(QStringLiteral("MOV_DOCTO_UF")), QStringLiteral("MG"));
    QCOMPARE(r.text(QStringLiteral("MOV_DOCTO_EMISS")), QStringLiteral("15/06/1990"));
    QVERIFY(!r.next());
    // The spouse's CPF is in exactly one row after the rebuild: it is neither lost nor duplicated.
    QCOMPARE(road.count(QStringLiteral("SELECT count(*) FROM MOVIMENTO WHERE MOV_CODSBG = ? AND "
                                       "MOV_CPF = 11144477735")),
             1);
    // The excluded titular has no rows left.
    QCOMPARE(road.count(QStringLiteral("SELECT count(*) FROM MOVIMENTO WHERE MOV_CODSBG = ? AND "
                                       "MOV_IDENT = %1")
                            .arg(gone)),
             0);
    // The invoice counts the month's movement: two inclusions, one exclusion.
    ResultSet fat =
        road.db.query(QStringLiteral("SELECT FAT_VIDAS_TOT, FAT_VIDAS_INCL, "
                                     "FAT_VIDAS_ALTER, FAT_VIDAS_EXCL FROM FATURA"));
    QVERIFY(fat.next());
    QCOMPARE(fat.integer(QStringLiteral("FAT_VIDAS_INCL")), 2);
    QCOMPARE(fat.integer(QStringLiteral("FAT_VIDAS_ALTER")), 0);
    QCOMPARE(fat.integer(QStringLiteral("FAT_VIDAS_EXCL")), 1);
    // The invoice's total has to match the rows MOVIMENTO holds after the rebuild.
    QCOMPARE(fat.integer(QStringLiteral("FAT_VIDAS_TOT")),
             road.count(QStringLiteral("SELECT count(*) FROM MOVIMENTO WHERE MOV_CODSBG = ?")));
}

// An invoice refused for good (received before) is set aside, so the next
// one goes through.
void TestMonthlyRoad::repeatedInvoiceIsSetAsideAndTheNextGoesThrough() {
    // Checks that a refused repeat ends up in recusados and does not stop the following month.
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

    QVERIFY(QFile::copy(keep.filePath(QStringLiteral("again.zsg")), archive));
    road.ok(Opt::Receber);
    QVERIFY(road.failed);
    QVERIFY(filesIn(road.session.paths.recDir()).isEmpty());
    const QString aside = road.session.paths.recDir() + QStringLiteral("/recusados");
    QCOMPARE(filesIn(aside).size(), 1);
    // 0x0077 masks the group and other bits of QFileDevice::Permissions, so the archive set aside
    // has to be readable and writable by its owner alone.
    QCOMPARE(QFileInfo(aside + QLatin1Char('/') + filesIn(aside).first()).permissions() & 0x0077,
             QFileDevice::Permissions());
    // The reception log has to name where the archive was put.
    QVERIFY2(receptionLog(road).join(QLatin1Char('|')).contains(QStringLiteral("REC/recusados/")),
             qPrintable(receptionLog(road).join(QLatin1Char('|'))));

    // The next month: one exclusion sent, billed and received.
    exclude(road, loadedTitular(road));
    // Send names carry the date and time down to the second, as in "12345678901_20261212080509".
    // Without the extra hour the new archive could share the first one's name, and the simulator
    // sets a repeated name aside instead of billing it.
    road.clock.set(road.clock.now().addSecs(3600));  // a send file of its own name
    road.ui.shown.clear();
    road.ok(Opt::Enviar);
    QVERIFY2(!road.failed, qPrintable(road.ui.texts().join(QLatin1Char('|'))));
    QCOMPARE(road.books.billUploads(kCode, road.clock.today()), 1);
    road.ok(Opt::Receber);
    QVERIFY2(!road.failed, qPrintable(road.ui.texts().join(QLatin1Char('|'))));
    // Two invoices recorded: the refused repeat added none.
    QCOMPARE(road.count(QStringLiteral("SELECT count(*) FROM FATURA WHERE FAT_CODSBG = ?")), 2);
    QVERIFY(filesIn(road.session.paths.recDir()).isEmpty());
}

// A file left in REC/ under another letter case ("M<code>.TXT", as the
// command line leaves it) never waits beside the new download.
void TestMonthlyRoad::aNewInvoiceReplacesTheOneWaitingUnderAnotherCase() {
    Road road(*m_server);
    QVERIFY(loadAndKey(road).contains(QStringLiteral("Atualização Efetuada com Sucesso")));
    road.ok(Opt::Enviar);
    QCOMPARE(road.books.billUploads(kCode, road.clock.today()), 1);
    // A leftover in the local rec folder under the upper-case name, written before the reception.
    QFile stale(road.session.paths.recDir() + QStringLiteral("/M") + kCode +
                QStringLiteral(".TXT"));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write("restos de uma recepcao antiga\r\n");
    stale.close();
    road.ok(Opt::Receber);
    QVERIFY2(!road.failed, qPrintable(road.ui.texts().join(QLatin1Char('|'))));
    // Reception succeeds and rec ends empty, so the stale file did not stay beside the new
    // download.
    QVERIFY(filesIn(road.session.paths.recDir()).isEmpty());
    QCOMPARE(road.count(QStringLiteral("SELECT count(*) FROM FATURA WHERE FAT_CODSBG = ?")), 1);
}

// What the control screen lists after a send and a reception whose
// reconciliation found a life that was not billed.
void TestMonthlyRoad::controlListsOfASendAndAReceptionWithObservations() {
    Road road(*m_server);
    QVERIFY(loadAndKey(road).contains(QStringLiteral("Atualização Efetuada com Sucesso")));
    // CONTROLES is emptied so the control list holds only this send and this reception.
    road.db.exec(QStringLiteral("DELETE FROM CONTROLES"));
    road.ok(Opt::Enviar);
    QVERIFY2(!road.failed, qPrintable(road.ui.texts().join(QLatin1Char('|'))));
    QCOMPARE(road.books.billUploads(kCode, road.clock.today()), 1);
    // Keyed after the send: the invoice does not bill it.
    road.db.exec(
        QStringLiteral("INSERT INTO MOVIMENTO (MOV_CODSBG, MOV_IDENT, MOV_TIPO, MOV_NOME, "
                       "MOV_DTNASC, MOV_SEXO, MOV_ESTCIVIL, MOV_TPMOV, MOV_VALOR, MOV_CPF, "
                       "MOV_DOCTO_EMISS, MOV_FLAG_PROPOSTA) "
                       "VALUES (?, 11144477735, 1, 'LIA', '1990-01-01', 2, 1, 1, 9000, "
                       "11144477735, '00/00/0000', 'S')"),
        {kCode});
    road.ok(Opt::Receber);
    QVERIFY2(!road.failed, qPrintable(road.ui.texts().join(QLatin1Char('|'))));

    QStringList controle;
    // In listaDeControle rows, field 2 is the operation and field 3 its result; in
    // listaDeValidacao rows, field 2 is the observation.
    for (const QStringList& l : documents::listaDeControle(road.db, kCode).linhas)
        controle << l.at(2) + QLatin1Char('/') + l.at(3);
    QCOMPARE(controle,
             (QStringList{QStringLiteral("Envio/OK"), QStringLiteral("Recepção/OK com OBS")}));
    const Tabela validacao = documents::listaDeValidacao(road.db, kCode);
    QVERIFY(!validacao.linhas.isEmpty());
    QStringList obs;
    for (const QStringList& l : validacao.linhas)
        obs << l.at(2);
    // The life keyed after the send, CPF 11144477735, has to appear among the observations.
    QVERIFY2(obs.join(QLatin1Char('|')).contains(QStringLiteral("11144477735")),
             qPrintable(obs.join(QLatin1Char('|'))));
}

// Two ways out of an interrupted send: send again, or receive its invoice first.
void TestMonthlyRoad::sendCutShortAfterItsUpload_data() {
    QTest::addColumn<bool>("receiveFirst");
    QTest::newRow("sent again") << false;
    QTest::newRow("its invoice received first") << true;
}

// A send stopped after its upload and after the copy into BKP/, before the
// subgroup was marked as waiting (a kill, the machine off); the insurer takes
// the archive away before the user acts again.
void TestMonthlyRoad::sendCutShortAfterItsUpload() {
    // The state an interrupted send leaves is rebuilt by hand: the subgroup is unblocked, the
    // control rows are cleared and the archive in bkp is marked as pending. The simulator then
    // bills that upload, emptying ENV, and the clock moves an hour ahead.
    QFETCH(bool, receiveFirst);
    Road road(*m_server);
    QVERIFY(loadAndKey(road).contains(QStringLiteral("Atualização Efetuada com Sucesso")));
    road.ok(Opt::Enviar);
    QVERIFY2(!road.failed, qPrintable(road.ui.texts().join(QLatin1Char('|'))));
    const QStringList sent = filesIn(road.session.paths.bkpDir());
    QCOMPARE(sent.size(), 1);
    road.db.exec(QStringLiteral("UPDATE PARAMETRO SET SBG_BLOQ = 0"));
    road.db.exec(QStringLiteral("DELETE FROM CONTROLES"));
    exchange::marcarEnvioPendente(road.db, kCode, sent.first());
    QCOMPARE(road.books.billUploads(kCode, road.clock.today()), 1);
    road.clock.set(road.clock.now().addSecs(3600));
    road.ui.shown.clear();

    // Sending again must not upload a second time: the pending send is closed with one OK send row
    // (LOG_TIPO 2, LOG_STATUS 1), and the simulator finds nothing new to bill.
    if (!receiveFirst) {
        // Recorded as sent; the server's copy is not missed, nothing goes twice.
        road.ok(Opt::Enviar);
        QVERIFY2(!road.failed, qPrintable(road.ui.texts().join(QLatin1Char('|'))));
        QCOMPARE(road.ui.texts().last(), QStringLiteral("Arquivos enviados com sucesso."));
        QVERIFY(filesIn(m_server->folder(QStringLiteral("ENV"))).isEmpty());
        QCOMPARE(road.bloq(), 1);
        QCOMPARE(road.count(QStringLiteral("SELECT count(*) FROM CONTROLES WHERE LOG_CODSBG = ? "
                                           "AND LOG_STATUS = 1 AND LOG_TIPO = 2")),
                 1);
        QCOMPARE(exchange::envioPendente(road.db, kCode), QString());
        QCOMPARE(road.books.billUploads(kCode, road.clock.today()), 0);
        return;
    }
    // Its invoice settles it: the next send is a send of its own.
    road.ok(Opt::Receber);
    QVERIFY2(!road.failed, qPrintable(road.ui.texts().join(QLatin1Char('|'))));
    QCOMPARE(exchange::envioPendente(road.db, kCode), QString());
    exclude(road, loadedTitular(road));
    road.ok(Opt::Enviar);
    QVERIFY2(!road.failed, qPrintable(road.ui.texts().join(QLatin1Char('|'))));
    QCOMPARE(filesIn(m_server->folder(QStringLiteral("ENV"))).size(), 1);
    QCOMPARE(road.books.billUploads(kCode, road.clock.today()), 1);
    QCOMPARE(filesIn(road.session.paths.bkpDir()).size(), 2);
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestMonthlyRoad)
#include "tst_monthlyroad.moc"
