/*
 * Exercises reception reconciliation against a test database. Helpers insert VIDAS rows of invoice
 * 10/0 and MOVIMENTO rows with overridable fields, run conciliarMovimento through one entry point,
 * and read back the CONTROLES log as status|text strings. The tests check which differences are
 * logged and how often, and that the subgroup's movement is emptied while other subgroups' rows
 * stay. Tables cover the vidaVigente and valorDoMovimento rules. Further tests check that
 * reconstruirMovimento rebuilds one row per life from its latest position, that walking lives from
 * VIDAS matches holding them in a vector, and how a transfer carries movement to a new subgroup
 * code.
 */
#include <QtTest>

#include "database/Database.h"
#include "exchange/Reconciliation.h"
#include "movement/MovementWriters.h"
#include "session/SharedOps.h"
#include "support/TestSupport.h"

using namespace quorvel;
using namespace quorvel::exchange;

class TestReconciliation : public QObject {
    Q_OBJECT
private slots:
    void threeRowsTwoLivesLogExactly();
    void certificateComparedOnlyOutsideInclusions_data();
    void certificateComparedOnlyOutsideInclusions();
    void nullOrPaddingIsNoDifference();
    void leftoverMovementIsLoggedAndEverythingRemoved();
    void twoRowsOfOneLifeAreLoggedOnceAndBothMatched();
    void currentLife_data();
    void currentLife();
    void value_data();
    void value();
    void rebuildOncePerLifeFromItsLatestPosition();
    void walkedLivesDoWhatHeldLivesDo();
    void transferCarriesByTheIdentificationInForce();
    void transferDoesNothingWithoutTheSendOption();
};

