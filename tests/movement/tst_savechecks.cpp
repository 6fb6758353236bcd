/*
 * Tests verificarVida and mostrarAvisos, the checks run on a typed life before it is saved. Each
 * table row starts from baseLife and baseParams, applies one Change lambda to the life, the
 * parameters or both, and runs verificarVida against a FixedClock pinned to kToday. It then
 * compares the single resulting aviso's check number, text, focus field and whether saving may
 * proceed. The separate tests cover several more cases: verificarVida writes normalised fields
 * back into the life it is given, several warnings pile up in check order ahead of the refusal,
 * salary capital is capped by the life's own age tier, and mostrarAvisos shows every aviso with a
 * warning icon and kTitle.
 */
#include <QtTest>
#include <functional>

#include "common/Clock.h"
#include "common/UserInteraction.h"
#include "movement/SaveChecks.h"
#include "session/Parametros.h"

using namespace quorvel;

using Change = std::function<void(VidaDigitada&, Parametros&)>;
// Registers std::function as a Qt metatype so addColumn<Change> and QFETCH can carry the lambda in
// a data column; without it the table does not compile.
Q_DECLARE_METATYPE(Change)

class TestSaveChecks : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs check_data with check by name and runs check once per row added there.
    void check_data();
    void check();
    void normalisedFieldsAreWrittenBack();
    void warningsComeBeforeTheRefusalInOrder();
    void salaryCapitalUsesTheLifesOwnAge();
    void messagesAreShownWithWarningIconAndTitle();
};

namespace {

// Every test builds its FixedClock from this date, so ages and "not after today" limits are
// stable; for example, a birth date of 13/12/2026 is one day ahead and is refused by check 7.
const QDate kToday(2026, 12, 12);

// Parameters under which baseLife passes every check: minimum capital 1000, tier-1 age limit 65
// with maximum 100000, and SBG_TERMVIG 30/11/2026, the bound the admission rows test against.
Parametros baseParams() {
    Parametros p;
    p.SBG_TPIDENT = 1;
    p.SBG_TPVALOR = 3;
    p.SBG_MIGR_NTV = QStringLiteral("N");
    p.SBG_CONTRIB = QStringLiteral("N");
    p.SBG_IMPR_DPS = QStringLiteral("S");
    p.SBG_NOVO = QStringLiteral("N");
    p.SBG_CAPMIN = 1000;
    p.SBG_IDADE_MAX[0] = 65;
    p.SBG_CAPMAX[0] = 100000;
    p.SBG_MULTSAL = 10;
    p.SBG_TERMVIG = QDate(2026, 11, 30);
    return p;
}

// A titular that passes every check.
VidaDigitada baseLife() {
    // Birth 10/05/1980 gives age 46 on kToday, under the 65 limit, and "50.000" reads as 50000,
    // between SBG_CAPMIN and SBG_CAPMAX[0]; normalisedFieldsAreWrittenBack confirms both numbers.
    VidaDigitada v;
    v.identificacao = QStringLiteral("12345678909");
    v.tipo = 1;
    v.nome = QStringLiteral("MARIA D'AVILA");
    v.nascimento = QStringLiteral("10/05/1980");
    v.estadoCivil = 2;
    v.sexo = 2;
    v.cpf = QStringLiteral("12345678909");
    v.documentoNumero = QStringLiteral("7123456");
    v.documentoDigito = QStringLiteral("X");
    v.documentoOrgao = QStringLiteral("SSP");
    v.documentoUf = QStringLiteral("SP");
    v.documentoEmissao = QStringLiteral("01/01/2000");
    v.valor = QStringLiteral("50.000");
    return v;
}

// A spouse inclusion whose titular is a married man.
void spouseInclusion(VidaDigitada& v) {
    // With the titular married (2), the life's own estadoCivil of 2 matches, and titularSexo 1
    // differs from the life's sexo 2, so neither check 15 nor 17 fires; rows then change one
    // titular field to trip each check.
    v.tipo = 2;
    v.inclusao = true;
    v.titularEstadoCivil = 2;
    v.titularSexo = 1;
}

// SBG_TPIDENT 2 makes the identification an employee number, so "4711" is not checked as a CPF;
// identificacao and matricula are kept equal.
void employeeNumbers(VidaDigitada& v, Parametros& p) {
    p.SBG_TPIDENT = 2;
    v.identificacao = QStringLiteral("4711");
    v.matricula = QStringLiteral("4711");
}

}  // namespace

