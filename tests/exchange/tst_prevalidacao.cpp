/*
 * Exercises PRE_VALIDACAO, the check run over a subgroup's MOVIMENTO rows, in both movement and
 * base modes. Each slot builds a fresh test::Installation and calls subgroup() to insert the
 * subgroup and load its parameters into the session. It then adds rows with life(), runs the check
 * and compares three results: the returned bool, the messages the recording UI captured (read
 * through shown()), and each row's MOV_FLAG_PROPOSTA (read through flag()). The flags seen are "S"
 * for a row that passed, "X" for a row marked with an error, and "N" for a row still owing a
 * printed declaration. subgroup() must run before PRE_VALIDACAO, because the session it receives
 * carries the subgroup code and the parameters the check reads.
 */
#include <QtTest>

#include "database/Database.h"
#include "exchange/PreValidacao.h"
#include "support/TestSupport.h"

using namespace quorvel;
using exchange::kModoBase;
using exchange::kModoMovimento;
using exchange::PRE_VALIDACAO;

// QtTest runs each private slot as a test; a slot with a matching _data slot runs once per row
// that slot adds, reading the row's columns with QFETCH.
class TestPreValidacao : public QObject {
    Q_OBJECT
private slots:
    void onlyExclusionsPass();
    void ageLimit_data();
    void ageLimit();
    void salaryAboveTheAgeLimitIsNoError();
    void invalidCpfAndDocument_data();
    void invalidCpfAndDocument();
    void duplicates_data();
    void duplicates();
    void pendingDeclaration();
    void printedDeclarationIsCleared();
    void errorMarkKeepsAPendingDeclaration();
    void previousMarkGoesWhenTheRowPasses();
    void messagesWaitForTheTransactionToEnd();
};

