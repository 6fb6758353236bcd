/*
 * Table-driven tests for the individual validation rules: Valida_CPF, which checks a CPF and pads
 * it in place, Valida_Documento, Calcula_Idade, Verifica_Capital with its age tiers, Verifica_DSA
 * and Capital_Do_Salario. Each *_data slot adds rows, and its same-named partner fetches them,
 * builds a Parametros with only the fields the rule reads, calls the function and compares the
 * result. The tiers helper fills the age-limit and capital-maximum arrays from the front, so rows
 * list only the tiers they use.
 */
#include <QtTest>

#include "common/Clock.h"
#include "movement/ValidationRules.h"
#include "session/Parametros.h"

using namespace quorvel;

using Tiers = QList<int>;
using Caps = QList<qint64>;

class TestValidationRules : public QObject {
    Q_OBJECT
private slots:
    void cpf_data();
    void cpf();
    void documento_data();
    void documento();
    void idade_data();
    void idade();
    void capital_data();
    void capital();
    void dsa_data();
    void dsa();
    void capitalDoSalario_data();
    void capitalDoSalario();
};

namespace {

// Copies the given entries into SBG_IDADE_MAX and SBG_CAPMAX from index 0 on, and later slots keep
// their default; callers pass at most six values.
Parametros tiers(const Tiers& ages, const Caps& caps) {
    Parametros p;
    for (int i = 0; i < ages.size(); ++i)
        p.SBG_IDADE_MAX[i] = ages.at(i);
    for (int i = 0; i < caps.size(); ++i)
        p.SBG_CAPMAX[i] = caps.at(i);
    return p;
}

}  // namespace

void TestValidationRules::cpf_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("writtenBack");

    // Both rows carry correct check digits, while changing either of the last two digits of the
    // first (434, 435) makes it fail.
    QTest::newRow("valid") << "12345678909" << true << "12345678909";
    QTest::newRow("valid other") << "52998224725" << true << "52998224725";
    QTest::newRow("wrong second digit") << "12345678908" << false << "12345678908";
    QTest::newRow("wrong first digit") << "12345678919" << false << "12345678919";
    // The rows expect repeated-digit inputs of ones and twos to pass, and of zeros, eights and
    // nines to fail.
    QTest::newRow("eleven ones pass") << "11111111111" << true << "11111111111";
    QTest::newRow("eleven twos pass") << "22222222222" << true << "22222222222";
    QTest::newRow("all zeros") << "00000000000" << false << "00000000000";
    QTest::newRow("all eights") << "88888888888" << false << "88888888888";
    QTest::newRow("all nines") << "99999999999" << false << "99999999999";
    // Ten- and five-digit inputs are left-padded with zeros to eleven, and the padded form is both
    // checked and written back; "0000000000" pads to all zeros and is still refused.
    QTest::newRow("ten digits padded") << "1234567890" << true << "01234567890";
    QTest::newRow("five digits padded") << "00191" << true << "00000000191";
    QTest::newRow("ten zeros padded, refused") << "0000000000" << false << "00000000000";
    QTest::newRow("padded, wrong digit") << "1234567891" << false << "01234567891";
    // Three- and four-character inputs are refused and left as typed, as are empty, twelve-digit,
    // lettered and punctuated inputs.
    QTest::newRow("four characters") << "1234" << false << "1234";
    QTest::newRow("three digits") << "191" << false << "191";
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("twelve digits") << "123456789091" << false << "123456789091";
    QTest::newRow("letter") << "1234567890a" << false << "1234567890a";
    QTest::newRow("punctuated") << "123.456.789-09" << false << "123.456.789-09";
}

void TestValidationRules::cpf() {
    QFETCH(QString, input);
    QFETCH(bool, valid);
    QFETCH(QString, writtenBack);
    // A modifiable copy, because Valida_CPF takes the string by reference and may pad it.
    QString cpf = input;
    QCOMPARE(Valida_CPF(cpf), valid);
    QCOMPARE(cpf, writtenBack);
}

