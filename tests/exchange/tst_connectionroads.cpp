/*
 * Tests how ConnectionRoads runs an OK press for each option: backup, prevalidation, send,
 * reception, initial load and the locked state. Each test wires it to a FakeServices that appends
 * one string per service call and returns scripted answers. Most tests build a Road, a test
 * installation with one subgroup row whose code the session points at. They then call ok() and
 * compare four things: the call log as a whole list, the texts the test ui showed, the SBG_BLOQ
 * column and the CONTROLES rows. Tests ending in _data feed rows to the test of the same name,
 * which runs once per row.
 */
#include <QtTest>

#include "common/Error.h"
#include "exchange/ConnectionRoads.h"
#include "exchange/EnvioPendente.h"
#include "support/TestSupport.h"

using namespace quorvel;
using exchange::ConnectionRoads;
using exchange::ConnectionServices;
using exchange::TransferNotice;

namespace {

// Subgroup code most tests use; server file names are built from it, so a reception expects
// "M10000000001.txt" and a transfer check expects "P10000000001.txt".
const QString kA = QStringLiteral("10000000001");
using Opt = ConnectionRoads::Option;

// The mode as the call log below shows it.
QString letra(ModoRecepcao m) {
    switch (m) {
        case ModoRecepcao::Novo:
            return QStringLiteral("S");
        case ModoRecepcao::Antigo:
            return QStringLiteral("E");
        case ModoRecepcao::Transferencia:
            return QStringLiteral("P");
    }
    // Reached only for a value outside the three enumerators; the log then shows an empty letter.
    return QString();
}

// Scripted stand-ins for the business classes and the library: records the
// calls in order.
class FakeServices : public ConnectionServices {
public:
    // Tests compare this whole list, so both the order of the calls and their count matter.
    QStringList calls;
    bool backupOk = true;
    // pre1 answers mode 1 and pre2 answers any other mode.
    bool pre1 = true;
    bool pre2 = true;
    QSet<QString> onServer;  // names Receber finds ("M1000...txt")
    bool recebeOk = true;
    // When set, recebe throws it after logging the call, so the log still shows the attempt.
    std::optional<Error> failRecebe;
    bool enviarOk = true;
    std::optional<Error> failEnviar;
    bool entregue = false;  // a send cut short reached the server
    bool updates = false;
    // When set, gerarTxt throws it after logging "gerar".
    std::optional<Error> failGerar;
    // Returned as is by lastTransfer.
    TransferNotice transfer;
    // Folder where faturaReceber leaves the file it "downloaded"; Road fills it from the session
    // paths so both sides use the same REC folder.
    QString recDir;
    // Name last passed to faturaSubGrupo; faturaReceber looks it up in onServer.
    QString current;
    // The library's check finds updates and the user answers "Sim": the
    // program is asked to end inside the transfer call.
    UserInteraction* restartAcceptedBy = nullptr;