namespace {

// Eleven-character subgroup code shared by the subgroup row, each MOVIMENTO row and the session,
// so that the check finds the rows the tests insert.
const QString kCode = QStringLiteral("12345678901");
// Compared verbatim, so its wording and spacing must match what PRE_VALIDACAO shows when a life
// fails the age or capital limits.
const QString kCapitalIdade = QStringLiteral("Há movimentos com capital / idade inválidos");
// Closing hint shown after the error messages; its doubled spaces and CR LF pairs are part of the
// compared text, and shown() expects it with no icon and no title.
const QString kHint = QStringLiteral("Para visualização dos itens  com erro imprimir \r\n") +
                      QStringLiteral("relação disponível na opção 'Imprimir' do menu \r\n") +
                      QStringLiteral("       de 'Digitação' do item 'Manutenção'");

// Defaults are a value keyed as a capital (SBG_TPVALOR 3), a minimum capital of 1000, a maximum
// capital of 100000 up to age 65, and neither contribution nor declaration printing.
void subgroup(test::Installation& inst, const QVariantMap& fields = {},
              const QString& code = kCode) {
    QVariantMap f{{QStringLiteral("SBG_TPVALOR"), 3},
                  {QStringLiteral("SBG_CAPMIN"), 1000},
                  {QStringLiteral("SBG_IDADE_MAX_1"), 65},
                  {QStringLiteral("SBG_CAPMAX_1"), 100000},
                  {QStringLiteral("SBG_CONTRIB"), QStringLiteral("N")},
                  {QStringLiteral("SBG_IMPR_DPS"), QStringLiteral("N")}};
    // Each override replaces the default with the same key; a key missing from the defaults, such
    // as SBG_MULTSAL or SBG_TPIDENT, is added to the insert.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        f[it.key()] = it.value();
    // The row is inserted before Parametros::load reads it back, so the session's parameters
    // reflect every override.
    test::insertSubgroup(inst.db, code, QStringLiteral("ACME"), f);
    inst.session.CodSubgrupo = code;
    inst.session.parametros = *Parametros::load(inst.db, code);
}

// A life that passes every check: valid CPF, no identity document, aged 46
// with a capital of 50.000.
void life(test::Installation& inst, qint64 ident, int tpmov, const QVariantMap& changes = {},
          const QString& code = kCode) {
    // The tests vary MOV_TPMOV as 1 for an inclusion, 2 for an alteration, 0 for an unchanged life
    // and 7 for an exclusion. MOV_CPF repeats the ident, so each default row carries its own CPF,
    // and the flag starts at "S".
    QVariantMap row{
        {QStringLiteral("MOV_CODSBG"), code},
        {QStringLiteral("MOV_IDENT"), ident},
        {QStringLiteral("MOV_TIPO"), 1},
        {QStringLiteral("MOV_NOME"), QStringLiteral("FULANO")},
        {QStringLiteral("MOV_DTNASC"), QStringLiteral("1980-05-10")},
        {QStringLiteral("MOV_SEXO"), 1},
        {QStringLiteral("MOV_ESTCIVIL"), 2},
        {QStringLiteral("MOV_TPMOV"), tpmov},
        {QStringLiteral("MOV_DTMOV"), QStringLiteral("2026-12-01")},
        {QStringLiteral("MOV_VALOR"), 50000.0},
        {QStringLiteral("MOV_CPF"), ident},
        {QStringLiteral("MOV_PIS"), 0},
        {QStringLiteral("MOV_MATRICULA"), 0},
        {QStringLiteral("MOV_DOCTO_NUM"), QString()},
        {QStringLiteral("MOV_DOCTO_ORGAO"), QString()},
        {QStringLiteral("MOV_DOCTO_UF"), QString()},
        {QStringLiteral("MOV_DOCTO_EMISS"), QStringLiteral("00/00/0000")},
        {QStringLiteral("MOV_CERTIFIC"), QStringLiteral("0")},
        {QStringLiteral("MOV_FLAG_PROPOSTA"), QStringLiteral("S")},
        {QStringLiteral("MOV_IDTITCONJ"), 0},
        {QStringLiteral("MOV_CAPITAL_ANT"), 0},
        {QStringLiteral("MOV_PREMIO_ANT"), 0.0},
    };
    // Overrides replace defaults key by key; a key not already in the row adds a column to the
    // insert.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        row[it.key()] = it.value();
    test::insertRow(inst.db, QStringLiteral("MOVIMENTO"), row);
}

// Looks the row up by MOV_IDENT and MOV_TIPO. Because tipo defaults to 1, a row whose MOV_TIPO was
// overridden, as in duplicates(), must be read with that same tipo.
QString flag(test::Installation& inst, qint64 ident, int tipo = 1) {
    return inst.db
        .scalar(QStringLiteral("SELECT MOV_FLAG_PROPOSTA FROM MOVIMENTO WHERE MOV_IDENT = ? AND "
                               "MOV_TIPO = ?"),
                {ident, tipo})
        .toString();
}

// Messages shown, each checked to carry the warning icon and the title,
// except the closing hint, which has neither.
QStringList shown(const test::Installation& inst) {
    // Each marker is put just before its message, so a wrong icon or title shows up in the
    // QCOMPARE list next to the text it belongs to.
    QStringList out;
    for (const auto& s : inst.ui.shown) {
        if (s.text == kHint) {
            if (s.icon != Icon::None || !s.title.isEmpty())
                out << QStringLiteral("(hint with icon or title)");
        } else if (s.icon != Icon::Warning || s.title != kTitle) {
            out << QStringLiteral("(wrong icon or title)");
        }
        out << s.text;
    }
    return out;
}

}  // namespace

// Exclusions (MOV_TPMOV 7) are not checked. With nothing else to look at, PRE_VALIDACAO shows one
// notice and still returns true.
void TestPreValidacao::onlyExclusionsPass() {
    test::Installation inst;
    subgroup(inst);
    // Even an exclusion of a child and a bad CPF is not looked at.
    life(inst, 11111111111, 7, {{QStringLiteral("MOV_DTNASC"), QStringLiteral("2020-01-01")}});
    life(inst, 22222222222, 7, {{QStringLiteral("MOV_CPF"), 123}});
    QVERIFY(PRE_VALIDACAO(inst.session, kModoMovimento));
    QCOMPARE(
        shown(inst),
        QStringList{QStringLiteral("Não há movimentos de inclusão/alteração p/ este subgrupo")});
    // The excluded child is left unmarked and keeps its "S".
    QCOMPARE(flag(inst, 11111111111), QStringLiteral("S"));
}