void TestValidationRules::documento_data() {
    QTest::addColumn<QString>("migr");
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("orgao");
    QTest::addColumn<QString>("uf");
    QTest::addColumn<QString>("emissao");
    QTest::addColumn<bool>("valid");

    // Birth 10/05/1980, today 12/12/2026.
    QTest::newRow("empty document") << "N"
                                    << ""
                                    << ""
                                    << ""
                                    << "00/00/0000" << true;
    // Blank-only fields count as empty, so this is still no document and passes.
    QTest::newRow("empty, blanks") << "N"
                                   << "   "
                                   << " "
                                   << "  "
                                   << "00/00/0000" << true;
    // An otherwise empty document with an issue date or a UF is incomplete and refused, unless
    // SBG_MIGR_NTV is "S", where the UF alone is ignored.
    QTest::newRow("empty but issue date") << "N"
                                          << ""
                                          << ""
                                          << ""
                                          << "01/01/2000" << false;
    QTest::newRow("empty but state") << "N"
                                     << ""
                                     << ""
                                     << "SP"
                                     << "00/00/0000" << false;
    QTest::newRow("empty, state ignored when S") << "S"
                                                 << ""
                                                 << ""
                                                 << "SP"
                                                 << "00/00/0000" << true;
    QTest::newRow("complete") << "N"
                              << "7123456"
                              << "SSP"
                              << "SP"
                              << "01/01/2000" << true;
    // Surrounding spaces around the number are trimmed before checking.
    QTest::newRow("number trimmed") << "N"
                                    << "  7123456 "
                                    << "SSP"
                                    << "SP"
                                    << "01/01/2000" << true;
    // Numbers beginning with the runs named in these rows are refused even when every other field
    // is valid.
    QTest::newRow("digits 1 to 7") << "N"
                                   << "1234567"
                                   << "SSP"
                                   << "SP"
                                   << "01/01/2000" << false;
    QTest::newRow("starts 012345") << "N"
                                   << "0123456"
                                   << "SSP"
                                   << "SP"
                                   << "01/01/2000" << false;
    QTest::newRow("starts 654321") << "N"
                                   << "654321X"
                                   << "SSP"
                                   << "SP"
                                   << "01/01/2000" << false;
    QTest::newRow("starts 111111") << "N"
                                   << "1111119"
                                   << "SSP"
                                   << "SP"
                                   << "01/01/2000" << false;
    QTest::newRow("starts 000000") << "N"
                                   << "0000001"
                                   << "SSP"
                                   << "SP"
                                   << "01/01/2000" << false;
    // Six characters is the shortest number accepted; five is refused.
    QTest::newRow("six characters") << "N"
                                    << "712345"
                                    << "SSP"
                                    << "SP"
                                    << "01/01/2000" << true;
    QTest::newRow("five characters") << "N"
                                     << "71234"
                                     << "SSP"
                                     << "SP"
                                     << "01/01/2000" << false;
    QTest::newRow("no body") << "N"
                             << "7123456"
                             << "  "
                             << "SP"
                             << "01/01/2000" << false;
    // With a number given, the issue date must be a real calendar date, not 00/00/0000, and lie
    // between the birth date 10/05/1980 and today, both ends included.
    QTest::newRow("issue not a date") << "N"
                                      << "7123456"
                                      << "SSP"
                                      << "SP"
                                      << "31/02/2000" << false;
    QTest::newRow("issue zero date") << "N"
                                     << "7123456"
                                     << "SSP"
                                     << "SP"
                                     << "00/00/0000" << false;
    QTest::newRow("issue before birth") << "N"
                                        << "7123456"
                                        << "SSP"
                                        << "SP"
                                        << "09/05/1980" << false;
    QTest::newRow("issue on birth day") << "N"
                                        << "7123456"
                                        << "SSP"
                                        << "SP"
                                        << "10/05/1980" << true;
    QTest::newRow("issue today") << "N"
                                 << "7123456"
                                 << "SSP"
                                 << "SP"
                                 << "12/12/2026" << true;
    QTest::newRow("issue tomorrow") << "N"
                                    << "7123456"
                                    << "SSP"
                                    << "SP"
                                    << "13/12/2026" << false;
    // A missing UF is allowed only when SBG_MIGR_NTV is exactly "S"; "N" and "X" refuse it.
    QTest::newRow("no state") << "N"
                              << "7123456"
                              << "SSP"
                              << ""
                              << "01/01/2000" << false;
    QTest::newRow("no state, S") << "S"
                                 << "7123456"
                                 << "SSP"
                                 << ""
                                 << "01/01/2000" << true;
    QTest::newRow("no state, X") << "X"
                                 << "7123456"
                                 << "SSP"
                                 << ""
                                 << "01/01/2000" << false;
}