namespace {

// Subgroup code under test; kNew is the second code, used both as another subgroup and as a
// transfer's destination.
const QString kCode = QStringLiteral("12345678901");
const QString kNew = QStringLiteral("55555555555");

// One VIDAS row of invoice 10/0 for kCode; FIELDS override.
void vida(Database& db, qint64 ident, int tipo, const QVariantMap& fields = {}) {
    // Defaults derive from the ident: certificate "C" plus the ident, CPF equal to the ident, and
    // employee number ident + 1000, so 111 gets C111, CPF 111 and 1111. VIDA_ULT_POS is S unless a
    // test overrides it, as the older row of a life billed twice does.
    QVariantMap row{
        {QStringLiteral("VIDA_CODSBG"), kCode},
        {QStringLiteral("VIDA_FATURA"), 10},
        {QStringLiteral("VIDA_REFAT"), 0},
        {QStringLiteral("VIDA_CERTIFIC"), QStringLiteral("C") + QString::number(ident)},
        {QStringLiteral("VIDA_IDENT"), ident},
        {QStringLiteral("VIDA_TIPO"), tipo},
        {QStringLiteral("VIDA_CPF"), ident},
        {QStringLiteral("VIDA_PIS"), 0},
        {QStringLiteral("VIDA_MATRICULA"), ident + 1000},
        {QStringLiteral("VIDA_NOME"), QStringLiteral("MARIA SILVA")},
        {QStringLiteral("VIDA_DTNASC"), QStringLiteral("1980-05-10")},
        {QStringLiteral("VIDA_SEXO"), 2},
        {QStringLiteral("VIDA_ESTCIVIL"), 1},
        {QStringLiteral("VIDA_CAP_COBERT_1"), 30000},
        {QStringLiteral("VIDA_PREMIO_TOTAL"), 100.0},
        {QStringLiteral("VIDA_TPMOV"), 1},
        {QStringLiteral("VIDA_IDTITCONJ"), 0},
        {QStringLiteral("VIDA_SALARIO"), 2500.0},
        {QStringLiteral("VIDA_ULT_POS"), QStringLiteral("S")},
        {QStringLiteral("VIDA_SEQ_MOV"), 1},
        {QStringLiteral("VIDA_TP_MOV_ULT"), 1},
        {QStringLiteral("VIDA_QM"), 1},
    };
    // Each override replaces the default of the same key or adds a column the defaults lack, such
    // as VIDA_DOCTO_EMISS.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        row[it.key()] = it.value();
    test::insertRow(db, QStringLiteral("VIDAS"), row);
}

// One MOVIMENTO row of CODE; FIELDS override.
void movimento(Database& db, const QString& code, qint64 ident, int tipo,
               const QVariantMap& fields = {}) {
    // Uses the same ident-derived defaults as vida(), so an untouched pair compares equal field by
    // field; MOV_TPMOV defaults to 0 and MOV_VALOR to 30000.
    QVariantMap row{
        {QStringLiteral("MOV_CODSBG"), code},
        {QStringLiteral("MOV_IDENT"), ident},
        {QStringLiteral("MOV_TIPO"), tipo},
        {QStringLiteral("MOV_NOME"), QStringLiteral("MARIA SILVA")},
        {QStringLiteral("MOV_DTNASC"), QStringLiteral("1980-05-10")},
        {QStringLiteral("MOV_SEXO"), 2},
        {QStringLiteral("MOV_ESTCIVIL"), 1},
        {QStringLiteral("MOV_TPMOV"), 0},
        {QStringLiteral("MOV_DTMOV"), QStringLiteral("2026-11-05")},
        {QStringLiteral("MOV_VALOR"), 30000},
        {QStringLiteral("MOV_CPF"), ident},
        {QStringLiteral("MOV_PIS"), 0},
        {QStringLiteral("MOV_MATRICULA"), ident + 1000},
        {QStringLiteral("MOV_DOCTO_NUM"), QStringLiteral("")},
        {QStringLiteral("MOV_DOCTO_EMISS"), QStringLiteral("00/00/0000")},
        {QStringLiteral("MOV_CERTIFIC"), QStringLiteral("C") + QString::number(ident)},
        {QStringLiteral("MOV_FLAG_PROPOSTA"), QStringLiteral("S")},
        {QStringLiteral("MOV_IDTITCONJ"), 0},
        {QStringLiteral("MOV_CAPITAL_ANT"), 0},
        {QStringLiteral("MOV_PREMIO_ANT"), 0},
        {QStringLiteral("MOV_CERTIFIC_TIT"), 0},
    };
    for (auto it = fields.begin(); it != fields.end(); ++it)
        row[it.key()] = it.value();
    test::insertRow(db, QStringLiteral("MOVIMENTO"), row);
}

QStringList logTexts(Database& db) {
    QStringList out;
    // Ordered by LOG_SEQUENCIA, so the list follows the order the entries were written; each entry
    // reads status|text, for example 3|7 1 REGISTRADO A MAIS NO MOVIMENTO.
    ResultSet r = db.query(
        QStringLiteral("SELECT LOG_OBS, LOG_STATUS FROM CONTROLES ORDER BY LOG_SEQUENCIA"));
    while (r.next())
        out << QString::number(r.integer(QStringLiteral("LOG_STATUS"))) + QLatin1Char('|') +
                   r.text(QStringLiteral("LOG_OBS"));
    return out;
}

qint64 count(Database& db, const QString& table) {
    return db.count(QStringLiteral("SELECT count(*) FROM ") + table);
}

// Sets only the fields these tests vary; the rest keep the defaults of Parametros.
Parametros params(int tpvalor, const QString& migr = QStringLiteral("N"), int multsal = 0) {
    Parametros p;
    p.SBG_CODSBG = kCode;
    p.SBG_TPIDENT = 1;
    p.SBG_TPVALOR = tpvalor;
    p.SBG_MIGR_NTV = migr;
    p.SBG_MULTSAL = multsal;
    return p;
}

int reconcile(test::Installation& t) {
    // Points the session at kCode and clears its Sequencia before each run. The tests compare the
    // returned number with the count of log entries written.
    t.session.CodSubgrupo = kCode;
    t.session.Sequencia.reset();
    return conciliarMovimento(t.session, kCode, vidasDaFatura(t.db, kCode, 10, 0), kLogRecepcao);
}

}  // namespace