// Birth dates around the fourteenth birthday. The row names put the reference date on 2026-12-12:
// a birth on 2012-12-12 turns 14 that day and passes, while 2012-12-13 is one day short. The limit
// holds whether the value is a capital (3) or a premium (2), and a blank birth date also fails.
void TestPreValidacao::ageLimit_data() {
    QTest::addColumn<QString>("birth");
    QTest::addColumn<int>("tpvalor");
    QTest::addColumn<bool>("passes");
    QTest::newRow("13, capital") << "2013-06-01" << 3 << false;
    QTest::newRow("13, premium") << "2013-06-01" << 2 << false;
    QTest::newRow("14 tomorrow") << "2012-12-13" << 3 << false;
    QTest::newRow("14 today") << "2012-12-12" << 3 << true;
    QTest::newRow("no birth date") << "" << 3 << false;
}

void TestPreValidacao::ageLimit() {
    QFETCH(QString, birth);
    QFETCH(int, tpvalor);
    QFETCH(bool, passes);
    test::Installation inst;
    subgroup(inst, {{QStringLiteral("SBG_TPVALOR"), tpvalor}});
    life(inst, 11111111111, 1, {{QStringLiteral("MOV_DTNASC"), birth}});
    // A second, valid life shows that marking is per row: it keeps "S" whatever happens to the
    // first.
    life(inst, 22222222222, 1);
    QCOMPARE(PRE_VALIDACAO(inst.session, kModoMovimento), passes);
    if (passes) {
        QCOMPARE(shown(inst), QStringList());
        QCOMPARE(flag(inst, 11111111111), QStringLiteral("S"));
    } else {
        // Steps after the age check and the closing hint do not run.
        QCOMPARE(shown(inst), QStringList{kCapitalIdade});
        QCOMPARE(flag(inst, 11111111111), QStringLiteral("X"));
    }
    QCOMPARE(flag(inst, 22222222222), QStringLiteral("S"));
}

// With SBG_TPVALOR 1, MOV_VALOR is a salary that SBG_MULTSAL turns into a capital, which is then
// brought within the subgroup's limits instead of being refused.
void TestPreValidacao::salaryAboveTheAgeLimitIsNoError() {
    test::Installation inst;
    subgroup(inst, {{QStringLiteral("SBG_TPVALOR"), 1}, {QStringLiteral("SBG_MULTSAL"), 24}});
    // 24 x 10.000 = 240.000, limited to 100.000; a small salary is raised.
    life(inst, 11111111111, 1, {{QStringLiteral("MOV_VALOR"), 10000.0}});
    // 24 x 10 = 240 falls under SBG_CAPMIN 1000 and is raised to it, so this row passes too.
    life(inst, 22222222222, 1, {{QStringLiteral("MOV_VALOR"), 10.0}});
    QVERIFY(PRE_VALIDACAO(inst.session, kModoMovimento));
    QCOMPARE(shown(inst), QStringList());

    // The same capital keyed as a capital is refused.
    test::Installation other;
    subgroup(other);
    life(other, 11111111111, 1, {{QStringLiteral("MOV_VALOR"), 100000.01}});
    life(other, 22222222222, 1, {{QStringLiteral("MOV_VALOR"), 999.99}});
    life(other, 33333333333, 1, {{QStringLiteral("MOV_VALOR"), 100000.0}});
    QVERIFY(!PRE_VALIDACAO(other.session, kModoMovimento));
    QCOMPARE(shown(other), QStringList{kCapitalIdade});
    QCOMPARE(flag(other, 11111111111), QStringLiteral("X"));
    QCOMPARE(flag(other, 22222222222), QStringLiteral("X"));
    QCOMPARE(flag(other, 33333333333), QStringLiteral("S"));
}

// The mode changes only the wording ("movimentos" or "dados"). Both lists give the CPF message
// before the RG one and end with the closing hint.
void TestPreValidacao::invalidCpfAndDocument_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("movement") << kModoMovimento
                              << QStringList{QStringLiteral("Há movimentos com CPF inválido"),
                                             QStringLiteral("Há movimentos com RG inválido"),
                                             kHint};
    QTest::newRow("base") << kModoBase
                          << QStringList{QStringLiteral("Há dados com CPF inválido"),
                                         QStringLiteral("Há dados com RG inválido"), kHint};
}