    // Logged before answering, so a failed backup still shows "backup" in the log.
    bool backup() override {
        calls << QStringLiteral("backup");
        return backupOk;
    }
    bool preValidacao(int mode) override {
        calls << QStringLiteral("pre%1").arg(mode);
        return mode == 1 ? pre1 : pre2;
    }
    // Always the same name; sendCutShortIsRetaken expects it as the pending send, and its
    // timestamp part is later than the one that test plants.
    QString gerarTxt() override {
        calls << QStringLiteral("gerar");
        if (failGerar)
            throw *failGerar;
        return QStringLiteral("10000000001_20261212120000.txt");
    }
    // Only errors from the "RECEBER - Recebe" source count as already logged.
    // receptionFailureIsLoggedOnce relies on this to expect no CONTROLES row for that source but
    // one row for "Fatura - Receber".
    bool failureLogged(const Error& e) const override {
        return e.source() == QStringLiteral("RECEBER - Recebe");
    }
    // Logs only the file name, initial as 1 or 0 and the mode letter, e.g. "recebe
    // M10000000001.TXT 0 S"; the last two flags are ignored.
    bool recebe(const QString& path, bool initial, ModoRecepcao mode, bool, bool) override {
        calls << QStringLiteral("recebe %1 %2 %3")
                     .arg(QFileInfo(path).fileName())
                     .arg(initial ? 1 : 0)
                     .arg(letra(mode));
        if (failRecebe)
            throw *failRecebe;
        return recebeOk;
    }
    TransferNotice lastTransfer() const override { return transfer; }
    void faturaSubGrupo(const QString& name) override {
        calls << QStringLiteral("fatura ") + name;
        current = name;
    }
    bool faturaReceber() override {
        calls << QStringLiteral("receber");
        // The restart check comes first, so the program is ended before any file is written and
        // false is returned.
        if (restartAcceptedBy) {
            restartAcceptedBy->endProgram(0);
            return false;
        }
        // A name that is not on the server fails with no file written, as in
        // receiveWithoutInvoiceChecksTransferAndEnds.
        if (!onServer.contains(current))
            return false;
        // The library leaves the unpacked file in REC/.
        QFile f(recDir + QLatin1Char('/') + current.left(12) + QStringLiteral(".TXT"));
        // The name is the first twelve characters of current plus ".TXT", so "M10000000001.txt"
        // gives "M10000000001.TXT". Opening it for writing leaves an empty file behind when f goes
        // out of scope.
        f.open(QIODevice::WriteOnly);
        return true;
    }
    void movimentoSubGrupo(const QString& name) override {
        calls << QStringLiteral("movimento ") + name;
    }
    // Checked in order: restart, then a scripted error, then enviarOk.
    bool movimentoEnviar() override {
        calls << QStringLiteral("enviar");
        if (restartAcceptedBy) {
            restartAcceptedBy->endProgram(0);
            return false;
        }
        if (failEnviar)
            throw *failEnviar;
        return enviarOk;
    }
    // Asked only when a pending send from an earlier run exists; the answer picks between concluir
    // and descartar in sendCutShortIsRetaken.
    bool movimentoEntregue() override {
        calls << QStringLiteral("entregue");
        return entregue;
    }
    void movimentoConcluir() override { calls << QStringLiteral("concluir"); }
    void movimentoDescartar() override { calls << QStringLiteral("descartar"); }
    // lockedState expects travar to follow only when this returns true.
    bool existeUpdateDoSistema() override {
        calls << QStringLiteral("existe");
        return updates;
    }
    void travarSistema() override { calls << QStringLiteral("travar"); }
    // Logs the description, so the log shows the message the user would be given.
    void erroTratar(const Error& e) override {
        calls << QStringLiteral("tratar ") + e.description();
    }
    void liberaObjetos() override { calls << QStringLiteral("libera"); }
};

// Test installation holding one subgroup row, plus a FakeServices that shares its REC folder.
struct Road : test::Installation {
    explicit Road(const QString& code = kA, const QVariantMap& fields = {}) {
        // Inserts the row named "EMPRESA"; fields supplies extra columns such as SBG_BLOQ or
        // SBG_MIGR_NTV.
        test::insertSubgroup(db, code, QStringLiteral("EMPRESA"), fields);
        session.CodSubgrupo = code;
        // Members are built before this body runs, so fake already exists here.
        fake.recDir = session.paths.recDir();
    }
    // SBG_BLOQ of the session's subgroup; tests expect 1 after a delivered send and 0 otherwise.
    int bloq() {
        return int(db.scalar(QStringLiteral("SELECT SBG_BLOQ FROM PARAMETRO WHERE SBG_CODSBG = ?"),
                             {session.CodSubgrupo})
                       .toLongLong());
    }
    QStringList controls() {
        QStringList out;
        // rowid order keeps rows in insertion order, so a list compare also checks the order.
        ResultSet r = db.query(QStringLiteral(
            "SELECT LOG_SEQUENCIA, LOG_TIPO, LOG_STATUS, LOG_OBS FROM CONTROLES ORDER BY rowid"));
        while (r.next()) {
            // One string per row: sequence, type, status and note, e.g. "1 2 1 OK". Type 2 appears
            // for sends and type 1 for receptions; status 1 goes with "OK" and status 2 with an
            // error text.
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(r.integer(QStringLiteral("LOG_SEQUENCIA")))
                       .arg(r.integer(QStringLiteral("LOG_TIPO")))
                       .arg(r.integer(QStringLiteral("LOG_STATUS")))
                       .arg(r.text(QStringLiteral("LOG_OBS")));
        }
        return out;
    }
    FakeServices fake;
};

}  // namespace