// Three VIDAS rows, two lives: the first life is billed twice (included,
// then in "other movements" as its latest position). It is compared once,
// with its latest position, and never reported as missing.
void TestReconciliation::threeRowsTwoLivesLogExactly() {
    test::Installation t;
    // The older row of 111, marked N, is not the one compared: nothing of the name ANA OLD appears
    // in the log.
    vida(t.db, 111, 1,
         {{QStringLiteral("VIDA_NOME"), QStringLiteral("ANA OLD")},
          {QStringLiteral("VIDA_ULT_POS"), QStringLiteral("N")}});
    // The latest row of 111. Trailing spaces in its name are dropped before comparing, so the log
    // reads ANA PAULA.
    vida(t.db, 111, 1,
         {{QStringLiteral("VIDA_TPMOV"), 6},
          {QStringLiteral("VIDA_NOME"), QStringLiteral("ANA PAULA                     ")},
          {QStringLiteral("VIDA_DTNASC"), QStringLiteral("1981-05-10")},
          {QStringLiteral("VIDA_CERTIFIC"), QStringLiteral("X9")}});
    vida(t.db, 222, 2, {{QStringLiteral("VIDA_SEXO"), 1}});
    // MOV_TPMOV 2 is not an inclusion, so the certificate C111 is compared with X9 and the
    // difference is logged.
    movimento(
        t.db, kCode, 111, 1,
        {{QStringLiteral("MOV_NOME"), QStringLiteral("ANA")}, {QStringLiteral("MOV_TPMOV"), 2}});
    movimento(t.db, kCode, 222, 2);
    movimento(t.db, QStringLiteral("99999999999"), 222, 2);  // another subgroup: untouched

    // Four entries: name, birth date and certificate of 111, and sex of 222; dates are logged as
    // dd/MM/yyyy.
    QCOMPARE(reconcile(t), 4);
    QCOMPARE(logTexts(t.db),
             QStringList({
                 QStringLiteral("3|111 1 NOME DIFERENTE > ENVIADO=ANA RECEBIDO=ANA PAULA"),
                 QStringLiteral("3|111 1 DATA NASC.DIFERENTE > ENVIADO=10/05/1980 "
                                "RECEBIDO=10/05/1981"),
                 QStringLiteral("3|111 1 CERTIFICADO DIFERENTE > ENVIADO=C111 RECEBIDO=X9"),
                 QStringLiteral("3|222 2 SEXO DIFERENTE > ENVIADO=2 RECEBIDO=1"),
             }));
    // Every kCode movement row is removed after reconciling, while the other subgroup's row stays,
    // leaving one row.
    QCOMPARE(
        t.db.count(QStringLiteral("SELECT count(*) FROM MOVIMENTO WHERE MOV_CODSBG = ?"), {kCode}),
        0);
    QCOMPARE(count(t.db, QStringLiteral("MOVIMENTO")), 1);
}

void TestReconciliation::certificateComparedOnlyOutsideInclusions_data() {
    // Each row gives a movement type and the expected number of log entries; the VIDAS certificate
    // 123 never equals the movement's 0.
    QTest::addColumn<int>("tpmov");
    QTest::addColumn<int>("entries");
    QTest::newRow("inclusion") << 1 << 0;
    QTest::newRow("alteration") << 2 << 1;
    QTest::newRow("known") << 0 << 1;
}

void TestReconciliation::certificateComparedOnlyOutsideInclusions() {
    QFETCH(int, tpmov);
    QFETCH(int, entries);
    test::Installation t;
    vida(t.db, 5, 1, {{QStringLiteral("VIDA_CERTIFIC"), QStringLiteral("123")}});
    movimento(t.db, kCode, 5, 1,
              {{QStringLiteral("MOV_TPMOV"), tpmov}, {QStringLiteral("MOV_CERTIFIC"), "0"}});
    // An inclusion (1) skips the certificate and logs nothing; an alteration (2) and type 0 each
    // log the one difference.
    QCOMPARE(reconcile(t), entries);
}

