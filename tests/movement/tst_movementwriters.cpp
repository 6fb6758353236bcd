/*
 * Calls the movement writers TABELA_MOVIM_INCL and TABELA_MOVIM_ALTER directly against a test
 * installation and reads rows back with lerMovimento. Each case starts from sampleLife and changes
 * only what it tests: cents, storage formats, which columns an alteration writes, duplicates,
 * failures and transfers. A duplicate insertion returns false and shows one warning through
 * inst.ui. The other failures shown here raise an Error with source "ATUALIZACAO - MOVIM" and show
 * nothing.
 */
#include <QtTest>

#include "database/Database.h"
#include "movement/MovementWriters.h"
#include "support/TestSupport.h"

using namespace quorvel;

// valueKeepsItsCents runs once for each row that its _data slot adds.
class TestMovementWriters : public QObject {
    Q_OBJECT
private slots:
    void insertRoundTripsEveryColumn();
    void valueKeepsItsCents_data();
    void valueKeepsItsCents();
    void datesAreStoredAsIsoAndIssueDateAsText();
    void alterChangesItsColumnsOnly();
    void alterOfAMissingRowSaysSo();
    void duplicateIsReportedAndSkipped();
    void duplicateInsideATransactionKeepsTheOthers();
    void spouseWithTheTitularsIdentificationIsNoDuplicate();
    void otherConstraintFailureIsRaisedNotReported();
    void closedDatabaseIsRaised();
    void policyTransferWritesUnderTheNewCode();
    void malformedCodeIsRefused();
};

namespace {

const QString kCode = QStringLiteral("12345678901");
// Destination code for the transfer cases; a row written under it must not appear under kCode.
const QString kNewCode = QStringLiteral("55555555555");

// Every column gets a non-default value, so a round trip exposes any column that is dropped or
// converted. The name carries accents and an apostrophe, and money is built from whole cents.
MovimentoValores sampleLife() {
    MovimentoValores v;
    v.MOV_IDENT = 12345678909;
    v.MOV_TIPO = 1;
    v.MOV_NOME = QStringLiteral("JOÃO D'ÁVILA");
    v.MOV_DTNASC = QDate(1980, 5, 10);
    v.MOV_SEXO = 1;
    v.MOV_ESTCIVIL = 2;
    v.MOV_TPMOV = 1;
    v.MOV_DTMOV = QDate(2026, 12, 12);
    v.MOV_VALOR = Money::fromCents(435);
    v.MOV_CPF = 12345678909;
    v.MOV_PIS = 12345678;
    v.MOV_MATRICULA = 4711;
    v.MOV_DOCTO_NUM = QStringLiteral("7123456     X");
    v.MOV_DOCTO_ORGAO = QStringLiteral("SSP");
    v.MOV_DOCTO_UF = QStringLiteral("SP");
    v.MOV_DOCTO_EMISS = QStringLiteral("01/01/2000");
    v.MOV_CERTIFIC = QStringLiteral("0");
    v.MOV_FLAG_PROPOSTA = QStringLiteral("N");
    v.MOV_IDTITCONJ = 0;
    v.MOV_CAPITAL_ANT = 150000;
    v.MOV_PREMIO_ANT = Money::fromCents(1234);
    v.MOV_FLGIMPORT = QStringLiteral("S");
    v.MOV_FLGDUPL = QStringLiteral("N");
    v.MOV_ADMISSAO = QDate(2010, 3, 1);
    v.MOV_CERTIFIC_TIT = 77;
    return v;
}

// Fetches every column named by colunas() from both sides by its Latin-1 name. On a mismatch it
// reports the column's name.
void compareAll(const MovimentoValores& a, const MovimentoValores& b) {
    for (const QString& c : MovimentoValores::colunas()) {
        const QByteArray name = c.toLatin1();
        QVERIFY2(a.valor(name.constData()) == b.valor(name.constData()), name.constData());
    }
}

// The plain destination: kCode in Novo mode, with no new code.
DestinoMovimento selected() {
    return DestinoMovimento{kCode, ModoRecepcao::Novo, QString()};
}

// Counts every row in MOVIMENTO, whatever its code.
qint64 rows(Database& db) {
    return db.count(QStringLiteral("SELECT count(*) FROM MOVIMENTO"));
}

}  // namespace

void TestMovementWriters::insertRoundTripsEveryColumn() {
    test::Installation inst;
    const MovimentoValores v = sampleLife();
    QVERIFY(TABELA_MOVIM_INCL(inst.db, inst.ui, selected(), v));
    // A successful insertion shows no message.
    QVERIFY(inst.ui.shown.empty());
    const auto back = lerMovimento(inst.db, kCode, v.MOV_IDENT, 1);
    QVERIFY(back.has_value());
    compareAll(*back, v);
    QCOMPARE(back->MOV_NOME, QStringLiteral("JOÃO D'ÁVILA"));
    QCOMPARE(back->MOV_VALOR, Money::fromCents(435));
    QCOMPARE(back->MOV_PREMIO_ANT, Money::fromCents(1234));
}