// QtTest runs these private slots in declaration order, each with a fresh Road or Installation.
class TestConnectionRoads : public QObject {
    Q_OBJECT
private slots:
    void noOptionOnAWaitingSubgroup();
    void noBackupAndNoStopsEveryOption_data();
    void noBackupAndNoStopsEveryOption();
    void receiveProcessesTheInvoiceAndReleases();
    void receiveWithoutInvoiceChecksTransferAndEnds();
    void receiveRetriesAFileLeftInRec();
    void testSubgroupNeverContactsTheServer();
    void sendBlocksAndLogs();
    void sendNotDeliveredLeavesNothing();
    void sendFailureIsReportedAndLogged();
    void sendCutShortIsRetaken_data();
    void sendCutShortIsRetaken();
    void receptionFailureIsLoggedOnce();
    void prevalidationMessages_data();
    void prevalidationMessages();
    void transferFoundEndsWithTheNotice();
    void initialLoadLoadsEveryCode();
    void initialLoadMissingOnServerKeepsTheList();
    void lockedState_data();
    void lockedState();
    void restartAcceptedStopsTheRoad_data();
    void restartAcceptedStopsTheRoad();
};

// With SBG_BLOQ already 1, Opt::None only backs up, shows the waiting message and releases.
void TestConnectionRoads::noOptionOnAWaitingSubgroup() {
    Road r(kA, {{QStringLiteral("SBG_BLOQ"), 1}});
    ConnectionRoads roads(r.session, r.fake);
    roads.ok(Opt::None, false);
    QCOMPARE(r.fake.calls, (QStringList{"backup", "libera"}));
    QCOMPARE(r.ui.texts(), QStringList{QStringLiteral("Subgrupo aguardando recepção de fatura")});
    // Without SBG_MIGR_NTV the reception mode is Antigo, the "E" letter in the log.
    QCOMPARE(roads.receptionMode(), ModoRecepcao::Antigo);
}

void TestConnectionRoads::noBackupAndNoStopsEveryOption_data() {
    QTest::addColumn<int>("option");
    QTest::newRow("send") << int(Opt::Enviar);
    QTest::newRow("prevalidation") << int(Opt::PreValidacao);
    QTest::newRow("receive") << int(Opt::Receber);
}

void TestConnectionRoads::noBackupAndNoStopsEveryOption() {
    QFETCH(int, option);
    Road r;
    r.fake.backupOk = false;
    // The single queued answer is "no" to the question about continuing without a backup.
    r.ui.answers = {false};
    ConnectionRoads roads(r.session, r.fake);
    roads.ok(Opt(option), false);
    // Stopping here means not even libera is called, for any of the three options.
    QCOMPARE(r.fake.calls, QStringList{"backup"});
    QCOMPARE(r.ui.texts(),
             (QStringList{
                 QStringLiteral("Não será possível efetuar backup do banco de dados. Continuar? "),
                 QStringLiteral("Recepção não efetuada!")}));
    // The closing message is shown without an icon.
    QCOMPARE(r.ui.shown.back().icon, Icon::None);
}