void TestSaveChecks::check_data() {
    QTest::addColumn<Change>("change");
    QTest::addColumn<int>("check");  // 0: passes without a message
    QTest::addColumn<QString>("message");
    // Focus is held as a plain int because the row lambda converts the CampoVida value, and check
    // compares it against int(foco).
    QTest::addColumn<int>("focus");
    QTest::addColumn<bool>("goesOn");

    using F = CampoVida;
    auto row = [](const char* name, Change c, int check, const QString& msg, F focus, bool on) {
        QTest::newRow(name) << c << check << msg << int(focus) << on;
    };
    // Leaves both base objects untouched, for the row that expects a clean pass.
    const Change none = [](VidaDigitada&, Parametros&) {};

    row("passes", none, 0, QString(), F::Nenhum, true);
    row(
        "1 identification blank", [](VidaDigitada& v, Parametros&) { v.identificacao = "  "; }, 1,
        "Identificação é obrigatória", F::Identificacao, false);
    row(
        "2 identification not a CPF",
        [](VidaDigitada& v, Parametros&) { v.identificacao = "12345678900"; }, 2,
        "Identificação deve ser um CPF válido", F::Identificacao, false);
    row("2 not run for employee numbers", employeeNumbers, 0, QString(), F::Nenhum, true);
    row(
        "3 type", [](VidaDigitada& v, Parametros&) { v.tipo = 0; }, 3, "Tipo é obrigatório",
        F::OpcaoTitular, false);
    row(
        "4 name", [](VidaDigitada& v, Parametros&) { v.nome = " "; }, 4, "Nome é obrigatório",
        F::Nome, false);
    row(
        "5 birth date", [](VidaDigitada& v, Parametros&) { v.nascimento = ""; }, 5,
        "Data de Nascimento é obrigatória", F::Nascimento, false);
    row(
        "6 birth date invalid", [](VidaDigitada& v, Parametros&) { v.nascimento = "31/02/1980"; },
        6, "Data de Nascimento inválida", F::Nascimento, false);
    row(
        "7 birth date tomorrow", [](VidaDigitada& v, Parametros&) { v.nascimento = "13/12/2026"; },
        7, "Data de Nascimento Não Permitida", F::Nascimento, false);
    // SBG_MIGR_NTV "S" makes the admission date required, and baseLife has none, so check 8
    // refuses; with "N" an empty admission passes.
    row(
        "8 admission missing", [](VidaDigitada&, Parametros& p) { p.SBG_MIGR_NTV = "S"; }, 8,
        "Data de admissao é obrigatória", F::Admissao, false);
    row(
        "8 admission not asked otherwise", [](VidaDigitada& v, Parametros&) { v.admissao = ""; }, 0,
        QString(), F::Nenhum, true);
    row(
        "9 admission invalid",
        [](VidaDigitada& v, Parametros& p) {
            p.SBG_MIGR_NTV = "S";
            v.admissao = "32/01/2020";
        },
        9, "Data de admissao inválida", F::Admissao, false);
    row(
        "10 admission after end of period",
        [](VidaDigitada& v, Parametros& p) {
            p.SBG_MIGR_NTV = "S";
            v.admissao = "01/12/2026";
        },
        10, "Data de admissao Não Permitida", F::Admissao, false);
    // The admission bound is inclusive: a date equal to SBG_TERMVIG (30/11/2026) passes, and
    // 01/12/2026 fails check 10.
    row(
        "10 admission on the last day",
        [](VidaDigitada& v, Parametros& p) {
            p.SBG_MIGR_NTV = "S";
            v.admissao = "30/11/2026";
        },
        0, QString(), F::Nenhum, true);
    // Minimum age is 14 on kToday: a life born 13/12/2012 is still 13 and is refused, while one
    // born 12/12/2012 turns 14 that day.
    row(
        "11 age 13", [](VidaDigitada& v, Parametros&) { v.nascimento = "13/12/2012"; }, 11,
        "Idade abaixo do limite", F::Nascimento, false);
    row(
        "11 age 14 on the birthday",
        [](VidaDigitada& v, Parametros&) {
            v.nascimento = "12/12/2012";
            // The issue date moves to the birth date because the base issue date, 01/01/2000,
            // would fall before a 2012 birth and fail the document check.
            v.documentoEmissao = "12/12/2012";
        },
        0, QString(), F::Nenhum, true);
    // A life born 10/05/1950 is 76, above the limit of 65; check 12 only warns, so the verdict
    // stays approved.
    row(
        "12 above the age limit warns",
        [](VidaDigitada& v, Parametros&) { v.nascimento = "10/05/1950"; }, 12,
        "Idade acima do limite - sujeito a análise", F::Nascimento, true);
    row(
        "12 no limit, no warning",
        [](VidaDigitada& v, Parametros& p) {
            v.nascimento = "10/05/1950";
            // A zero age limit turns check 12 off.
            p.SBG_IDADE_MAX[0] = 0;
        },
        0, QString(), F::Nenhum, true);
    row(
        "13 marital status", [](VidaDigitada& v, Parametros&) { v.estadoCivil = 0; }, 13,
        "Estado Civil é obrigatório", F::EstadoCivil, false);
    row(
        "14 spouse not married warns",
        [](VidaDigitada& v, Parametros&) {
            // A non-inclusion life of tipo 2 whose estadoCivil is 1 gets warning 14, with no focus
            // field, and saving goes on.
            v.tipo = 2;
            v.inclusao = false;
            v.estadoCivil = 1;
        },
        14, "Estado civil incoerente - verifique", F::Nenhum, true);
    row(
        "15 spouse status differs from titular",
        [](VidaDigitada& v, Parametros&) {
            spouseInclusion(v);
            v.titularEstadoCivil = 4;
        },
        15, "Estado civil diferente do titular", F::EstadoCivil, false);
    row(
        "15 spouse inclusion that matches",
        [](VidaDigitada& v, Parametros&) { spouseInclusion(v); }, 0, QString(), F::Nenhum, true);
    row(
        "16 sex", [](VidaDigitada& v, Parametros&) { v.sexo = 0; }, 16, "Sexo é obrigatório",
        F::OpcaoMasculino, false);
    row(
        "17 spouse of the same sex",
        [](VidaDigitada& v, Parametros&) {
            spouseInclusion(v);
            // The same sex as the titular refuses with no focus field, unlike most refusals.
            v.titularSexo = 2;
        },
        17, "Sexo igual ao do titular", F::Nenhum, false);
    row(
        "18 CPF",
        [](VidaDigitada& v, Parametros& p) {
            employeeNumbers(v, p);
            v.cpf = "123";
        },
        18, "CPF inválido", F::Cpf, false);
    row(
        "19 employee number empty",
        [](VidaDigitada& v, Parametros& p) {
            employeeNumbers(v, p);
            v.matricula = "";
        },
        19, "Matricula é obrigatória", F::Identificacao, false);
    row(
        "19 employee number zero",
        [](VidaDigitada& v, Parametros& p) {
            employeeNumbers(v, p);
            // "0" counts as no employee number, the same as empty; that is the value normalisation
            // writes for an empty matricula.
            v.matricula = "0";
        },
        19, "Matricula é obrigatória", F::Identificacao, false);
    row(
        "20 PIS",
        [](VidaDigitada& v, Parametros& p) {
            // SBG_TPIDENT 3 makes the PIS the identification, so an empty pis refuses with focus
            // on Identificacao rather than Pis.
            p.SBG_TPIDENT = 3;
            v.identificacao = "12345678901";
            v.pis = "";
        },
        20, "PIS é obrigatório", F::Identificacao, false);
    // Outside TPIDENT 3, a PIS of seven characters is refused, while eight characters or "0",
    // which stands for none, pass.
    row(
        "21 PIS too short", [](VidaDigitada& v, Parametros&) { v.pis = "1234567"; }, 21,
        "PIS inválido", F::Pis, false);
    row(
        "21 PIS of eight", [](VidaDigitada& v, Parametros&) { v.pis = "12345678"; }, 0, QString(),
        F::Nenhum, true);
    row(
        "21 PIS zero", [](VidaDigitada& v, Parametros&) { v.pis = "0"; }, 0, QString(), F::Nenhum,
        true);
    row(
        "22 document", [](VidaDigitada& v, Parametros&) { v.documentoNumero = "1234567"; }, 22,
        "Documento Inválido ou Incompleto", F::DocumentoNumero, false);
    row(
        "22 no document at all",
        [](VidaDigitada& v, Parametros&) {
            v.documentoNumero = "";
            v.documentoDigito = "";
            v.documentoOrgao = "";
            v.documentoUf = "";
            // Everything blank plus a 00/00/0000 issue date counts as no document and passes.
            v.documentoEmissao = "00/00/0000";
        },
        0, QString(), F::Nenhum, true);
    row(
        "23 value", [](VidaDigitada& v, Parametros&) { v.valor = " "; }, 23, "Valor é obrigatório",
        F::Valor, false);
    row(
        "24 value 0", [](VidaDigitada& v, Parametros&) { v.valor = "0"; }, 24,
        "Valor não pode ser 0", F::Valor, false);
    row(
        "24 value 0,00",
        [](VidaDigitada& v, Parametros& p) {
            // Zero is refused in both value formats: "0" under SBG_TPVALOR 3 and "0,00" under 2.
            p.SBG_TPVALOR = 2;
            v.valor = "0,00";
        },
        24, "Valor não pode ser 0", F::Valor, false);
    // Values use dots as thousands separators: 999 is below the minimum of 1000, "1.000" sits
    // exactly on it and passes, and "100.001" is one above the 100000 maximum.
    row(
        "25 capital below minimum", [](VidaDigitada& v, Parametros&) { v.valor = "999"; }, 25,
        "Capital menor que o mínimo permitido", F::Nenhum, false);
    row(
        "25 capital at minimum", [](VidaDigitada& v, Parametros&) { v.valor = "1.000"; }, 0,
        QString(), F::Nenhum, true);
    row(
        "26 capital above maximum", [](VidaDigitada& v, Parametros&) { v.valor = "100.001"; }, 26,
        "Capital maior que o máximo permitido", F::Nenhum, false);
    row(
        "no limits on a salary",
        [](VidaDigitada& v, Parametros& p) {
            // With SBG_TPVALOR 1, the row expects even 1.000.000,00 to pass, and with 4 it expects
            // 0,01 to pass despite the 1000 minimum.
            p.SBG_TPVALOR = 1;
            v.valor = "1.000.000,00";
        },
        0, QString(), F::Nenhum, true);
    row(
        "no limits on a premium",
        [](VidaDigitada& v, Parametros& p) {
            p.SBG_TPVALOR = 4;
            v.valor = "0,01";
        },
        0, QString(), F::Nenhum, true);
}