void TestValidationRules::documento() {
    QFETCH(QString, migr);
    QFETCH(QString, numero);
    QFETCH(QString, orgao);
    QFETCH(QString, uf);
    QFETCH(QString, emissao);
    QFETCH(bool, valid);
    // Only SBG_MIGR_NTV is set, so the expected results depend on no other parameter.
    Parametros p;
    p.SBG_MIGR_NTV = migr;
    const FixedClock clock(QDate(2026, 12, 12));
    QCOMPARE(Valida_Documento(p, clock.today(), numero, orgao, uf, emissao,
                              QStringLiteral("10/05/1980")),
             valid);
}

void TestValidationRules::idade_data() {
    QTest::addColumn<QDate>("birth");
    QTest::addColumn<QDate>("reference");
    QTest::addColumn<int>("age");

    // Ages are whole years, and the birthday itself counts: born 15/06/1990, a person is 35 on
    // 14/06/2026 and 36 on 15/06/2026.
    QTest::newRow("day before birthday") << QDate(1990, 6, 15) << QDate(2026, 6, 14) << 35;
    QTest::newRow("birthday") << QDate(1990, 6, 15) << QDate(2026, 6, 15) << 36;
    QTest::newRow("day after birthday") << QDate(1990, 6, 15) << QDate(2026, 6, 16) << 36;
    QTest::newRow("month before") << QDate(1990, 6, 15) << QDate(2026, 5, 20) << 35;
    // Someone born on 29 February turns a year older on 1 March in common years (25 on 28/02/2026,
    // 26 on 01/03/2026) and on 29 February in leap years.
    QTest::newRow("29 Feb, 28 Feb of common year")
        << QDate(2000, 2, 29) << QDate(2026, 2, 28) << 25;
    QTest::newRow("29 Feb, 1 Mar of common year") << QDate(2000, 2, 29) << QDate(2026, 3, 1) << 26;
    QTest::newRow("29 Feb, 28 Feb of leap year") << QDate(2000, 2, 29) << QDate(2028, 2, 28) << 27;
    QTest::newRow("29 Feb, 29 Feb of leap year") << QDate(2000, 2, 29) << QDate(2028, 2, 29) << 28;
    // Born 1 March, the person is still 27 on 29/02/2028, since the anniversary has not yet come.
    QTest::newRow("born on 1 Mar, ref 29 Feb") << QDate(2000, 3, 1) << QDate(2028, 2, 29) << 27;
    QTest::newRow("same year") << QDate(2026, 1, 1) << QDate(2026, 12, 31) << 0;
}

void TestValidationRules::idade() {
    QFETCH(QDate, birth);
    QFETCH(QDate, reference);
    QFETCH(int, age);
    QCOMPARE(Calcula_Idade(birth, reference), age);
}

