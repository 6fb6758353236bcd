/*
 * Drives RECEPCAO::Recebe with files written by the insurer simulator, covering the initial load,
 * invoice reconciliation, injected faults with rollback and retry, a missing file, and subgroup
 * transfers. Each test builds a fresh test::Installation, writes a received file through arquivo,
 * calls Recebe, then checks the database with SQL counts, whole-table snapshots and the CONTROLES
 * log. Most tests first run carregar, so later receptions meet an existing kCode subgroup with six
 * lives. Failure cases compare snapshots taken before and after to show the reception left no
 * partial writes.
 */
#include <QtTest>

#include "common/Error.h"
#include "database/Database.h"
#include "exchange/Recepcao.h"
#include "exchange/Reconciliation.h"
#include "insurer/ReceivedFileWriter.h"
#include "session/SharedOps.h"
#include "support/TestSupport.h"

using namespace quorvel;
using namespace quorvel::exchange;

// Each private slot is one QtTest case; the _data slot feeds rows to the fault-injection case of
// the same name.
class TestRecepcao : public QObject {
    Q_OBJECT
private slots:
    void initialLoadCreatesTheSubgroupWithItsLives();
    void invoiceAfterTheInitialLoadReconcilesToOk();
    void invoiceLogsDifferencesAndLeftovers();
    void parametersOnlyKeepTheMovement();
    void failureHalfwayChangesNothingAndRetrySucceeds_data();
    void failureHalfwayChangesNothingAndRetrySucceeds();
    void missingFileIsReported();
    void transferFileOfAnotherSubgroupChangesNothing();
    void transferOfTheMainGroupCarriesTheMovement();
};