void TestMovementWriters::valueKeepsItsCents_data() {
    QTest::addColumn<qint64>("cents");
    // Salary, premium, capital in whole units and premium with IOF all
    // travel as one money type.
    QTest::newRow("4,35") << qint64(435);
    QTest::newRow("0,01") << qint64(1);
    QTest::newRow("0,29") << qint64(29);
    QTest::newRow("1,15") << qint64(115);
    QTest::newRow("1234,56 salary") << qint64(123456);
    QTest::newRow("50000 capital") << qint64(5000000);
    // 9999999999 cents, the largest case, must come back unchanged.
    QTest::newRow("99999999,99") << qint64(9999999999);
}

void TestMovementWriters::valueKeepsItsCents() {
    QFETCH(qint64, cents);
    test::Installation inst;
    MovimentoValores v = sampleLife();
    v.MOV_VALOR = Money::fromCents(cents);
    v.MOV_PREMIO_ANT = Money::fromCents(cents);
    QVERIFY(TABELA_MOVIM_INCL(inst.db, inst.ui, selected(), v));
    QCOMPARE(lerMovimento(inst.db, kCode, v.MOV_IDENT, 1)->MOV_VALOR.cents(), cents);

    // The alteration moves MOV_VALOR by one cent. MOV_PREMIO_ANT, which an alteration does not
    // write, must keep the inserted cents even though it is set on v.
    v.MOV_VALOR = Money::fromCents(cents + 1);
    QVERIFY(TABELA_MOVIM_ALTER(inst.db, selected(), v));
    const auto back = lerMovimento(inst.db, kCode, v.MOV_IDENT, 1);
    QCOMPARE(back->MOV_VALOR.cents(), cents + 1);
    QCOMPARE(back->MOV_PREMIO_ANT.cents(), cents);
}

void TestMovementWriters::datesAreStoredAsIsoAndIssueDateAsText() {
    test::Installation inst;
    MovimentoValores v = sampleLife();
    // An invalid QDate for admission must be stored as NULL.
    v.MOV_ADMISSAO = QDate();
    QVERIFY(TABELA_MOVIM_INCL(inst.db, inst.ui, selected(), v));
    ResultSet r =
        inst.db.query(QStringLiteral("SELECT MOV_DTNASC, MOV_DTMOV, MOV_DOCTO_EMISS, "
                                     "MOV_ADMISSAO, typeof(MOV_VALOR) AS t FROM "
                                     "MOVIMENTO"));
    QVERIFY(r.next());
    QCOMPARE(r.text(QStringLiteral("MOV_DTNASC")), QStringLiteral("1980-05-10"));
    QCOMPARE(r.text(QStringLiteral("MOV_DTMOV")), QStringLiteral("2026-12-12"));
    // The issue date keeps the text it was given, while the other dates are stored in ISO form.
    QCOMPARE(r.text(QStringLiteral("MOV_DOCTO_EMISS")), QStringLiteral("01/01/2000"));
    QVERIFY(r.isNull(QStringLiteral("MOV_ADMISSAO")));
    // SQLite's typeof reports the value as a floating-point number, not text.
    QCOMPARE(r.text(QStringLiteral("t")), QStringLiteral("real"));
}