void TestReconciliation::nullOrPaddingIsNoDifference() {
    test::Installation t;
    // A null birth date in VIDAS and trailing spaces after the name both compare equal to the
    // movement's values.
    vida(t.db, 5, 1,
         {{QStringLiteral("VIDA_DTNASC"), QVariant(QMetaType(QMetaType::QString))},
          {QStringLiteral("VIDA_NOME"), QStringLiteral("MARIA SILVA          ")}});
    // A null PIS in the movement against VIDA_PIS 0 is no difference either.
    movimento(t.db, kCode, 5, 1, {{QStringLiteral("MOV_PIS"), QVariant()}});
    QCOMPARE(reconcile(t), 0);
    QVERIFY(logTexts(t.db).isEmpty());
}

void TestReconciliation::leftoverMovementIsLoggedAndEverythingRemoved() {
    test::Installation t;
    vida(t.db, 5, 1);
    // Ident 7 has no VIDAS row, so both its rows, types 1 and 2, are left over; ident 5 matches
    // with no difference.
    movimento(t.db, kCode, 7, 1);
    movimento(t.db, kCode, 5, 1);
    movimento(t.db, kCode, 7, 2);
    // Two entries, one per leftover row, and all three rows are removed, the matched one included.
    QCOMPARE(reconcile(t), 2);
    QCOMPARE(logTexts(t.db), QStringList({
                                 QStringLiteral("3|7 1 REGISTRADO A MAIS NO MOVIMENTO"),
                                 QStringLiteral("3|7 2 REGISTRADO A MAIS NO MOVIMENTO"),
                             }));
    QCOMPARE(count(t.db, QStringLiteral("MOVIMENTO")), 0);

    // Another subgroup's movement is not this invoice's to remove.
    test::Installation o;
    vida(o.db, 5, 1);
    movimento(o.db, kCode, 5, 1);
    // kNew rows, even one whose ident 5 matches the billed life, are neither compared nor removed.
    movimento(o.db, kNew, 5, 1);
    movimento(o.db, kNew, 8, 1);
    QCOMPARE(reconcile(o), 0);
    QCOMPARE(
        o.db.count(QStringLiteral("SELECT count(*) FROM MOVIMENTO WHERE MOV_CODSBG = ?"), {kCode}),
        0);
    QCOMPARE(
        o.db.count(QStringLiteral("SELECT count(*) FROM MOVIMENTO WHERE MOV_CODSBG = ?"), {kNew}),
        2);

    // A billed life with no movement at all.
    test::Installation u;
    // Without any movement row, the billed life logs NÃO ENCONTRADO NO MOVIMENTO once.
    vida(u.db, 9, 1);
    QCOMPARE(reconcile(u), 1);
    QCOMPARE(logTexts(u.db), QStringList{QStringLiteral("3|9 1 NÃO ENCONTRADO NO MOVIMENTO")});
}

// A database whose movement lost its key can hold two rows of one life:
// the life says so once, and neither row counts as left over.
void TestReconciliation::twoRowsOfOneLifeAreLoggedOnceAndBothMatched() {
    test::Installation t;
    // Dropping the primary index lets the table hold two rows of ident 5, type 1.
    t.db.exec(QStringLiteral("DROP INDEX pk_MOVIMENTO"));
    vida(t.db, 5, 1);
    vida(t.db, 6, 1);
    movimento(t.db, kCode, 5, 1);
    movimento(t.db, kCode, 7, 1);
    movimento(t.db, kCode, 6, 1);
    movimento(t.db, kCode, 5, 1);
    // Two entries: the duplicate of 5, stated once, and the leftover 7. The second row of 5 is not
    // reported as left over, and all four rows are removed.
    QCOMPARE(reconcile(t), 2);
    QCOMPARE(logTexts(t.db), QStringList({
                                 QStringLiteral("3|5 1 ENCONTRADO MAIS DE UM REG.NO MOVIMENTO"),
                                 QStringLiteral("3|7 1 REGISTRADO A MAIS NO MOVIMENTO"),
                             }));
    QCOMPARE(count(t.db, QStringLiteral("MOVIMENTO")), 0);
}