namespace {

// kCode is the subgroup the session selects, kOther a subgroup it does not select, kNew the code a
// transfer moves to.
const QString kCode = QStringLiteral("12345678901");
const QString kOther = QStringLiteral("98765432109");
const QString kNew = QStringLiteral("55555555555");
// arquivo stamps this date onto every request, which is why the initial-load test can match
// MOV_DTMOV = '2026-12-12'.
const QDate kToday(2026, 12, 12);

// A written received file: where it lies and the records the simulator generated for it.
struct Arquivo {
    QString path;
    std::vector<insurer::SimRecord> records;
};

// Builds the records, lays them out in the request's variant (short lines if the faults ask),
// encodes them, optionally with a truncated tail, and writes the file. The name is kind + code +
// ".TXT", so an invoice of kCode becomes "<dir>/M12345678901.TXT"; the same kind and code always
// reuse, and overwrite, the same path.
Arquivo arquivo(const QString& dir, insurer::FileRequest req, const insurer::Faults& f = {}) {
    req.today = kToday;
    Arquivo a;
    a.path = dir + QLatin1Char('/') + QString(req.kind) + req.code + QStringLiteral(".TXT");
    a.records = insurer::buildRecords(req, f);
    insurer::writeReceivedFile(
        a.path, insurer::encodeFile(insurer::layOut(a.records, req.variant, f.shortLines),
                                    f.truncatedTail));
    return a;
}

// Fixes seed 7 and invoice 321 for every test; lives defaults to six, the figure the counts of 6
// below depend on.
insurer::FileRequest pedido(QChar kind, exchange::Variant variant, int lives = 6) {
    insurer::FileRequest req;
    req.kind = kind;
    req.variant = variant;
    req.code = kCode;
    req.seed = 7;
    req.lives = lives;
    req.invoice = 321;
    return req;
}

// Every row of TABLE, as text, in a stable order.
QStringList snapshot(Database& db, const QString& table) {
    QStringList out;
    ResultSet r =
        db.query(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY 1"));
    const QSqlRecord rec = r.record();
    while (r.next()) {
        QStringList cols;
        for (int i = 0; i < rec.count(); ++i)
            cols << r.value(rec.fieldName(i)).toString();
        out << cols.join(QLatin1Char('|'));
    }
    out.sort();
    return out;
}

// Snapshots the six tables a reception may touch, in a fixed order; CONTROLES is left out so the
// log can be checked on its own.
QList<QStringList> tables(Database& db) {
    QList<QStringList> out;
    for (const char* t : {"PARAMETRO", "MOVIMENTO", "VIDAS", "FATURA", "LAYOUT", "BOLETO"})
        out << snapshot(db, QLatin1String(t));
    return out;
}

// Each log row as "status|observation" in insertion order, e.g. "1|OK" for a clean reception.
QStringList logTexts(Database& db) {
    QStringList out;
    ResultSet r =
        db.query(QStringLiteral("SELECT LOG_STATUS, LOG_OBS FROM CONTROLES ORDER BY rowid"));
    while (r.next())
        out << QString::number(r.integer(QStringLiteral("LOG_STATUS"))) + QLatin1Char('|') +
                   r.text(QStringLiteral("LOG_OBS"));
    return out;
}

// Number of movement rows held under one subgroup code.
qint64 movimentos(Database& db, const QString& code) {
    return db.count(QStringLiteral("SELECT count(*) FROM MOVIMENTO WHERE MOV_CODSBG = ?"), {code});
}

// The installation after the initial load of kCode (short layout).
void carregar(test::Installation& t, RECEPCAO& rec) {
    t.session.CodSubgrupo = kCode;
    // Mode 'E' with the second argument true is the initial load; if the QVERIFY fails only this
    // helper returns, so callers continue on a half-built installation.
    rec.modo = QLatin1Char('E');
    const Arquivo c = arquivo(t.root(), pedido(QLatin1Char('C'), Variant::Short));
    QVERIFY(rec.Recebe(c.path, true));
}

}  // namespace

void TestRecepcao::initialLoadCreatesTheSubgroupWithItsLives() {
    test::Installation t;
    RECEPCAO rec(t.session);
    carregar(t, rec);
    QVERIFY(t.db.exists(QStringLiteral("SELECT 1 FROM PARAMETRO WHERE SBG_CODSBG = ? AND "
                                       "SBG_BLOQ = 0"),
                        {kCode}));
    // Six lives, matching pedido's default.
    QCOMPARE(movimentos(t.db, kCode), 6);
    QCOMPARE(t.db.count(QStringLiteral("SELECT count(*) FROM MOVIMENTO WHERE MOV_TPMOV = 0 AND "
                                       "MOV_FLAG_PROPOSTA = 'S' AND MOV_DTMOV = '2026-12-12'")),
             6);
    // Every fifth life is a spouse: one in six.
    QCOMPARE(t.db.count(QStringLiteral("SELECT count(*) FROM MOVIMENTO WHERE MOV_TIPO = 2")), 1);
    // The initial load writes the movement but leaves VIDAS empty.
    QCOMPARE(snapshot(t.db, QStringLiteral("VIDAS")), QStringList());
    QCOMPARE(logTexts(t.db), QStringList{QStringLiteral("1|OK")});
}

void TestRecepcao::invoiceAfterTheInitialLoadReconcilesToOk() {
    test::Installation t;
    RECEPCAO rec(t.session);
    carregar(t, rec);
    // Clears the initial load's log row so only the invoice reception's entries are compared.
    t.db.exec(QStringLiteral("DELETE FROM CONTROLES"));
    // The same object, the same invoice number: the state of the first
    // reception must not leak into the second (its line keys repeat).
    const Arquivo m = arquivo(t.root(), pedido(QLatin1Char('M'), Variant::Short));
    QVERIFY(rec.Recebe(m.path, false));
    QCOMPARE(logTexts(t.db), QStringList{QStringLiteral("1|OK")});
    QCOMPARE(t.db.count(QStringLiteral("SELECT count(*) FROM VIDAS")), 6);
    QCOMPARE(t.db.count(QStringLiteral("SELECT count(*) FROM FATURA")), 1);
    QCOMPARE(movimentos(t.db, kCode), 6);
    // The in-memory lives collection must be empty once the reception ends.
    QCOMPARE(rec.colecoes().vidas.Count(), 0);
}

void TestRecepcao::invoiceLogsDifferencesAndLeftovers() {
    test::Installation t;
    RECEPCAO rec(t.session);
    carregar(t, rec);
    t.db.exec(QStringLiteral("DELETE FROM CONTROLES"));
    // The client renamed one life and keyed one the insurer never billed.
    const qint64 ident = t.db.scalar(QStringLiteral("SELECT min(MOV_IDENT) FROM MOVIMENTO WHERE "
                                                    "MOV_TIPO = 1"))
                             .toLongLong();
    const QString billed =
        t.db.scalar(QStringLiteral("SELECT MOV_NOME FROM MOVIMENTO WHERE MOV_IDENT = ?"), {ident})
            .toString();
    t.db.exec(QStringLiteral("UPDATE MOVIMENTO SET MOV_NOME = 'OUTRO NOME', MOV_TPMOV = 2 WHERE "
                             "MOV_IDENT = ?"),
              {ident});
    t.db.exec(QStringLiteral("INSERT INTO MOVIMENTO (MOV_CODSBG, MOV_IDENT, MOV_TIPO, MOV_NOME, "
                             "MOV_TPMOV) VALUES (?, 42, 1, 'NOVA VIDA', 1)"),
              {kCode});
    const Arquivo m = arquivo(t.root(), pedido(QLatin1Char('M'), Variant::Short));
    QVERIFY(rec.Recebe(m.path, false));
    // Both discrepancies are logged with status 3: the name difference shows sent and received
    // names, the extra life is reported as registered in excess.
    QCOMPARE(logTexts(t.db),
             QStringList({QStringLiteral("3|%1 1 NOME DIFERENTE > ENVIADO=OUTRO NOME RECEBIDO=%2")
                              .arg(ident)
                              .arg(billed),
                          QStringLiteral("3|42 1 REGISTRADO A MAIS NO MOVIMENTO")}));
    // The movement is the billed base again.
    QCOMPARE(movimentos(t.db, kCode), 6);
    // The movement is rebuilt from the file: identity 42 is gone, every row is back at MOV_TPMOV
    // 0, and the renamed life has its billed name.
    QCOMPARE(t.db.count(QStringLiteral("SELECT count(*) FROM MOVIMENTO WHERE MOV_TPMOV <> 0")), 0);
    QCOMPARE(
        t.db.scalar(QStringLiteral("SELECT MOV_NOME FROM MOVIMENTO WHERE MOV_IDENT = ?"), {ident})
            .toString(),
        billed);
}

void TestRecepcao::parametersOnlyKeepTheMovement() {
    test::Installation t;
    RECEPCAO rec(t.session);
    carregar(t, rec);
    t.db.exec(QStringLiteral("UPDATE MOVIMENTO SET MOV_TPMOV = 1"));
    insurer::Faults f;
    // Dropping record types 3 to 9 leaves only types 0 to 2; the six pending MOV_TPMOV 1 rows must
    // survive untouched.
    f.missingTypes = QStringList{"3", "4", "5", "6", "7", "8", "9"};
    const Arquivo m = arquivo(t.root(), pedido(QLatin1Char('M'), Variant::Short), f);
    QVERIFY(rec.Recebe(m.path, false));
    QCOMPARE(t.db.count(QStringLiteral("SELECT count(*) FROM MOVIMENTO WHERE MOV_TPMOV = 1")), 6);
}

// Each row pairs a fault keyword with the text expected in the error and the log; an empty message
// means the file is fine and only the final reception runs.
void TestRecepcao::failureHalfwayChangesNothingAndRetrySucceeds_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("truncated") << "truncate"
                               << "Erro de Integridade no Arquivo Recebido";
    QTest::newRow("no type 8") << "drop8"
                               << "Erro de Integridade no Arquivo Recebido";
    QTest::newRow("lives only") << "livesonly"
                                << "Erro de Integridade no Arquivo Recebido";
    QTest::newRow("other subgroup") << "other"
                                    << "Arquivo recebido não pertence a subgrupo selecionado";
    // "trigger:" rows make SQLite abort inserts into the named table rather than corrupting the
    // file.
    QTest::newRow("invoice writer fails") << "trigger:FATURA"
                                          << "forced failure";
    QTest::newRow("rebuild fails") << "trigger:MOVIMENTO"
                                   << "forced failure";
    QTest::newRow("apostrophes") << "apostrophe"
                                 << "";
}