void TestMovementWriters::alterChangesItsColumnsOnly() {
    test::Installation inst;
    const MovimentoValores before = sampleLife();
    QVERIFY(TABELA_MOVIM_INCL(inst.db, inst.ui, selected(), before));

    MovimentoValores after = before;
    after.MOV_NOME = QStringLiteral("JOANA D'ARC");
    after.MOV_DTNASC = QDate(1981, 6, 11);
    after.MOV_SEXO = 2;
    after.MOV_ESTCIVIL = 5;
    after.MOV_TPMOV = 2;
    after.MOV_DTMOV = QDate(2026, 12, 13);
    after.MOV_VALOR = Money::fromCents(57);
    after.MOV_CPF = 52998224725;
    after.MOV_PIS = 87654321;
    after.MOV_MATRICULA = 815;
    after.MOV_DOCTO_NUM = QStringLiteral("8123456      ");
    after.MOV_DOCTO_ORGAO = QStringLiteral("DETRAN");
    after.MOV_DOCTO_UF = QStringLiteral("RJ");
    after.MOV_DOCTO_EMISS = QStringLiteral("00/00/0000");
    after.MOV_CERTIFIC = QStringLiteral("998877");
    after.MOV_FLAG_PROPOSTA = QStringLiteral("S");
    after.MOV_CERTIFIC_TIT = 66;
    // Not set by an alteration:
    after.MOV_IDTITCONJ = 99;
    after.MOV_CAPITAL_ANT = 1;
    after.MOV_PREMIO_ANT = Money::fromCents(1);
    after.MOV_FLGIMPORT = QString();
    after.MOV_FLGDUPL = QStringLiteral("S");
    after.MOV_ADMISSAO = QDate(2020, 1, 1);
    QVERIFY(TABELA_MOVIM_ALTER(inst.db, selected(), after));

    // Expected values are after's values, except for the six columns an alteration leaves alone,
    // which keep before's values.
    MovimentoValores expected = after;
    expected.MOV_IDTITCONJ = before.MOV_IDTITCONJ;
    expected.MOV_CAPITAL_ANT = before.MOV_CAPITAL_ANT;
    expected.MOV_PREMIO_ANT = before.MOV_PREMIO_ANT;
    expected.MOV_FLGIMPORT = before.MOV_FLGIMPORT;
    expected.MOV_FLGDUPL = before.MOV_FLGDUPL;
    expected.MOV_ADMISSAO = before.MOV_ADMISSAO;
    compareAll(*lerMovimento(inst.db, kCode, before.MOV_IDENT, 1), expected);
}

void TestMovementWriters::alterOfAMissingRowSaysSo() {
    test::Installation inst;
    // Altering a row that does not exist returns false and inserts nothing.
    QVERIFY(!TABELA_MOVIM_ALTER(inst.db, selected(), sampleLife()));
    QCOMPARE(rows(inst.db), qint64(0));
}

void TestMovementWriters::duplicateIsReportedAndSkipped() {
    test::Installation inst;
    const MovimentoValores first = sampleLife();
    QVERIFY(TABELA_MOVIM_INCL(inst.db, inst.ui, selected(), first));

    MovimentoValores second = first;
    second.MOV_NOME = QStringLiteral("OUTRO NOME");
    second.MOV_CPF = 52998224725;
    second.MOV_VALOR = Money::fromCents(999);
    // Same code, identification and type make this a duplicate, even though name, CPF and value
    // differ.
    QVERIFY(!TABELA_MOVIM_INCL(inst.db, inst.ui, selected(), second));

    QCOMPARE(int(inst.ui.shown.size()), 1);
    // The warning names the second row's CPF and name, with CRLF breaks. The stored row stays
    // exactly the first one.
    QCOMPARE(inst.ui.shown[0].text,
             QStringLiteral("CPF 52998224725 consta em duplicidade, favor efetuar\r\n"
                            "o acerto pois o segurado OUTRO NOME\r\n"
                            "(duplicado) não será considerado no envio da movimentação!"));
    QCOMPARE(inst.ui.shown[0].icon, Icon::Warning);
    QCOMPARE(inst.ui.shown[0].title, kTitle);
    QCOMPARE(rows(inst.db), qint64(1));
    compareAll(*lerMovimento(inst.db, kCode, first.MOV_IDENT, 1), first);
}

// A duplicate inside an open transaction does not spoil it: a and b both commit, and exactly one
// warning is shown.
void TestMovementWriters::duplicateInsideATransactionKeepsTheOthers() {
    test::Installation inst;
    MovimentoValores a = sampleLife();
    MovimentoValores b = sampleLife();
    b.MOV_IDENT = 52998224725;
    {
        Transaction tx(inst.db);
        QVERIFY(TABELA_MOVIM_INCL(inst.db, inst.ui, selected(), a));
        QVERIFY(!TABELA_MOVIM_INCL(inst.db, inst.ui, selected(), a));
        QVERIFY(TABELA_MOVIM_INCL(inst.db, inst.ui, selected(), b));
        tx.commit();
    }
    QCOMPARE(rows(inst.db), qint64(2));
    QCOMPARE(int(inst.ui.shown.size()), 1);
}

// The spouse shares the titular's MOV_IDENT but has MOV_TIPO 2, so its insertion is not a
// duplicate.
void TestMovementWriters::spouseWithTheTitularsIdentificationIsNoDuplicate() {
    test::Installation inst;
    MovimentoValores titular = sampleLife();
    MovimentoValores spouse = titular;
    spouse.MOV_TIPO = 2;
    spouse.MOV_IDTITCONJ = titular.MOV_IDENT;
    QVERIFY(TABELA_MOVIM_INCL(inst.db, inst.ui, selected(), titular));
    QVERIFY(TABELA_MOVIM_INCL(inst.db, inst.ui, selected(), spouse));
    QVERIFY(inst.ui.shown.empty());
    QCOMPARE(rows(inst.db), qint64(2));
}