void TestValidationRules::capital_data() {
    QTest::addColumn<Tiers>("ages");
    QTest::addColumn<Caps>("caps");
    QTest::addColumn<QString>("novo");
    QTest::addColumn<int>("impl");
    QTest::addColumn<qint64>("capital");
    QTest::addColumn<int>("age");
    QTest::addColumn<bool>("passes");
    // Verifica_Capital returns whether the capital passes and writes the maximum it applied into
    // its last argument.
    QTest::addColumn<qint64>("maximum");

    // With every age tier zero, SBG_CAPMAX[0] is the maximum at any age, even 90.
    const Tiers none{0, 0, 0, 0, 0, 0};
    const Caps one{100000};
    QTest::newRow("no tiers: at CAP_1")
        << none << one << "N" << 0 << qint64(100000) << 90 << true << qint64(100000);
    QTest::newRow("no tiers: above CAP_1")
        << none << one << "N" << 0 << qint64(100001) << 20 << false << qint64(100000);

    // Tier 1 alone: any age takes CAP_1 as maximum.
    const Tiers t1{60, 0, 0, 0, 0, 0};
    const Caps c1{200000};
    QTest::newRow("one tier, older, within")
        << t1 << c1 << "N" << 0 << qint64(150000) << 70 << true << qint64(200000);
    QTest::newRow("one tier, older, above")
        << t1 << c1 << "N" << 0 << qint64(250000) << 70 << false << qint64(200000);
    QTest::newRow("one tier, younger")
        << t1 << c1 << "N" << 0 << qint64(150000) << 30 << true << qint64(200000);

    // Tier 1 covers ages up to 40 inclusive, with max 300000, and tier 2 covers 41 to 60, with max
    // 100000; 40 itself still gets 300000.
    const Tiers t2{40, 60, 0, 0, 0, 0};
    const Caps c2{300000, 100000};
    QTest::newRow("tier 2 refuses")
        << t2 << c2 << "N" << 0 << qint64(150000) << 50 << false << qint64(100000);
    QTest::newRow("tier 1 accepts")
        << t2 << c2 << "N" << 0 << qint64(150000) << 30 << true << qint64(300000);
    QTest::newRow("age at tier 1 bound")
        << t2 << c2 << "N" << 0 << qint64(150000) << 40 << true << qint64(300000);
    // At 61, past the last set tier, the rows expect 90000 to pass reporting 300000 and 150000 to
    // fail reporting 100000.
    QTest::newRow("above the last tier, small capital")
        << t2 << c2 << "N" << 0 << qint64(90000) << 61 << true << qint64(300000);
    QTest::newRow("above the last tier, large capital")
        << t2 << c2 << "N" << 0 << qint64(150000) << 61 << false << qint64(100000);

    const Tiers t6{30, 40, 50, 60, 70, 80};
    const Caps c6{600000, 500000, 400000, 300000, 200000, 100000};
    // Tier 6 covers ages above 70 up to 80, so 75 takes CAP_6 of 100000; at 85 the rows still
    // expect 100000.
    QTest::newRow("tier 6 past IDADE_5")
        << t6 << c6 << "N" << 0 << qint64(150000) << 75 << false << qint64(100000);
    QTest::newRow("tier 6 past IDADE_6")
        << t6 << c6 << "N" << 0 << qint64(150000) << 85 << false << qint64(100000);
    QTest::newRow("tier 5 refuses")
        << t6 << c6 << "N" << 0 << qint64(250000) << 65 << false << qint64(200000);
    // Age 65 lands in tier 5 (60 to 70), whose maximum of 200000 is reported whether the capital
    // passes or fails.
    QTest::newRow("tier 5 passes, keeps its maximum")
        << t6 << c6 << "N" << 0 << qint64(150000) << 65 << true << qint64(200000);
    QTest::newRow("tier 3") << t6 << c6 << "N" << 0 << qint64(400001) << 45 << false
                            << qint64(400000);

    // A zero tier between two set ones is skipped; tier 3 takes over from 0.
    const Tiers gap{40, 0, 60, 0, 0, 0};
    const Caps gapCaps{300000, 0, 100000};
    // At 50, tier 1 (40) is passed and tier 2 is zero, so tier 3 (60, 100000) applies and refuses
    // 150000.
    QTest::newRow("zero tier skipped")
        << gap << gapCaps << "N" << 0 << qint64(150000) << 50 << false << qint64(100000);

    // New subgroup: the implantation age is the limit; with no tier set
    // every capital passes and the maximum stays at CAP_1.
    QTest::newRow("new subgroup, no tier")
        << none << one << "S" << 70 << qint64(999999999) << 50 << true << qint64(100000);
    // With SBG_NOVO "S" but implantation age 0, the single-tier result matches the SBG_NOVO "N"
    // rows: 250000 against 200000 is refused.
    QTest::newRow("new subgroup, no limit")
        << t1 << c1 << "S" << 0 << qint64(250000) << 30 << false << qint64(200000);
    QTest::newRow("new subgroup, tiers")
        << t2 << c2 << "S" << 75 << qint64(150000) << 50 << false << qint64(100000);
}