void TestSaveChecks::check() {
    QFETCH(Change, change);
    QFETCH(int, check);
    QFETCH(QString, message);
    QFETCH(int, focus);
    QFETCH(bool, goesOn);

    // Fresh copies for each row keep the rows independent of one another.
    VidaDigitada life = baseLife();
    Parametros p = baseParams();
    change(life, p);
    const FixedClock clock(kToday);
    // verificarVida may write normalised fields into life; here that only touches the local copy.
    const VeredictoVida v = verificarVida(life, p, clock);

    // aprovado must match goesOn even for warning rows, because warnings do not stop the save.
    QCOMPARE(v.aprovado(), goesOn);
    if (check == 0) {
        QVERIFY(v.avisos.empty());
        return;
    }
    // Each row's change must trip exactly one check, or this count fails.
    QCOMPARE(int(v.avisos.size()), 1);
    QCOMPARE(v.avisos.front().verificacao, check);
    QCOMPARE(v.avisos.front().texto, message);
    QCOMPARE(int(v.avisos.front().foco), focus);
    QCOMPARE(v.avisos.front().prossegue, goesOn);
    // recusa() is non-null exactly when the verdict refuses.
    QCOMPARE(v.recusa() != nullptr, !goesOn);
}

// verificarVida writes back what it normalises: a ten-digit CPF is left-padded to 01234567890, an
// empty matricula and pis become "0", and the verdict reports age 46 and capital 50000.
void TestSaveChecks::normalisedFieldsAreWrittenBack() {
    VidaDigitada life = baseLife();
    life.identificacao = QStringLiteral("1234567890");
    life.cpf = QStringLiteral("1234567890");
    life.matricula = QString();
    life.pis = QString();
    const FixedClock clock(kToday);
    const VeredictoVida v = verificarVida(life, baseParams(), clock);
    QVERIFY(v.aprovado());
    QCOMPARE(life.identificacao, QStringLiteral("01234567890"));
    QCOMPARE(life.cpf, QStringLiteral("01234567890"));
    QCOMPARE(life.matricula, QStringLiteral("0"));
    QCOMPARE(life.pis, QStringLiteral("0"));
    QCOMPARE(v.idade, 46);
    QCOMPARE(v.capital, qint64(50000));
}