// A trigger that aborts every insert raises an Error carrying the trigger's message. It is not a
// unique violation, so it is raised rather than reported, and no row is written.
void TestMovementWriters::otherConstraintFailureIsRaisedNotReported() {
    test::Installation inst;
    inst.db.exec(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON MOVIMENTO "
                       "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
    try {
        TABELA_MOVIM_INCL(inst.db, inst.ui, selected(), sampleLife());
        QFAIL("no error raised");
    } catch (const Error& e) {
        QCOMPARE(e.source(), QStringLiteral("ATUALIZACAO - MOVIM"));
        QVERIFY2(e.description().contains(QStringLiteral("disk is full")),
                 qPrintable(e.description()));
        QVERIFY(!Database::isUniqueViolation(e));
    }
    QVERIFY(inst.ui.shown.empty());
    QCOMPARE(rows(inst.db), qint64(0));

    inst.db.exec(QStringLiteral("DROP TRIGGER refuse"));
    QVERIFY(TABELA_MOVIM_INCL(inst.db, inst.ui, selected(), sampleLife()));
    inst.db.exec(
        QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON MOVIMENTO "
                       "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
    // An update trigger makes the alteration throw in the same way.
    QVERIFY_THROWS_EXCEPTION(Error, TABELA_MOVIM_ALTER(inst.db, selected(), sampleLife()));
}

void TestMovementWriters::closedDatabaseIsRaised() {
    test::Installation inst;
    inst.db.close();
    // The first pass tries the insertion and the second the alteration. With the database closed,
    // each must throw kUserError from the writer's source.
    for (int alter = 0; alter < 2; ++alter) {
        try {
            if (alter)
                TABELA_MOVIM_ALTER(inst.db, selected(), sampleLife());
            else
                TABELA_MOVIM_INCL(inst.db, inst.ui, selected(), sampleLife());
            QFAIL("no error raised");
        } catch (const Error& e) {
            QCOMPARE(e.source(), QStringLiteral("ATUALIZACAO - MOVIM"));
            QCOMPARE(e.number(), kUserError);
        }
    }
    QVERIFY(inst.ui.shown.empty());
}

// A transfer writes only under kNewCode. A later alteration through the transfer updates that row
// and leaves the same life under kCode unchanged.
void TestMovementWriters::policyTransferWritesUnderTheNewCode() {
    test::Installation inst;
    const DestinoMovimento transfer{kCode, ModoRecepcao::Transferencia, kNewCode};
    MovimentoValores v = sampleLife();
    QVERIFY(TABELA_MOVIM_INCL(inst.db, inst.ui, transfer, v));
    QVERIFY(lerMovimento(inst.db, kNewCode, v.MOV_IDENT, 1).has_value());
    QVERIFY(!lerMovimento(inst.db, kCode, v.MOV_IDENT, 1).has_value());

    // The same life under the old code is left alone by a transfer's update.
    QVERIFY(TABELA_MOVIM_INCL(inst.db, inst.ui, selected(), v));
    v.MOV_NOME = QStringLiteral("TRANSFERIDO");
    QVERIFY(TABELA_MOVIM_ALTER(inst.db, transfer, v));
    QCOMPARE(lerMovimento(inst.db, kNewCode, v.MOV_IDENT, 1)->MOV_NOME,
             QStringLiteral("TRANSFERIDO"));
    QCOMPARE(lerMovimento(inst.db, kCode, v.MOV_IDENT, 1)->MOV_NOME, sampleLife().MOV_NOME);
}

void TestMovementWriters::malformedCodeIsRefused() {
    test::Installation inst;
    // A code that starts with a space is refused with an Error before anything is written.
    const DestinoMovimento bad{QStringLiteral(" 2345678901"), ModoRecepcao::Novo, QString()};
    try {
        TABELA_MOVIM_INCL(inst.db, inst.ui, bad, sampleLife());
        QFAIL("no error raised");
    } catch (const Error& e) {
        QCOMPARE(e.source(), QStringLiteral("ATUALIZACAO - MOVIM"));
    }
    // A transfer without a new code has nowhere to write.
    const DestinoMovimento noNewCode{kCode, ModoRecepcao::Transferencia, QString()};
    // rows then confirms that neither refused call wrote anything.
    QVERIFY_THROWS_EXCEPTION(Error, TABELA_MOVIM_ALTER(inst.db, noNewCode, sampleLife()));
    QCOMPARE(rows(inst.db), qint64(0));
}

QTEST_GUILESS_MAIN(TestMovementWriters)
#include "tst_movementwriters.moc"