void TestValidationRules::capital() {
    QFETCH(Tiers, ages);
    QFETCH(Caps, caps);
    QFETCH(QString, novo);
    QFETCH(int, impl);
    QFETCH(qint64, capital);
    QFETCH(int, age);
    QFETCH(bool, passes);
    QFETCH(qint64, maximum);
    Parametros p = tiers(ages, caps);
    p.SBG_NOVO = novo;
    p.SBG_IDADE_IMPL = impl;
    // A sentinel of -1 shows the function actually wrote the maximum, since no row expects -1.
    qint64 got = -1;
    QCOMPARE(Verifica_Capital(p, capital, age, got), passes);
    QCOMPARE(got, maximum);
}

void TestValidationRules::dsa_data() {
    QTest::addColumn<QString>("contrib");
    QTest::addColumn<QString>("imprDps");
    QTest::addColumn<int>("tpvalor");
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("capitalCents");
    QTest::addColumn<qint64>("previousCents");
    QTest::addColumn<bool>("required");

    // Capitals are given in cents for Money::fromCents, so 50000 * u is 50000 whole units.
    const qint64 u = 100;  // cents per unit
    // With regime "*", an inclusion (kind 1) under SBG_TPVALOR 3 or 1 needs the form from 50000
    // up, but not under 2. An alteration needs it only when the capital rises and reaches 50000,
    // and SBG_IMPR_DPS "N" moves the threshold to 350000.
    QTest::newRow("* incl at 50000") << "*"
                                     << "S" << 3 << 1 << 50000 * u << qint64(0) << true;
    QTest::newRow("* incl below 50000") << "*"
                                        << "S" << 3 << 1 << 49999 * u + 99 << qint64(0) << false;
    QTest::newRow("* incl salary kind") << "*"
                                        << "S" << 1 << 1 << 60000 * u << qint64(0) << true;
    QTest::newRow("* incl premium kind") << "*"
                                         << "S" << 2 << 1 << 60000 * u << qint64(0) << false;
    QTest::newRow("* alter raised") << "*"
                                    << "S" << 1 << 2 << 60000 * u << 50000 * u << true;
    QTest::newRow("* alter same") << "*"
                                  << "S" << 1 << 2 << 60000 * u << 60000 * u << false;
    QTest::newRow("* alter raised below 50000") << "*"
                                                << "S" << 3 << 2 << 40000 * u << 30000 * u << false;
    QTest::newRow("* no print below 350000") << "*"
                                             << "N" << 3 << 1 << 60000 * u << qint64(0) << false;
    QTest::newRow("* no print at 350000") << "*"
                                          << "N" << 3 << 1 << 350000 * u << qint64(0) << true;
    // Under regime "N" the inclusion threshold is 350000, and SBG_TPVALOR 4 at 400000 is not
    // required. A raised alteration (kind 2) is required, while kind 7 with a lowered capital is
    // not.
    QTest::newRow("N incl below 350000") << "N"
                                         << "S" << 3 << 1 << 349999 * u << qint64(0) << false;
    QTest::newRow("N incl at 350000") << "N"
                                      << "S" << 3 << 1 << 350000 * u << qint64(0) << true;
    QTest::newRow("N incl premium with IOF") << "N"
                                             << "S" << 4 << 1 << 400000 * u << qint64(0) << false;
    QTest::newRow("N alter raised") << "N"
                                    << "S" << 3 << 2 << 400000 * u << 350000 * u << true;
    QTest::newRow("N alter lowered") << "N"
                                     << "S" << 3 << 7 << 400000 * u << 450000 * u << false;
    // Under "S" any inclusion capital needs the form when SBG_IMPR_DPS is "S", and 350000 is
    // needed when it is "N". An alteration needs it once the capital is higher, even by one cent,
    // and kind 0 with a raise also needs it.
    QTest::newRow("S incl any capital") << "S"
                                        << "S" << 2 << 1 << qint64(1) << qint64(0) << true;
    QTest::newRow("S incl, no print, small") << "S"
                                             << "N" << 2 << 1 << 349999 * u << qint64(0) << false;
    QTest::newRow("S incl, no print, at 350000")
        << "S"
        << "N" << 2 << 1 << 350000 * u << qint64(0) << true;
    QTest::newRow("S alter same") << "S"
                                  << "S" << 2 << 2 << 100 * u << 100 * u << false;
    QTest::newRow("S alter one cent more") << "S"
                                           << "S" << 2 << 2 << 100 * u + 1 << 100 * u << true;
    QTest::newRow("S alter, kind 0") << "S"
                                     << "S" << 2 << 0 << 200 * u << 100 * u << true;
    // An empty regime requires the form for an inclusion of just one unit.
    QTest::newRow("empty regime incl") << ""
                                       << "S" << 3 << 1 << qint64(100) << qint64(0) << true;
}