void TestConnectionRoads::receiveProcessesTheInvoiceAndReleases() {
    // SBG_MIGR_NTV "S" gives mode Novo ("S" in the log) and skips the transfer check.
    Road r(kA, {{QStringLiteral("SBG_MIGR_NTV"), QStringLiteral("S")}});
    r.fake.onServer = {QStringLiteral("M10000000001.txt")};
    ConnectionRoads roads(r.session, r.fake);
    roads.ok(Opt::Receber, false);
    QCOMPARE(r.fake.calls, (QStringList{"backup", "fatura M10000000001.txt", "receber",
                                        "recebe M10000000001.TXT 0 S", "libera"}));
    QVERIFY(r.ui.shown.empty());
    // The received file is removed from REC after a good reception.
    QVERIFY(!QFile::exists(r.session.paths.recDir() + QStringLiteral("/M10000000001.TXT")));
    QVERIFY(roads.okDisabled());
    QVERIFY(!r.ui.ended);
}

void TestConnectionRoads::receiveWithoutInvoiceChecksTransferAndEnds() {
    Road r;
    ConnectionRoads roads(r.session, r.fake);
    roads.ok(Opt::Receber, false);
    // The non-migrated subgroup tries its M file, then the P file of the transfer check; each
    // failed fetch is followed by libera.
    QCOMPARE(r.fake.calls, (QStringList{"backup", "fatura M10000000001.txt", "receber", "libera",
                                        "fatura P10000000001.txt", "receber", "libera"}));
    QCOMPARE(r.ui.texts(), (QStringList{QStringLiteral("ATENÇÃO : Não há faturas disponíveis!"),
                                        QStringLiteral("O QUORVEL será finalizado !")}));
    QVERIFY(r.ui.ended);
}

// A file left in REC from an earlier run is processed even though the server has nothing: receber
// fails here because onServer is empty. The lowercase name is kept as found.
void TestConnectionRoads::receiveRetriesAFileLeftInRec() {
    Road r(kA, {{QStringLiteral("SBG_MIGR_NTV"), QStringLiteral("S")}});
    QFile left(r.session.paths.recDir() + QStringLiteral("/m10000000001.txt"));
    QVERIFY(left.open(QIODevice::WriteOnly));
    left.close();
    ConnectionRoads roads(r.session, r.fake);
    roads.ok(Opt::Receber, false);
    QCOMPARE(r.fake.calls, (QStringList{"backup", "fatura M10000000001.txt", "receber",
                                        "recebe m10000000001.txt 0 S", "libera"}));
    QVERIFY(!left.exists());
    QVERIFY(r.ui.shown.empty());
}

void TestConnectionRoads::testSubgroupNeverContactsTheServer() {
    // The test subgroup's reception logs no "receber", so the server is not asked. The file name
    // uses that subgroup's code and the mode is Antigo.
    Road r(kTestSubgroup);
    ConnectionRoads roads(r.session, r.fake);
    roads.ok(Opt::Receber, false);
    QCOMPARE(r.fake.calls, (QStringList{"backup", "fatura M99999999999.txt",
                                        "recebe M99999999999.TXT 0 E", "libera"}));
    r.fake.calls.clear();
    roads.ok(Opt::Enviar, false);
    // A send on the test subgroup stops right after prevalidation mode 1, with a message saying
    // why.
    QCOMPARE(r.fake.calls, (QStringList{"backup", "pre1", "libera"}));
    QCOMPARE(r.ui.texts().back(),
             QStringLiteral("Movimentação não será enviada pois esta versão é para teste"));
}

// A non-migrated send first runs the transfer check (P file, receber, libera), then generates and
// sends. On delivery it sets SBG_BLOQ and writes one OK row.
void TestConnectionRoads::sendBlocksAndLogs() {
    Road r;
    ConnectionRoads roads(r.session, r.fake);
    roads.ok(Opt::Enviar, false);
    QCOMPARE(r.fake.calls,
             (QStringList{"backup", "pre1", "fatura P10000000001.txt", "receber", "libera", "gerar",
                          "movimento 10000000001_20261212120000.txt", "enviar", "libera"}));
    QCOMPARE(r.bloq(), 1);
    QCOMPARE(r.controls(), QStringList{QStringLiteral("1 2 1 OK")});
    QVERIFY(r.ui.shown.empty());
    // Waiting for its invoice now: every later OK says so.
    r.fake.calls.clear();
    // After a send the subgroup waits for its invoice, so prevalidation is refused before pre1
    // runs.
    roads.ok(Opt::PreValidacao, false);
    QCOMPARE(r.ui.texts(), QStringList{QStringLiteral("Subgrupo aguardando recepção de fatura")});
    QVERIFY(!r.fake.calls.contains(QStringLiteral("pre1")));
}