void TestReconciliation::currentLife_data() {
    // novo selects the new reading in vidaVigente; the other three input columns are the VIDAS
    // fields it reads.
    QTest::addColumn<bool>("novo");
    QTest::addColumn<int>("tpmov");
    QTest::addColumn<QString>("ultPos");
    QTest::addColumn<int>("tpMovUlt");
    QTest::addColumn<bool>("current");
    QTest::newRow("old included") << false << 1 << "S" << 1 << true;
    QTest::newRow("old excluded") << false << 7 << "S" << 5 << false;
    QTest::newRow("old reinstated") << false << 3 << "S" << 2 << false;
    QTest::newRow("old retro exclusion") << false << 5 << "S" << 5 << true;
    QTest::newRow("new reinstated") << true << 3 << "S" << 2 << true;
    QTest::newRow("new retro alteration") << true << 4 << "S" << 3 << false;
    QTest::newRow("new other, last alteration") << true << 6 << "S" << 2 << true;
    QTest::newRow("new other, last exclusion") << true << 6 << "S" << 5 << false;
    QTest::newRow("new other, not latest") << true << 6 << "N" << 2 << false;
    QTest::newRow("new excluded") << true << 7 << "S" << 1 << false;
}

void TestReconciliation::currentLife() {
    QFETCH(bool, novo);
    QFETCH(int, tpmov);
    QFETCH(QString, ultPos);
    QFETCH(int, tpMovUlt);
    QFETCH(bool, current);
    // Only the three fields vidaVigente reads are set; the rest keep their defaults.
    VidaFaturada v;
    v.VIDA_TPMOV = tpmov;
    v.VIDA_ULT_POS = ultPos;
    v.VIDA_TP_MOV_ULT = tpMovUlt;
    QCOMPARE(vidaVigente(v, novo), current);
}

void TestReconciliation::value_data() {
    QTest::addColumn<int>("tpvalor");
    QTest::addColumn<QString>("migr");
    QTest::addColumn<int>("multsal");
    QTest::addColumn<qint64>("cents");
    // capital 30000, premium 100.00, salary 2500.00
    QTest::newRow("salary old") << 1 << "N" << 7 << qint64(428571);  // 4285.714...
    QTest::newRow("salary old, multiple 0") << 1 << "N" << 0 << qint64(250000);
    QTest::newRow("salary new") << 1 << "S" << 7 << qint64(250000);
    QTest::newRow("premium") << 2 << "N" << 0 << qint64(10000);
    // The capital is passed as a whole 30000, so the value is 3000000 cents; premium with IOF
    // gives 10700, which is 7% over the 10000 premium.
    QTest::newRow("capital") << 3 << "N" << 0 << qint64(3000000);
    QTest::newRow("premium with IOF") << 4 << "N" << 0 << qint64(10700);
}

void TestReconciliation::value() {
    QFETCH(int, tpvalor);
    QFETCH(QString, migr);
    QFETCH(int, multsal);
    QFETCH(qint64, cents);
    // The capital goes in as a plain integer, and the premium and salary as Money in cents.
    QCOMPARE(valorDoMovimento(params(tpvalor, migr, multsal), 30000, Money::fromCents(10000),
                              Money::fromCents(250000))
                 .cents(),
             cents);
}