void TestRecepcao::failureHalfwayChangesNothingAndRetrySucceeds() {
    QFETCH(QString, fault);
    QFETCH(QString, message);
    test::Installation t;
    RECEPCAO rec(t.session);
    carregar(t, rec);
    // A pending inclusion the client keyed, and a layout of the last invoice.
    t.db.exec(QStringLiteral("UPDATE MOVIMENTO SET MOV_TPMOV = 1 WHERE MOV_TIPO = 2"));
    t.db.exec(QStringLiteral("UPDATE PARAMETRO SET SBG_BLOQ = 1"));
    t.db.exec(QStringLiteral("DELETE FROM CONTROLES"));
    const QList<QStringList> before = tables(t.db);

    insurer::FileRequest req = pedido(QLatin1Char('M'), Variant::Short);
    insurer::Faults f;
    if (fault == QLatin1String("truncate"))
        f.truncatedTail = true;
    if (fault == QLatin1String("drop8"))
        f.missingTypes = QStringList{"8"};
    if (fault == QLatin1String("livesonly"))
        f.missingTypes = QStringList{"0", "1", "2", "3", "4", "6", "7", "8", "9"};
    if (fault == QLatin1String("other"))
        f.otherSubgroup = kOther;
    if (fault == QLatin1String("apostrophe"))
        f.apostrophe = true;
    if (fault.startsWith(QLatin1String("trigger:"))) {
        // fault.mid(8) strips "trigger:". On FATURA the trigger fires on the first insert; on
        // MOVIMENTO the '%1' = 'FATURA' test is false, so it fires only once FATURA has a row,
        // failing the rebuild after the invoice was written.
        t.db.exec(QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON %1 WHEN (SELECT "
                                 "count(*) FROM FATURA) > 0 OR '%1' = 'FATURA' BEGIN SELECT "
                                 "RAISE(ABORT, 'forced failure'); END")
                      .arg(fault.mid(8)));
    }
    if (!message.isEmpty()) {
        const Arquivo bad = arquivo(t.root(), req, f);
        try {
            rec.Recebe(bad.path, false);
            // Reached only if Recebe returned without throwing.
            QFAIL("the reception should have failed");
        } catch (const Error& e) {
            QCOMPARE(e.source(), kRecebeSource);
            QVERIFY2(e.description().contains(message), qPrintable(e.description()));
        }
        // Every table equals its earlier snapshot, yet the log holds one status 2 row with the
        // message, so the log entry outlives the rolled-back changes.
        QCOMPARE(tables(t.db), before);
        QCOMPARE(logTexts(t.db), QStringList{QStringLiteral("2|") + message});
        // The rejected file stays in place so it can be received again.
        QVERIFY(QFileInfo::exists(bad.path));  // kept for the retry
        // The progress display must be closed even when Recebe throws.
        QVERIFY(!t.ui.progressOpen);
        t.db.exec(QStringLiteral("DROP TRIGGER IF EXISTS falha"));
        t.db.exec(QStringLiteral("DELETE FROM CONTROLES"));
        // Removing the trigger, clearing the log and resetting the faults makes the next file a
        // clean copy of the same request.
        f = insurer::Faults{};
    }
    // The retry (or a file that is fine after all) goes through.
    const Arquivo good = arquivo(t.root(), req, f);
    QVERIFY(rec.Recebe(good.path, false));
    QCOMPARE(t.db.count(QStringLiteral("SELECT count(*) FROM FATURA")), 1);
    QCOMPARE(t.db.count(QStringLiteral("SELECT count(*) FROM VIDAS")), 6);
    QCOMPARE(movimentos(t.db, kCode), 6);
    // A successful reception clears the block set during setup.
    QCOMPARE(t.db.scalar(QStringLiteral("SELECT SBG_BLOQ FROM PARAMETRO")).toInt(), 0);
}