// Born 1950 gives warning 12, a non-inclusion tipo 2 with estadoCivil 3 gives warning 14, and the
// bad CPF refuses with 18; the avisos come in that order, with recusa() pointing at the last one.
void TestSaveChecks::warningsComeBeforeTheRefusalInOrder() {
    VidaDigitada life = baseLife();
    life.nascimento = QStringLiteral("10/05/1950");
    life.tipo = 2;
    life.inclusao = false;
    life.estadoCivil = 3;
    life.cpf = QStringLiteral("12345678900");
    const FixedClock clock(kToday);
    const VeredictoVida v = verificarVida(life, baseParams(), clock);
    QVERIFY(!v.aprovado());
    QCOMPARE(int(v.avisos.size()), 3);
    QCOMPARE(v.avisos[0].verificacao, 12);
    QCOMPARE(v.avisos[1].verificacao, 14);
    QCOMPARE(v.avisos[2].verificacao, 18);
    QCOMPARE(v.recusa()->texto, QStringLiteral("CPF inválido"));
}

// Salary 15.000,00 times SBG_MULTSAL 10 gives 150000. At age 30 (tier 1, max 300000) it stays
// 150000; at 50 (tier 2, max 100000) it is cut to 100000, and both lives are still approved.
void TestSaveChecks::salaryCapitalUsesTheLifesOwnAge() {
    Parametros p = baseParams();
    p.SBG_TPVALOR = 1;
    p.SBG_IDADE_MAX = {40, 60, 0, 0, 0, 0};
    p.SBG_CAPMAX = {300000, 100000, 0, 0, 0, 0};
    const FixedClock clock(kToday);

    VidaDigitada young = baseLife();
    young.nascimento = QStringLiteral("10/05/1996");  // 30
    young.valor = QStringLiteral("15.000,00");
    VidaDigitada older = young;
    older.nascimento = QStringLiteral("10/05/1976");  // 50

    const VeredictoVida a = verificarVida(young, p, clock);
    const VeredictoVida b = verificarVida(older, p, clock);
    QVERIFY(a.aprovado());
    QVERIFY(b.aprovado());
    QCOMPARE(a.capital, qint64(150000));
    QCOMPARE(b.capital, qint64(100000));
}

// Warning 12 and refusal 24 are both shown, in order, each with Icon::Warning and kTitle, as
// RecordingInteraction records them.
void TestSaveChecks::messagesAreShownWithWarningIconAndTitle() {
    VidaDigitada life = baseLife();
    life.nascimento = QStringLiteral("10/05/1950");
    life.valor = QStringLiteral("0");
    const FixedClock clock(kToday);
    const VeredictoVida v = verificarVida(life, baseParams(), clock);
    RecordingInteraction ui;
    mostrarAvisos(v, ui);
    QCOMPARE(ui.texts(), QStringList({QStringLiteral("Idade acima do limite - sujeito a análise"),
                                      QStringLiteral("Valor não pode ser 0")}));
    for (const auto& s : ui.shown) {
        QCOMPARE(s.icon, Icon::Warning);
        QCOMPARE(s.title, kTitle);
    }
}

// Runs the tests without a GUI application object; the .moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSaveChecks)
#include "tst_savechecks.moc"