void TestReconciliation::rebuildOncePerLifeFromItsLatestPosition() {
    test::Installation t;
    // Life 111 billed twice: the latest position speaks for it.
    vida(t.db, 111, 1, {{QStringLiteral("VIDA_ULT_POS"), QStringLiteral("N")}});
    // The latest row of 111 supplies the rebuilt values: its padded name, its emission date and
    // its IDTITCONJ.
    vida(t.db, 111, 1,
         {{QStringLiteral("VIDA_TPMOV"), 2},
          {QStringLiteral("VIDA_NOME"), QStringLiteral("ANA PAULA   ")},
          {QStringLiteral("VIDA_DOCTO_EMISS"), QStringLiteral("2001-02-03")},
          {QStringLiteral("VIDA_IDTITCONJ"), 44}});
    // Life 222 included and excluded in the same invoice: gone.
    vida(t.db, 222, 1, {{QStringLiteral("VIDA_ULT_POS"), QString()}});
    // Both rows of 222 have an empty or null VIDA_ULT_POS, and the later one is an exclusion
    // (TPMOV 7).
    vida(t.db, 222, 1, {{QStringLiteral("VIDA_TPMOV"), 7}, {QStringLiteral("VIDA_ULT_POS"), ""}});
    // A different invoice is not read.
    vida(t.db, 333, 1, {{QStringLiteral("VIDA_FATURA"), 11}});

    // vidasDaFatura yields one entry per life of invoice 10/0, namely 111 and 222, and leaves out
    // 333 of invoice 11.
    const auto vidas = vidasDaFatura(t.db, kCode, 10, 0);
    QCOMPARE(vidas.size(), size_t(2));
    t.session.CodSubgrupo = kCode;
    const DestinoMovimento destino{kCode, ModoRecepcao::Novo, QString()};
    // Returns the number of rows written: one, for 111, because 222 ends excluded and gets no row.
    QCOMPARE(reconstruirMovimento(t.session, destino, params(4, "N", 0), vidas), 1);
    QVERIFY(t.ui.shown.empty());  // no duplicate reported

    const auto m = lerMovimento(t.db, kCode, 111, 1);
    QVERIFY(m.has_value());
    // The rebuilt row trims the name, sets MOV_TPMOV to 0 and takes its value from params(4):
    // 10700 cents, with the 10000 premium and 30000 capital kept as the previous values.
    QCOMPARE(m->MOV_NOME, QStringLiteral("ANA PAULA"));
    QCOMPARE(m->MOV_TPMOV, 0);
    QCOMPARE(m->MOV_DTMOV, QDate(2026, 12, 12));
    QCOMPARE(m->MOV_VALOR.cents(), 10700);
    QCOMPARE(m->MOV_PREMIO_ANT.cents(), 10000);
    QCOMPARE(m->MOV_CAPITAL_ANT, 30000);
    QCOMPARE(m->MOV_FLAG_PROPOSTA, QStringLiteral("S"));
    // The emission date is rewritten as dd/MM/yyyy. VIDA_IDTITCONJ 44 lands in MOV_CERTIFIC_TIT
    // while MOV_IDTITCONJ stays 0, and the employee number 1111 is 111 + 1000.
    QCOMPARE(m->MOV_DOCTO_EMISS, QStringLiteral("03/02/2001"));
    QCOMPARE(m->MOV_IDTITCONJ, 0);
    QCOMPARE(m->MOV_CERTIFIC_TIT, 44);
    QCOMPARE(m->MOV_MATRICULA, 1111);
    // The excluded life has no row.
    QVERIFY(!lerMovimento(t.db, kCode, 222, 1).has_value());
}