void TestValidationRules::dsa() {
    QFETCH(QString, contrib);
    QFETCH(QString, imprDps);
    QFETCH(int, tpvalor);
    QFETCH(int, kind);
    QFETCH(qint64, capitalCents);
    QFETCH(qint64, previousCents);
    QFETCH(bool, required);
    // Only the three fields Verifica_DSA reads here are set; the rest keep their defaults.
    Parametros p;
    p.SBG_CONTRIB = contrib;
    p.SBG_IMPR_DPS = imprDps;
    p.SBG_TPVALOR = tpvalor;
    QCOMPARE(Verifica_DSA(p, kind, Money::fromCents(capitalCents), Money::fromCents(previousCents)),
             required);
}

void TestValidationRules::capitalDoSalario_data() {
    QTest::addColumn<QString>("salary");
    QTest::addColumn<int>("age");
    QTest::addColumn<qint64>("capital");

    // SBG_MULTSAL 10, SBG_CAPMIN 10000; tier 1 up to 40 with 300000, tier 2
    // up to 60 with 100000.
    QTest::newRow("whole") << "12345,60" << 30 << qint64(123456);
    // The salary is multiplied by SBG_MULTSAL and rounded to whole units, half away from zero. So
    // 12345,60 gives 123456, 1234,54 gives 12345 (from 12345,4) and 1234,65 gives 12347 (from
    // 12346,5).
    QTest::newRow("rounds down") << "1234,54" << 30 << qint64(12345);
    QTest::newRow("half away from zero") << "1234,65" << 30 << qint64(12347);
    // The product is then clamped: 500,00 gives 5000, raised to SBG_CAPMIN 10000. 15000,00 gives
    // 150000, cut to tier 2's 100000 at age 50, and 40000,00 gives 400000, cut to tier 1's 300000.
    QTest::newRow("below minimum") << "500,00" << 30 << qint64(10000);
    QTest::newRow("within tier 1") << "15000,00" << 30 << qint64(150000);
    QTest::newRow("capped by the life's tier") << "15000,00" << 50 << qint64(100000);
    QTest::newRow("capped by tier 1") << "40000,00" << 30 << qint64(300000);
}

void TestValidationRules::capitalDoSalario() {
    QFETCH(QString, salary);
    QFETCH(int, age);
    QFETCH(qint64, capital);
    Parametros p = tiers({40, 60}, {300000, 100000});
    p.SBG_MULTSAL = 10;
    p.SBG_CAPMIN = 10000;
    // The parse result is dereferenced unchecked, so every salary in the table must be parseable.
    QCOMPARE(Capital_Do_Salario(p, *Money::parse(salary), age), capital);
}

// Runs the tests without a GUI application object; the .moc include supplies the meta-object code
// for this file's Q_OBJECT class.
QTEST_GUILESS_MAIN(TestValidationRules)
#include "tst_validationrules.moc"