void TestPreValidacao::invalidCpfAndDocument() {
    QFETCH(int, mode);
    QFETCH(QStringList, messages);
    test::Installation inst;
    subgroup(inst);
    // A CPF the check refuses, so this inclusion is marked "X".
    life(inst, 11111111111, 1, {{QStringLiteral("MOV_CPF"), qint64(12345678900)}});
    // An alteration carrying a document number with embedded spaces, together with an issuer,
    // state and issue date; it is marked for its RG.
    life(inst, 22222222222, 2,
         {{QStringLiteral("MOV_DOCTO_NUM"), QStringLiteral("1234567     1")},
          {QStringLiteral("MOV_DOCTO_ORGAO"), QStringLiteral("SSP")},
          {QStringLiteral("MOV_DOCTO_UF"), QStringLiteral("SP")},
          {QStringLiteral("MOV_DOCTO_EMISS"), QStringLiteral("01/01/2000")}});
    // An alteration with no document keeps its "S", so each message comes from the row above it.
    life(inst, 33333333333, 2);
    QVERIFY(!PRE_VALIDACAO(inst.session, mode));
    QCOMPARE(shown(inst), messages);
    QCOMPARE(flag(inst, 11111111111), QStringLiteral("X"));
    QCOMPARE(flag(inst, 22222222222), QStringLiteral("X"));
    QCOMPARE(flag(inst, 33333333333), QStringLiteral("S"));
}

// Each row puts 4242 in one identifying column of two lives and varies their MOV_TIPO and the
// second life's MOV_TPMOV. Taken together, duplicates count only within the same MOV_TIPO.
// Repeated matrículas and PIS numbers are marked only in movement mode and merely reported in base
// mode. An unchanged life escapes the matrícula check in movement mode but not in base mode.
// Repeated CPFs give the same message and mark both rows in either mode, even when one life is
// unchanged.
void TestPreValidacao::duplicates_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("tipoA");
    QTest::addColumn<int>("tipoB");
    QTest::addColumn<int>("tpmovB");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("marked");  // rows marked "X" of the two

    const QString mat = QStringLiteral("MOV_MATRICULA");
    const QString pis = QStringLiteral("MOV_PIS");
    const QString cpf = QStringLiteral("MOV_CPF");
    QTest::newRow("matrícula, spouses, movement")
        << mat << kModoMovimento << 2 << 2 << 1 << "Há movimentos com matrículas duplicadas" << 1;
    QTest::newRow("matrícula, spouses, base")
        << mat << kModoBase << 2 << 2 << 1 << "Há dados com matrículas duplicadas" << 0;
    QTest::newRow("matrícula, titular and spouse")
        << mat << kModoMovimento << 1 << 2 << 1 << QString() << 0;
    QTest::newRow("matrícula, unchanged life, movement")
        << mat << kModoMovimento << 1 << 1 << 0 << QString() << 0;
    QTest::newRow("matrícula, unchanged life, base")
        << mat << kModoBase << 1 << 1 << 0 << "Há dados com matrículas duplicadas" << 0;
    QTest::newRow("PIS, movement")
        << pis << kModoMovimento << 1 << 1 << 2 << "Há movimentos com PIS duplicados" << 2;
    QTest::newRow("PIS, base") << pis << kModoBase << 1 << 1 << 2 << "Há dados com PIS duplicados"
                               << 0;
    QTest::newRow("CPF, movement")
        << cpf << kModoMovimento << 1 << 1 << 1 << "Há DADOS com CPFs duplicados" << 2;
    QTest::newRow("CPF, base") << cpf << kModoBase << 1 << 1 << 1 << "Há DADOS com CPFs duplicados"
                               << 2;
    QTest::newRow("CPF, unchanged life, movement")
        << cpf << kModoMovimento << 1 << 1 << 0 << "Há DADOS com CPFs duplicados" << 2;
    QTest::newRow("CPF, titular and spouse")
        << cpf << kModoMovimento << 1 << 2 << 1 << QString() << 0;
}