// The reception walks the invoice's lives from VIDAS instead of holding
// them: the same lives in the same order, the spouses linked before the
// movement goes, the same log and the same rebuilt movement.
void TestReconciliation::walkedLivesDoWhatHeldLivesDo() {
    // Builds the same data in each installation: 111 billed twice, spouse 501 whose movement row
    // sits under ident 500 with CPF 501, excluded 222, 333 of another invoice, and leftover 444.
    auto fixture = [](test::Installation& t) {
        vida(t.db, 111, 1, {{QStringLiteral("VIDA_ULT_POS"), QStringLiteral("N")}});
        vida(t.db, 111, 1,
             {{QStringLiteral("VIDA_TPMOV"), 2}, {QStringLiteral("VIDA_NOME"), "ANA PAULA"}});
        // A spouse billed under its own CPF, kept under its titular's 500.
        vida(t.db, 501, 2);
        vida(t.db, 222, 1, {{QStringLiteral("VIDA_TPMOV"), 7}});
        vida(t.db, 333, 1, {{QStringLiteral("VIDA_FATURA"), 11}});  // another invoice
        movimento(t.db, kCode, 111, 1, {{QStringLiteral("MOV_NOME"), QStringLiteral("ANA")}});
        movimento(t.db, kCode, 500, 2,
                  {{QStringLiteral("MOV_CPF"), 501},
                   {QStringLiteral("MOV_MATRICULA"), 1501},
                   {QStringLiteral("MOV_CERTIFIC"), QStringLiteral("C501")}});
        movimento(t.db, kCode, 444, 1);  // left over
        t.session.CodSubgrupo = kCode;
        t.session.Sequencia.reset();
    };
    // Dumps every movement row as ident|type|name|CPF|IDTITCONJ, ordered by ident and type, so the
    // two databases can be compared.
    auto movement = [](Database& db) {
        QStringList out;
        db.forEachRow(
            QStringLiteral("SELECT MOV_IDENT, MOV_TIPO, MOV_NOME, MOV_CPF, "
                           "MOV_IDTITCONJ FROM MOVIMENTO ORDER BY 1, 2"),
            {}, [&](const Row& r) {
                out << QStringList{r.text(0), r.text(1), r.text(2), r.text(3), r.text(4)}.join(
                    QLatin1Char('|'));
            });
        return out;
    };
    const DestinoMovimento destino{kCode, ModoRecepcao::Antigo, QString()};

    test::Installation held;
    fixture(held);
    // Held path: the vector is loaded, the spouses are linked, and then the lives are reconciled
    // and rebuilt, in that order.
    std::vector<VidaFaturada> vidas = vidasDaFatura(held.db, kCode, 10, 0);
    ligarConjuges(held.db, kCode, vidas);
    const int heldLog = conciliarMovimento(held.session, kCode, vidas, kLogRecepcao);
    const int heldRows = reconstruirMovimento(held.session, destino, params(3), vidas);

    test::Installation walked;
    fixture(walked);
    // Walked path: VidasDaFatura reads the same invoice straight from VIDAS, and its ligarConjuges
    // runs before any counting or walking, as in the held path.
    VidasDaFatura fonte(walked.db, kCode, 10, 0);
    fonte.ligarConjuges();
    QCOMPARE(fonte.contar(), int(vidas.size()));
    QStringList order;
    fonte.paraCada([&](const VidaFaturada& v) {
        order << QStringLiteral("%1/%2/%3").arg(v.VIDA_IDENT).arg(v.VIDA_TIPO).arg(v.identTitular);
    });
    // Lives come in ident order, one per life, and spouse 501 carries identTitular 500, the ident
    // of the movement row whose CPF is 501.
    QCOMPARE(order, QStringList({"111/1/0", "222/1/0", "501/2/500"}));
    QCOMPARE(conciliarMovimento(walked.session, kCode, fonte, kLogRecepcao), heldLog);
    QCOMPARE(reconstruirMovimento(walked.session, destino, params(3), fonte), heldRows);

    QCOMPARE(heldLog, 3);   // the name of 111, 222 not in the movement, the leftover 444
    QCOMPARE(heldRows, 2);  // 222 was excluded
    QCOMPARE(logTexts(walked.db), logTexts(held.db));
    QCOMPARE(movement(walked.db), movement(held.db));
    // The spouse's rebuilt row keeps ident 500 and CPF 501, and names 500 as its IDTITCONJ.
    QVERIFY(movement(walked.db).contains(QStringLiteral("500|2|MARIA SILVA|501|500")));
}