void TestConnectionRoads::sendNotDeliveredLeavesNothing() {
    Road r(kA, {{QStringLiteral("SBG_MIGR_NTV"), QStringLiteral("S")}});
    // enviarOk false means the send was not delivered: no lock, no row and no message.
    r.fake.enviarOk = false;
    ConnectionRoads roads(r.session, r.fake);
    roads.ok(Opt::Enviar, false);
    QVERIFY(r.fake.calls.contains(QStringLiteral("enviar")));
    // Migrated subgroups skip the transfer check on send.
    QVERIFY(!r.fake.calls.contains(QStringLiteral("fatura P10000000001.txt")));
    QCOMPARE(r.bloq(), 0);
    QVERIFY(r.controls().isEmpty());
    QVERIFY(r.ui.shown.empty());
}

void TestConnectionRoads::sendFailureIsReportedAndLogged() {
    Road r(kA, {{QStringLiteral("SBG_MIGR_NTV"), QStringLiteral("S")}});
    r.fake.failGerar =
        Error::user(QStringLiteral("ENVIO - GerarTxt"), QStringLiteral("Sem movimento D'ÁGUA"));
    ConnectionRoads roads(r.session, r.fake);
    roads.ok(Opt::Enviar, false);
    // libera comes before tratar, so resources are released before the error is handled; the
    // failure is logged with status 2 and its description.
    QCOMPARE(r.fake.calls,
             (QStringList{"backup", "pre1", "gerar", "libera", "tratar Sem movimento D'ÁGUA"}));
    QCOMPARE(r.controls(), QStringList{QStringLiteral("1 2 2 Sem movimento D'ÁGUA")});
    QCOMPARE(r.bloq(), 0);
    QVERIFY(!r.ui.ended);
}

// Each row plants an older pending name and says whether that send reached the server.
void TestConnectionRoads::sendCutShortIsRetaken_data() {
    QTest::addColumn<bool>("delivered");
    QTest::addColumn<QStringList>("calls");
    const QString cut = QStringLiteral("movimento 10000000001_20261212110000.txt");
    // It reached the server: recorded now, not generated or sent again.
    QTest::newRow("reached the server")
        << true << QStringList{"backup", "pre1", cut, "entregue", "concluir", "libera"};
    // It did not: what it left goes, the movement as it stands is sent.
    QTest::newRow("did not reach it") << false
                                      << QStringList{"backup",
                                                     "pre1",
                                                     cut,
                                                     "entregue",
                                                     "descartar",
                                                     "gerar",
                                                     "movimento 10000000001_20261212120000.txt",
                                                     "enviar",
                                                     "libera"};
}

void TestConnectionRoads::sendCutShortIsRetaken() {
    QFETCH(bool, delivered);
    QFETCH(QStringList, calls);
    Road r(kA, {{QStringLiteral("SBG_MIGR_NTV"), QStringLiteral("S")}});
    ConnectionRoads roads(r.session, r.fake);
    // The first attempt fails in its upload: its name stays behind.
    r.fake.failEnviar =
        Error::user(QStringLiteral("Movimento - Upload Do Movimento"), QStringLiteral("Caiu"));
    // The upload throws, so the generated name stays recorded as pending and the subgroup is not
    // locked.
    roads.ok(Opt::Enviar, false);
    QVERIFY(roads.failed());
    QCOMPARE(exchange::envioPendente(r.db, kA), QStringLiteral("10000000001_20261212120000.txt"));
    QCOMPARE(r.bloq(), 0);

    // As a run killed in the middle of its send leaves it.
    exchange::marcarEnvioPendente(r.db, kA, QStringLiteral("10000000001_20261212110000.txt"));
    r.fake.failEnviar.reset();
    r.fake.entregue = delivered;
    r.fake.calls.clear();
    // Clears the rows written by the first attempt, so only the second run's rows are compared.
    r.db.exec(QStringLiteral("DELETE FROM CONTROLES"));
    roads.ok(Opt::Enviar, false);
    QVERIFY(!roads.failed());
    QCOMPARE(r.fake.calls, calls);
    QCOMPARE(r.bloq(), 1);
    QCOMPARE(r.controls(), QStringList{QStringLiteral("1 2 1 OK")});
    // A successful retake leaves no pending send.
    QCOMPARE(exchange::envioPendente(r.db, kA), QString());
}