void TestPreValidacao::duplicates() {
    QFETCH(QString, column);
    QFETCH(int, mode);
    QFETCH(int, tipoA);
    QFETCH(int, tipoB);
    QFETCH(int, tpmovB);
    QFETCH(QString, message);
    QFETCH(int, marked);
    test::Installation inst;
    // Lives identified by matrícula, so that two rows may share a CPF.
    subgroup(inst, {{QStringLiteral("SBG_TPIDENT"), 2}});
    // Life 501 is always an inclusion; only life 502's MOV_TPMOV comes from the row.
    life(inst, 501, 1,
         {{QStringLiteral("MOV_TIPO"), tipoA},
          {QStringLiteral("MOV_CPF"), qint64(11111111111)},
          {column, 4242}});
    life(inst, 502, tpmovB,
         {{QStringLiteral("MOV_TIPO"), tipoB},
          {QStringLiteral("MOV_CPF"), qint64(22222222222)},
          {column, 4242}});
    // 4242 is not a valid CPF, so without this update the rows would fail the CPF validity check
    // instead. The UPDATE has no WHERE clause and sets both rows to one number.
    if (column == QStringLiteral("MOV_CPF")) {
        // Valid CPFs, equal.
        inst.db.exec(QStringLiteral("UPDATE MOVIMENTO SET MOV_CPF = ?"), {qint64(12345678909)});
    }
    const bool ok = PRE_VALIDACAO(inst.session, mode);
    // A row with no expected message must pass, and a row with a message must fail with that
    // message followed by the hint.
    QCOMPARE(ok, message.isEmpty());
    QCOMPARE(shown(inst), (message.isEmpty() ? QStringList() : QStringList{message, kHint}));
    // Marked rows are counted, each looked up with the MOV_TIPO it was given.
    const int x = int(flag(inst, 501, tipoA) == QStringLiteral("X")) +
                  int(flag(inst, 502, tipoB) == QStringLiteral("X"));
    QCOMPARE(x, marked);
}

// With SBG_CONTRIB and SBG_IMPR_DPS both "S", an inclusion still flagged "N" stops the check. The
// declaration notice and the hint are shown, and the flag stays "N" rather than turning "X".
void TestPreValidacao::pendingDeclaration() {
    test::Installation inst;
    subgroup(inst, {{QStringLiteral("SBG_CONTRIB"), QStringLiteral("S")},
                    {QStringLiteral("SBG_IMPR_DPS"), QStringLiteral("S")}});
    life(inst, 11111111111, 1, {{QStringLiteral("MOV_FLAG_PROPOSTA"), QStringLiteral("N")}});
    QVERIFY(!PRE_VALIDACAO(inst.session, kModoMovimento));
    // Compared verbatim, including its doubled spaces and the trailing blanks of its last line.
    const QString dsa = QStringLiteral(
        "Há movimentação sem impressão de DSA.\r\n"
        "A impressão da DSA  está  disponível \r\n"
        "na  opção  'Imprimir'  do  menu  de \r\n"
        "'Digitação' do item 'Manutenção'.   ");
    QCOMPARE(shown(inst), (QStringList{dsa, kHint}));
    QCOMPARE(flag(inst, 11111111111), QStringLiteral("N"));
}

// MOV_CAPITAL_ANT of 50000 equals the row's MOV_VALOR of 50000, so the capital is not raised, and
// the pending "N" is cleared to "S" with no message.
void TestPreValidacao::printedDeclarationIsCleared() {
    test::Installation inst;
    subgroup(inst, {{QStringLiteral("SBG_CONTRIB"), QStringLiteral("S")},
                    {QStringLiteral("SBG_IMPR_DPS"), QStringLiteral("S")}});
    // An alteration that does not raise the capital needs no declaration.
    life(inst, 11111111111, 2,
         {{QStringLiteral("MOV_FLAG_PROPOSTA"), QStringLiteral("N")},
          {QStringLiteral("MOV_CAPITAL_ANT"), 50000}});
    QVERIFY(PRE_VALIDACAO(inst.session, kModoMovimento));
    QCOMPARE(shown(inst), QStringList());
    QCOMPARE(flag(inst, 11111111111), QStringLiteral("S"));
}