void TestRecepcao::missingFileIsReported() {
    test::Installation t;
    t.session.CodSubgrupo = kCode;
    RECEPCAO rec(t.session);
    // No file was written, so Recebe must throw with exactly this description.
    try {
        rec.Recebe(t.root() + QStringLiteral("/REC/M12345678901.TXT"), false);
        QFAIL("no file, no reception");
    } catch (const Error& e) {
        QCOMPARE(e.description(), QStringLiteral("Arquivo recebido não encontrado"));
    }
}

void TestRecepcao::transferFileOfAnotherSubgroupChangesNothing() {
    test::Installation t;
    test::insertSubgroup(t.db, kCode, QStringLiteral("SELECIONADO"));
    test::insertSubgroup(t.db, kOther, QStringLiteral("OUTRO"));
    test::insertRow(t.db, QStringLiteral("MOVIMENTO"),
                    {{"MOV_CODSBG", kOther}, {"MOV_IDENT", 1}, {"MOV_TIPO", 1}, {"MOV_TPMOV", 1}});
    const QList<QStringList> before = tables(t.db);
    t.session.CodSubgrupo = kCode;
    RECEPCAO rec(t.session);
    // Mode 'P' with enviar set is the transfer path used by both transfer tests.
    rec.modo = QLatin1Char('P');
    rec.enviar = true;
    insurer::FileRequest req = pedido(QLatin1Char('P'), Variant::Long);
    // The file names kOther while the session selects kCode, so Recebe must throw and leave every
    // table, including kOther's movement row, as it was.
    req.code = kOther;
    req.newCode = kNew;
    const Arquivo p = arquivo(t.root(), req);
    QVERIFY_THROWS_EXCEPTION(Error, rec.Recebe(p.path, false));
    QCOMPARE(tables(t.db), before);
}