void TestReconciliation::transferCarriesByTheIdentificationInForce() {
    test::Installation t;
    t.session.CodSubgrupo = kCode;
    // The old subgroup identified by CPF; the new policy by employee number.
    movimento(t.db, kCode, 1, 1,
              {{QStringLiteral("MOV_TPMOV"), 1},
               {QStringLiteral("MOV_MATRICULA"), 501},
               {QStringLiteral("MOV_ADMISSAO"), QStringLiteral("2015-01-01")}});
    // Ident 2, an alteration, meets kNew's row 502 through its employee number.
    movimento(t.db, kCode, 2, 1,
              {{QStringLiteral("MOV_TPMOV"), 2},
               {QStringLiteral("MOV_MATRICULA"), 502},
               {QStringLiteral("MOV_NOME"), QStringLiteral("NOVO NOME")},
               {QStringLiteral("MOV_VALOR"), 45000}});
    // Idents 3 and 4 are exclusions; only 503 exists under kNew, so 504 is not found.
    movimento(t.db, kCode, 3, 1,
              {{QStringLiteral("MOV_TPMOV"), 7}, {QStringLiteral("MOV_MATRICULA"), 503}});
    movimento(t.db, kCode, 4, 1,
              {{QStringLiteral("MOV_TPMOV"), 7}, {QStringLiteral("MOV_MATRICULA"), 504}});
    // The new code's lives, as the transfer file brought them.
    movimento(t.db, kNew, 502, 1,
              {{QStringLiteral("MOV_CERTIFIC"), QStringLiteral("NEW502")},
               {QStringLiteral("MOV_CPF"), 2}});
    movimento(t.db, kNew, 503, 1);

    ContextoTransferencia ctx;
    ctx.novoCodigo = kNew;
    ctx.emVigor = params(3);
    // SBG_TPIDENT 2 makes the employee number the identification in force, so carried rows are
    // keyed 501 to 504 under kNew; SBG_INICVIG supplies the dates the carried rows receive.
    ctx.emVigor.SBG_TPIDENT = 2;
    ctx.emVigor.SBG_INICVIG = QDate(2027, 1, 1);
    // enviar must be set for anything to be carried; tipoLog selects the kind of log entry
    // written.
    ctx.enviar = true;
    ctx.tipoLog = kLogEnvio;
    // One of each: an inclusion, an alteration, an exclusion, and one life not found, which is
    // logged once with the new code.
    const ResultadoTransferencia r = OBTEM_MOVIMENTACAO(t.session, kCode, ctx);
    QCOMPARE(r.incluidas, 1);
    QCOMPARE(r.alteradas, 1);
    QCOMPARE(r.excluidas, 1);
    QCOMPARE(r.naoEncontradas, 1);
    QCOMPARE(logTexts(t.db),
             QStringList{QStringLiteral("3|504 1 NÃO ENCONTRADO NO SUBGRUPO NOVO 55555555555")});

    const auto inc = lerMovimento(t.db, kNew, 501, 1);
    QVERIFY(inc.has_value());
    QCOMPARE(inc->MOV_TPMOV, 1);
    // The admission date becomes SBG_INICVIG instead of the 2015 date.
    QCOMPARE(inc->MOV_ADMISSAO, QDate(2027, 1, 1));
    const auto alt = lerMovimento(t.db, kNew, 502, 1);
    QCOMPARE(alt->MOV_TPMOV, 2);
    QCOMPARE(alt->MOV_NOME, QStringLiteral("NOVO NOME"));
    // MOV_VALOR 45000 becomes 4500000 cents, and the new policy's certificate NEW502 is kept
    // instead of C2.
    QCOMPARE(alt->MOV_VALOR.cents(), 4500000);
    QCOMPARE(alt->MOV_CERTIFIC, QStringLiteral("NEW502"));  // the new policy's stays
    const auto exc = lerMovimento(t.db, kNew, 503, 1);
    QCOMPARE(exc->MOV_TPMOV, 7);
    // The exclusion is dated SBG_INICVIG.
    QCOMPARE(exc->MOV_DTMOV, QDate(2027, 1, 1));
    // The old subgroup's rows stay as they were.
    QCOMPARE(
        t.db.count(QStringLiteral("SELECT count(*) FROM MOVIMENTO WHERE MOV_CODSBG = ?"), {kCode}),
        4);
}

void TestReconciliation::transferDoesNothingWithoutTheSendOption() {
    test::Installation t;
    movimento(t.db, kCode, 1, 1, {{QStringLiteral("MOV_TPMOV"), 1}});
    // enviar is left as constructed, so nothing is carried: no inclusions, and the single row
    // remains.
    ContextoTransferencia ctx;
    ctx.novoCodigo = kNew;
    ctx.emVigor = params(3);
    const ResultadoTransferencia r = OBTEM_MOVIMENTACAO(t.session, kCode, ctx);
    QCOMPARE(r.incluidas, 0);
    QCOMPARE(count(t.db, QStringLiteral("MOVIMENTO")), 1);
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestReconciliation)
#include "tst_reconciliation.moc"