// A pending "N" row with a refused CPF is first marked "X". Once its CPF is corrected and the
// check runs again, the row goes back to "N", so the error mark did not erase the pending
// declaration.
void TestPreValidacao::errorMarkKeepsAPendingDeclaration() {
    test::Installation inst;
    subgroup(inst, {{QStringLiteral("SBG_CONTRIB"), QStringLiteral("S")},
                    {QStringLiteral("SBG_IMPR_DPS"), QStringLiteral("S")}});
    // An inclusion whose declaration was never printed, with a wrong CPF.
    life(inst, 11111111111, 1,
         {{QStringLiteral("MOV_FLAG_PROPOSTA"), QStringLiteral("N")},
          {QStringLiteral("MOV_CPF"), qint64(12345678900)}});
    QVERIFY(!PRE_VALIDACAO(inst.session, kModoMovimento));
    QCOMPARE(flag(inst, 11111111111), QStringLiteral("X"));

    inst.db.exec(QStringLiteral("UPDATE MOVIMENTO SET MOV_CPF = ?"), {qint64(11111111111)});
    // Cleared so that the second run's messages are read from the start.
    inst.ui.shown.clear();
    QVERIFY(!PRE_VALIDACAO(inst.session, kModoMovimento));
    // Only the first 37 characters, the opening sentence of the declaration notice, are compared.
    QCOMPARE(shown(inst).value(0).left(37),
             QStringLiteral("Há movimentação sem impressão de DSA."));
    QCOMPARE(flag(inst, 11111111111), QStringLiteral("N"));
}

// Rows left "X" by an earlier run return to "S" once they pass in base mode, whatever their
// MOV_TPMOV: an inclusion (1), an unchanged life (0) and an exclusion (7) alike.
void TestPreValidacao::previousMarkGoesWhenTheRowPasses() {
    test::Installation inst;
    subgroup(inst);
    life(inst, 11111111111, 1, {{QStringLiteral("MOV_FLAG_PROPOSTA"), QStringLiteral("X")}});
    life(inst, 22222222222, 0, {{QStringLiteral("MOV_FLAG_PROPOSTA"), QStringLiteral("X")}});
    life(inst, 33333333333, 7, {{QStringLiteral("MOV_FLAG_PROPOSTA"), QStringLiteral("X")}});
    QVERIFY(PRE_VALIDACAO(inst.session, kModoBase));
    QCOMPARE(flag(inst, 11111111111), QStringLiteral("S"));
    QCOMPARE(flag(inst, 22222222222), QStringLiteral("S"));
    QCOMPARE(flag(inst, 33333333333), QStringLiteral("S"));
}

// A message box waits for the user: the database must not be held meanwhile.
void TestPreValidacao::messagesWaitForTheTransactionToEnd() {
    test::Installation inst;
    subgroup(inst);
    // One life whose CPF passes, and one whose CPF of 123 is refused and marked.
    life(inst, 52998224725, 1);
    life(inst, 11144477735, 1, {{QStringLiteral("MOV_CPF"), 123}});
    int heldWhileShown = 0;
    // The hook runs as each message is recorded and counts the messages shown while a database
    // transaction is open.
    inst.ui.onShown = [&](const RecordingInteraction::Shown&) {
        heldWhileShown += inst.db.inTransaction() ? 1 : 0;
    };
    QVERIFY(!PRE_VALIDACAO(inst.session, kModoMovimento));
    // The refused CPF's message comes first, then the closing hint, so at least two messages are
    // recorded.
    QVERIFY(inst.ui.shown.size() >= 2);  // the check's message, then the hint
    QCOMPARE(shown(inst).last(), kHint);
    QCOMPARE(heldWhileShown, 0);
    QCOMPARE(flag(inst, 11144477735), QStringLiteral("X"));  // the marks were committed
    QCOMPARE(flag(inst, 52998224725), QStringLiteral("S"));
}

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication; the .moc include is needed because
// the Q_OBJECT class is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(TestPreValidacao)
#include "tst_prevalidacao.moc"