void TestConnectionRoads::receptionFailureIsLoggedOnce() {
    Road r(kA, {{
                   QStringLiteral("SBG_MIGR_NTV"),
                   QStringLiteral("S"),
               }});
    // The invoice is on the server, so the failure comes from recebe and not from the fetch.
    r.fake.onServer = {QStringLiteral("M10000000001.txt")};
    // The reception writes its own entry after its rollback: no second one.
    r.fake.failRecebe =
        Error::user(QStringLiteral("RECEBER - Recebe"), QStringLiteral("Arquivo incompleto"));
    ConnectionRoads roads(r.session, r.fake);
    roads.ok(Opt::Receber, false);
    QCOMPARE(r.fake.calls.last(), QStringLiteral("tratar Arquivo incompleto"));
    // The source matches failureLogged, so no second row is written here.
    QVERIFY(r.controls().isEmpty());
    // The file stays in REC/ for the retry.
    QVERIFY(QFile::exists(r.session.paths.recDir() + QStringLiteral("/M10000000001.TXT")));
    // A failure of the library is logged here.
    r.fake.failRecebe =
        Error::user(QStringLiteral("Fatura - Receber"), QStringLiteral("Sem conexão"));
    // failRecebe still throws, now with a source failureLogged does not accept: one reception row
    // (type 1) with status 2 and the error text.
    roads.ok(Opt::Receber, false);
    QCOMPARE(r.controls(), QStringList{QStringLiteral("1 1 2 Sem conexão")});
}

void TestConnectionRoads::prevalidationMessages_data() {
    QTest::addColumn<bool>("pre1");
    QTest::addColumn<bool>("pre2");
    QTest::addColumn<QStringList>("messages");
    // Both modes pass: one message after each mode.
    QTest::newRow("all fine") << true << true
                              << QStringList{"Movimentação OK", "Todos os dados estão OK"};
    QTest::newRow("second mode finds problems")
        << true << false << QStringList{"Movimentação OK", "Há problemas na base de dados"};
    // A refusal in mode 1 shows nothing and pre2's answer does not matter.
    QTest::newRow("first mode refuses") << false << true << QStringList{};
}

void TestConnectionRoads::prevalidationMessages() {
    QFETCH(bool, pre1);
    QFETCH(bool, pre2);
    QFETCH(QStringList, messages);
    Road r;
    r.fake.pre1 = pre1;
    r.fake.pre2 = pre2;
    ConnectionRoads roads(r.session, r.fake);
    roads.ok(Opt::PreValidacao, false);
    QCOMPARE(r.ui.texts(), messages);
    // Prevalidation never generates a movement file, whatever the answers.
    QVERIFY(!r.fake.calls.contains(QStringLiteral("gerar")));
}