void TestRecepcao::transferOfTheMainGroupCarriesTheMovement() {
    test::Installation t;
    // The subgroup starts blocked so the test can see the transfer unblock it.
    test::insertSubgroup(t.db, kCode, QStringLiteral("SELECIONADO"), {{"SBG_BLOQ", 1}});
    // A pending inclusion of the old subgroup.
    test::insertRow(t.db, QStringLiteral("MOVIMENTO"),
                    {{"MOV_CODSBG", kCode},
                     {"MOV_IDENT", 77},
                     {"MOV_TIPO", 1},
                     {"MOV_NOME", "INCLUIDA"},
                     {"MOV_CPF", 77},
                     {"MOV_TPMOV", 1}});
    t.session.CodSubgrupo = kCode;
    RECEPCAO rec(t.session);
    rec.modo = QLatin1Char('P');
    rec.enviar = true;
    insurer::FileRequest req = pedido(QLatin1Char('P'), Variant::Long);
    req.newCode = kNew;
    const Arquivo p = arquivo(t.root(), req);
    QVERIFY(rec.Recebe(p.path, false));
    // The transfer file marks kCode as the main group and carries kNew as its new code.
    QCOMPARE(rec.grupoPrincipal, QStringLiteral("S"));
    QCOMPARE(rec.novoCodigo, kNew);
    // The old subgroup row gets migration flag 'X', the new code and SBG_BLOQ 0, so the
    // concatenation reads "X55555555555" followed by "0".
    QCOMPARE(t.db.scalar(QStringLiteral("SELECT SBG_MIGR_NTV || SBG_COD_NTV_TREV || SBG_BLOQ "
                                        "FROM PARAMETRO WHERE SBG_CODSBG = ?"),
                         {kCode})
                 .toString(),
             QStringLiteral("X") + kNew + QStringLiteral("0"));
    QVERIFY(t.db.exists(QStringLiteral("SELECT 1 FROM PARAMETRO WHERE SBG_CODSBG = ?"), {kNew}));
    // The file's six lives plus the carried inclusion, under the new code.
    QCOMPARE(movimentos(t.db, kNew), 7);
    QVERIFY(t.db.exists(QStringLiteral("SELECT 1 FROM MOVIMENTO WHERE MOV_CODSBG = ? AND "
                                       "MOV_IDENT = 77 AND MOV_TPMOV = 1"),
                        {kNew}));
    QCOMPARE(snapshot(t.db, QStringLiteral("VIDAS")), QStringList());
    // The transfer must finish without showing anything to the user.
    QVERIFY(t.ui.shown.empty());
}

// Runs the slots under a QCoreApplication, with no GUI application.
QTEST_GUILESS_MAIN(TestRecepcao)
#include "tst_recepcao.moc"