void TestConnectionRoads::transferFoundEndsWithTheNotice() {
    Road r;
    r.fake.onServer = {QStringLiteral("P10000000001.txt")};
    // In the expected notice the first value is the new code and the last is the start date. The
    // all-zero code of the list does not appear in the text.
    r.fake.transfer = {QStringLiteral("55555555555"),
                       QStringLiteral("NOVA ESTIPULANTE S.A."),
                       QStringLiteral("S"),
                       {QStringLiteral("20000000002"), QStringLiteral("30000000003"),
                        QStringLiteral("00000000000")},
                       QStringLiteral("01/01/2027")};
    ConnectionRoads roads(r.session, r.fake);
    // The transfer is found during the send's transfer check, so nothing is generated. The P file
    // is received in mode Transferencia as the last call.
    roads.ok(Opt::Enviar, false);
    QVERIFY(!r.fake.calls.contains(QStringLiteral("gerar")));
    QCOMPARE(r.fake.calls.last(), QStringLiteral("recebe P10000000001.TXT 0 P"));
    QCOMPARE(r.ui.texts(),
             (QStringList{
                 QStringLiteral("Conforme acordado, o(s) subgrupo(s) \r\n10000000001,\r\n"
                                "20000000002,\r\n30000000003,\r\n"
                                "estipulado(s) pelo Trevalinos S/A foi(foram) transferido(s) \r\n"
                                "para uma nova apólice, cujo Estipulante é a \r\n"
                                "NOVA ESTIPULANTE S.A..\r\n"
                                "Os subgrupos transferidos estarão disponíveis apenas para "
                                "consulta.\r\n"
                                "A partir da vigência 01/01/2027 seu novo código \r\n"
                                "para recepção de fatura e envio de movimentações no Quorvel  "
                                "\r\n é 55555555555!"),
                 QStringLiteral("Sua movimentação ainda não foi enviada.\r\nEntre no grupo "
                                "55555555555 para enviar as movimentações!"),
                 QStringLiteral("O Quorvel será finalizado!")}));
    QVERIFY(r.ui.ended);
    // The P file is removed from REC even though the program ends.
    QVERIFY(!QFile::exists(r.session.paths.recDir() + QStringLiteral("/P10000000001.TXT")));
}

void TestConnectionRoads::initialLoadLoadsEveryCode() {
    test::Installation inst;
    FakeServices fake;
    fake.recDir = inst.session.paths.recDir();
    // The initial load fetches C<code>.txt for each code of the released list.
    fake.onServer = {QStringLiteral("C10000000001.txt"), QStringLiteral("C20000000002.txt")};
    QFile list(inst.session.paths.liberado());
    QVERIFY(list.open(QIODevice::WriteOnly));
    // Codes separated by CRLF, in the order they are fetched.
    list.write("10000000001\r\n20000000002\r\n");
    list.close();
    inst.session.CodSubgrupo = kNewSubgroups;
    ConnectionRoads roads(inst.session, fake);
    QCOMPARE(roads.noticeForMarker(),
             QStringLiteral("Conecte-se a Internet e tecle OK para a recepção de novos subgrupos"));
    roads.ok(Opt::None, true);
    // Neither backup nor libera runs; every file is received with the initial flag 1 and mode
    // Antigo.
    QCOMPARE(fake.calls,
             (QStringList{"fatura C10000000001.txt", "receber", "recebe C10000000001.TXT 1 E",
                          "fatura C20000000002.txt", "receber", "recebe C20000000002.TXT 1 E"}));
    QCOMPARE(inst.ui.texts(),
             (QStringList{QStringLiteral("Atualização Efetuada com Sucesso"),
                          QStringLiteral("Atualização Efetuada com Sucesso"),
                          QStringLiteral("Processamento OK. O QUORVEL será finalizado")}));
    // The released list is deleted only after every code was received.
    QVERIFY(!list.exists());
    QVERIFY(inst.ui.ended);
}

void TestConnectionRoads::initialLoadMissingOnServerKeepsTheList() {
    test::Installation inst;
    FakeServices fake;
    fake.recDir = inst.session.paths.recDir();
    QFile list(inst.session.paths.liberado());
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write("10000000001\r\n");
    list.close();
    inst.session.CodSubgrupo = kNewSubgroups;
    ConnectionRoads roads(inst.session, fake);
    // onServer is empty, so the first fetch fails and the run ends.
    roads.ok(Opt::None, true);
    QCOMPARE(inst.ui.texts(),
             QStringList{QStringLiteral("ATENÇÃO : Carga inicial não foi recebida! O QUORVEL será "
                                        "finalizado. Tente novamente!")});
    QCOMPARE(inst.ui.shown.front().icon, Icon::None);
    // The list is kept so the next run can try again.
    QVERIFY(list.exists());
    QVERIFY(inst.ui.ended);
}

void TestConnectionRoads::lockedState_data() {
    QTest::addColumn<bool>("updates");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("updates waiting") << true << QStringList{"existe", "travar"};
    QTest::newRow("nothing pending") << false << QStringList{"existe"};
}

void TestConnectionRoads::lockedState() {
    QFETCH(bool, updates);
    QFETCH(QStringList, calls);
    test::Installation inst;
    FakeServices fake;
    fake.updates = updates;
    // For the locked state the notice asks for a connection to apply updates.
    inst.session.CodSubgrupo = kLocked;
    ConnectionRoads roads(inst.session, fake);
    QCOMPARE(roads.noticeForMarker(),
             QStringLiteral("Conecte-se a Internet e tecle OK para efetivar atualizações"));
    roads.ok(Opt::None, false);
    // travar follows only when updates are waiting; the program ends in both rows.
    QCOMPARE(fake.calls, calls);
    QVERIFY(inst.ui.ended);
}

void TestConnectionRoads::restartAcceptedStopsTheRoad_data() {
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("migrated");
    QTest::addColumn<bool>("leftInRec");
    QTest::addColumn<QStringList>("calls");
    // "movimento x" stands for any generated name; the test rewrites the log before comparing.
    QTest::newRow("send") << int(Opt::Enviar) << "S" << false
                          << QStringList{"backup", "pre1", "gerar", "movimento x", "enviar"};
    QTest::newRow("send of the old system (transfer check)")
        << int(Opt::Enviar) << "N" << false
        << QStringList{"backup", "pre1", "fatura P10000000001.txt", "receber"};
    QTest::newRow("reception") << int(Opt::Receber) << "S" << false
                               << QStringList{"backup", "fatura M10000000001.txt", "receber"};
    // Even with a file in REC, nothing is received once the program has been ended.
    QTest::newRow("reception with a file left in REC")
        << int(Opt::Receber) << "S" << true
        << QStringList{"backup", "fatura M10000000001.txt", "receber"};
}

void TestConnectionRoads::restartAcceptedStopsTheRoad() {
    QFETCH(int, option);
    QFETCH(QString, migrated);
    QFETCH(bool, leftInRec);
    QFETCH(QStringList, calls);
    Road r(kA, {{QStringLiteral("SBG_MIGR_NTV"), migrated}});
    // faturaReceber and movimentoEnviar end the program through this ui.
    r.fake.restartAcceptedBy = &r.ui;
    if (leftInRec) {
        QFile left(r.session.paths.recDir() + QStringLiteral("/M10000000001.TXT"));
        // The file is created and closed when left leaves the block.
        QVERIFY(left.open(QIODevice::WriteOnly));
    }
    ConnectionRoads roads(r.session, r.fake);
    roads.ok(Opt(option), false);
    QStringList seen = r.fake.calls;
    // The generated movement name is normalized so the rows need not spell it out.
    seen.replaceInStrings(QRegularExpression(QStringLiteral("^movimento .*")),
                          QStringLiteral("movimento x"));
    // Nothing after the answer: no message, no reception, no lock, no log.
    QCOMPARE(seen, calls);
    QVERIFY(r.ui.shown.empty());
    QVERIFY(r.ui.ended);
    // No lock and no log row after the answer, even on the send path.
    QCOMPARE(r.bloq(), 0);
    QCOMPARE(r.controls(), QStringList());
}

// Runs the slots without a GUI application object.
QTEST_GUILESS_MAIN(TestConnectionRoads)
#include "tst_connectionroads.moc"
