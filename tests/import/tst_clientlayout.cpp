/*
 * Tests the conversion of client-defined HR lines into the 154-byte current standard line.
 * layout() builds one fixed layout row, and line() builds a valid line that matches it. Each test
 * patches fields of that line with put() and converts it through convert() at a fixed date. The
 * data-driven pairs tabulate movement literals, date-format codes, decimal counts, rule failures
 * and civil-status codes. Whole-file tests go through validarArquivoProprio to check line
 * splitting, the stop after the first record with errors, and the document check. The last tests
 * cover hostile positions and widths, the intermediate file, and the display rows and format
 * labels of a layout.
 */
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "common/Clock.h"
#include "common/Paths.h"
#include "import/ClientLayout.h"
#include "import/ImportText.h"
#include "import/LayoutDisplay.h"
#include "import/StandardLayout.h"
#include "session/Parametros.h"

using namespace quorvel;
using namespace quorvel::importacao;

// QtTest runs the private slots in declaration order, and each slot with a _data partner runs once
// per row that partner adds.
class TestClientLayout : public QObject {
    Q_OBJECT
private slots:
    void convertedLineByteForByte();
    void swappedMovementLiterals_data();
    void swappedMovementLiterals();
    void dateCodes_data();
    void dateCodes();
    void decimals_data();
    void decimals();
    void rules_data();
    void rules();
    void severalTextsInRuleOrder();
    void absentFieldsTakeTheirDefaults();
    void emptyLiteralMatchesNothing();
    void civilStatus_data();
    void civilStatus();
    void wholeFile();
    void documentCheckStopsAfterABirthDateError();
    void hostileLayoutRow();
    void intermediateFile();
    void layoutDisplay();
    void formatLabels();
};

namespace {

// Every conversion runs at this date, so a movement date of today becomes "15062026" and a birth
// date of "16/06/2026" counts as tomorrow.
const QDate kToday(2026, 6, 15);

// Positions are 1-based, as in the layout row, and the line is padded with blanks when the text
// ends past it, so line() can grow from empty. For example, putting 10 characters at 43 on a
// 42-byte line pads it to 52 and replaces indexes 42 to 51.
void put(QByteArray& line, int pos, const QByteArray& text) {
    if (line.size() < pos - 1 + text.size())
        line = line.leftJustified(pos - 1 + text.size(), ' ');
    line.replace(pos - 1, text.size(), text);
}

// The fields lie end to end from column 1 to 149 (136 plus the 14 of the titular identification),
// matching line(). Birth-date code 3 keeps the text as it is, and the value has two decimals.
LayoutProprio layout() {
    LayoutProprio l;
    l.LAY_CODSBG = QStringLiteral("12345678901");
    l.LAY_POS_TPMOV = 1, l.LAY_TAM_TPMOV = 1, l.LAY_TIP_TPMOV = QStringLiteral("L");
    l.LAY_LIT_INCLUSAO = QStringLiteral("I"), l.LAY_LIT_ALTERACAO = QStringLiteral("A");
    l.LAY_LIT_EXCLUSAO = QStringLiteral("E");
    l.LAY_POS_TIPSEG = 2, l.LAY_TAM_TIPSEG = 1, l.LAY_TIP_TIPSEG = QStringLiteral("L");
    l.LAY_LIT_TITULAR = QStringLiteral("T"), l.LAY_LIT_CONJUGE = QStringLiteral("C");
    l.LAY_POS_NOMSEG = 3, l.LAY_TAM_NOMSEG = 40;
    l.LAY_POS_DATNAS = 43, l.LAY_TAM_DATNAS = 10, l.LAY_FOR_DATNAS = 3;
    l.LAY_POS_SEXO = 53, l.LAY_TAM_SEXO = 1, l.LAY_TIP_SEXO = QStringLiteral("L");
    l.LAY_LIT_MASCULINO = QStringLiteral("M"), l.LAY_LIT_FEMININO = QStringLiteral("F");
    l.LAY_POS_ESTCV = 54, l.LAY_TAM_ESTCV = 2, l.LAY_TIP_ESTCV = QStringLiteral("L");
    l.LAY_LIT_SOLTEIRO = QStringLiteral("SO"), l.LAY_LIT_CASADO = QStringLiteral("CA");
    l.LAY_LIT_VIUVO = QStringLiteral("VI"), l.LAY_LIT_DESQUITADO = QStringLiteral("DQ");
    l.LAY_LIT_DIVORCIADO = QStringLiteral("DV"), l.LAY_LIT_OUTROS = QStringLiteral("OU");
    l.LAY_POS_CPF = 56, l.LAY_TAM_CPF = 14, l.LAY_FOR_CPF = 1;
    l.LAY_POS_MATR = 70, l.LAY_TAM_MATR = 9, l.LAY_FOR_MATR = 2;
    l.LAY_POS_PIS = 79, l.LAY_TAM_PIS = 14, l.LAY_FOR_PIS = 2;
    l.LAY_POS_RG = 93, l.LAY_TAM_RG = 15, l.LAY_FOR_RG = 2;
    l.LAY_POS_ORGEMI = 108, l.LAY_TAM_ORGEMI = 6;
    l.LAY_POS_DATEMI = 114, l.LAY_TAM_DATEMI = 8, l.LAY_FOR_DATEMI = 1;
    l.LAY_POS_UFEMI = 122, l.LAY_TAM_UFEMI = 2, l.LAY_TIP_UFEMI = QStringLiteral("L");
    l.LAY_POS_VALOR = 124, l.LAY_TAM_VALOR = 12, l.LAY_DEC_VALOR = 2, l.LAY_FOR_VALOR = 3;
    l.LAY_POS_TITCJ = 136;  // as wide as the identification (CPF, 14)
    return l;
}

// A valid line of that layout, field by field.
QByteArray line() {
    QByteArray l;
    put(l, 1, "I");
    put(l, 2, "T");
    put(l, 3, "MARIA D'ASSIS DA CONCEICAO DE SOUZA LIMA");  // 40, cut to 30
    put(l, 43, "15/03/1980");
    put(l, 53, "F");
    put(l, 54, "CA");
    put(l, 56, "529.982.247-25");
    put(l, 70, "1.234.567");
    put(l, 79, "123.45678.90-1");
    put(l, 93, "48201937123-45");  // 13 characters once the hyphen goes
    put(l, 108, "SSP   ");
    put(l, 114, "10052000");
    put(l, 122, "SP");
    put(l, 124, "    1.234,56");
    // A blank titular identification comes out as fourteen zeros in the converted line.
    put(l, 136, "              ");
    return l;
}

// With the defaults the CPF identifies each life. The rules rows show that tpident 2 makes the
// matrícula identify and tpident 3 the PIS. tipoConj 3 makes the spouse not optional.
Parametros params(int tpident = 1, int tipoConj = 2, int tpvalor = 1) {
    Parametros p;
    p.SBG_TPIDENT = tpident;
    p.SBG_TIPO_CONJ = tipoConj;
    p.SBG_TPVALOR = tpvalor;
    p.SBG_INICVIG = QDate(2026, 1, 1);
    p.SBG_MIGR_NTV = QStringLiteral("N");
    p.SBG_CAPMIN = 20000;
    return p;
}

// The last argument true turns the document check on, so a document that fails it is cleared.
LinhaPropria convert(const QByteArray& l, const LayoutProprio& lay = layout(),
                     const Parametros& p = params()) {
    return converterLinhaPropria(l, lay, p, FixedClock(kToday), true);
}

}  // namespace

// Traces one conversion field by field. The apostrophe is dropped before the name is cut to 30.
// The CPF 529.982.247-25 becomes 52998224725, zero-padded to 14 for the identification and to 12
// for the CPF field. The document "48201937123-45" loses its hyphen, its first 12 digits go at 90
// with a blank at 102, and the 13th goes at 103.
void TestClientLayout::convertedLineByteForByte() {
    const LinhaPropria out = convert(line());
    QCOMPARE(out.registro.erros, QString());
    QCOMPARE(out.tipos, 0u);

    QByteArray expected;
    expected += "1";                               // inclusion
    expected += "00052998224725";                  // identification: the CPF
    expected += "1";                               // titular
    expected += "MARIA DASSIS DA CONCEICAO DE S";  // name cut to 30
    expected += "15031980";                        // birth date
    expected += "2";                               // female
    expected += "2";                               // married
    expected += "052998224725";                    // CPF
    expected += "1234567";                         // matrícula
    expected += "00012345678901";                  // PIS
    expected += "482019371234 5";                  // document: 12, blank, 13th
    expected += "SSP   ";                          // issuing body
    expected += "SP";                              // state
    expected += "10052000";                        // issue date
    expected += "15062026";                        // movement date: today
    expected += "0000000123456";                   // 1.234,56 in hundredths
    expected += "00000000000000";                  // titular: fourteen zeros
    QCOMPARE(expected.size(), 154);
    QCOMPARE(out.linha, expected);

    // The converted line reads back, in the current layout, as this record.
    const RegistroImportacao back = lerLinhaAtual(out.linha, params(), FixedClock(kToday));
    QCOMPARE(back, out.registro);
    QCOMPARE(back.MOV_VALOR, Money::fromCents(123456));
}

// A field equal to no literal is kept as its own code with a "Tip.Mov" error, except "0", which
// passes as "0". A blank field gives an empty code.
void TestClientLayout::swappedMovementLiterals_data() {
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("errors");
    QTest::newRow("2 is the inclusion") << QByteArray("2") << "1"
                                        << "";
    QTest::newRow("1 is the alteration") << QByteArray("1") << "2"
                                         << "";
    QTest::newRow("3 is the exclusion") << QByteArray("3") << "3"
                                        << "";
    QTest::newRow("0 stays") << QByteArray("0") << "0"
                             << "";
    QTest::newRow("blank") << QByteArray(" ") << ""
                           << "Tip.Mov / ";
    QTest::newRow("unknown") << QByteArray("I") << "I"
                             << "Tip.Mov / ";
}

void TestClientLayout::swappedMovementLiterals() {
    QFETCH(QByteArray, type);
    QFETCH(QString, code);
    QFETCH(QString, errors);
    LayoutProprio lay = layout();
    lay.LAY_LIT_INCLUSAO = QStringLiteral(" 2 ");  // blanks around a literal do not count
    lay.LAY_LIT_ALTERACAO = QStringLiteral("1");
    lay.LAY_LIT_EXCLUSAO = QStringLiteral("3");
    QByteArray l = line();
    put(l, 1, type);
    const LinhaPropria out = convert(l, lay);
    QCOMPARE(out.registro.tipoMovimento, code);
    QCOMPARE(out.registro.erros, errors);
    QCOMPARE(out.tipos, errors.isEmpty() ? 0u : unsigned(TipoMovimento));
    // An exclusion takes SBG_INICVIG from params() as its movement date. Every other movement
    // takes today.
    QCOMPARE(out.registro.MOV_DTMOV, code == QStringLiteral("3") ? QStringLiteral("01/01/2026")
                                                                 : QStringLiteral("15/06/2026"));
}

// The code 5 rows show the two-digit year pivot. With 2026 passed in, "26" stays in this century
// and "27" goes to 1927. Code 9 matches only lower-case month names in English or Portuguese, so
// "MAR" leaves the month empty. Codes 0 and 11 leave the text unchanged. Text shorter than the
// format yields empty parts, as "0503" gives "05/03/".
void TestClientLayout::dateCodes_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("1") << 1 << "05031960"
                       << "05/03/1960";
    QTest::newRow("2") << 2 << "19600305"
                       << "05/03/1960";
    QTest::newRow("3 as is") << 3 << "5/3/1960"
                             << "5/3/1960";
    QTest::newRow("4") << 4 << "1960/03/05"
                       << "05/03/1960";
    QTest::newRow("5 this century") << 5 << "010114"
                                    << "01/01/2014";
    QTest::newRow("5 former pivot") << 5 << "010115"
                                    << "01/01/2015";
    QTest::newRow("5 this year") << 5 << "010126"
                                 << "01/01/2026";
    QTest::newRow("5 next year is past") << 5 << "010127"
                                         << "01/01/1927";
    QTest::newRow("6") << 6 << "600305"
                       << "05/03/1960";
    QTest::newRow("7") << 7 << "05/03/05"
                       << "05/03/2005";
    QTest::newRow("8") << 8 << "60/03/05"
                       << "05/03/1960";
    QTest::newRow("9") << 9 << "05-mar-1960"
                       << "05/03/1960";
    QTest::newRow("9 english") << 9 << "05-feb-1960"
                               << "05/02/1960";
    QTest::newRow("9 portuguese") << 9 << "05-dez-1960"
                                  << "05/12/1960";
    QTest::newRow("9 upper case matches no month") << 9 << "05-MAR-1960"
                                                   << "05//1960";
    QTest::newRow("10") << 10 << "05-mar-60"
                        << "05/03/1960";
    QTest::newRow("10 after 1999") << 10 << "05-ago-05"
                                   << "05/08/2005";
    QTest::newRow("0 unchanged") << 0 << "05031960"
                                 << "05031960";
    QTest::newRow("11 unchanged") << 11 << "05031960"
                                  << "05031960";
    QTest::newRow("short text") << 1 << "0503"
                                << "05/03/";
}

void TestClientLayout::dateCodes() {
    QFETCH(int, code);
    QFETCH(QString, in);
    QFETCH(QString, out);
    // converterData takes the reference year as an argument and never reads the clock.
    QCOMPARE(converterData(in, code, 2026), out);
}

// With 1 to 5 decimals the field is divided by 10^dec and rounded half away from zero. For
// example, "1235" with 3 is 1.235 units, which is 123.5 hundredths and rounds to 124, and
// "1234567" with 4 is 12345.67 hundredths and becomes 12346. With 0 or 6 decimals the field is
// whole units. The last row's 999999999999 hundredths would overflow 32 bits.
void TestClientLayout::decimals_data() {
    QTest::addColumn<int>("dec");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<qint64>("cents");
    QTest::newRow("2: 1.234,56") << 2 << QByteArray("1.234,56") << qint64(123456);
    QTest::newRow("0 divides by nothing") << 0 << QByteArray("1234") << qint64(123400);
    QTest::newRow("6 divides by nothing") << 6 << QByteArray("1234") << qint64(123400);
    QTest::newRow("1") << 1 << QByteArray("12345") << qint64(123450);
    QTest::newRow("3 rounds half away") << 3 << QByteArray("1235") << qint64(124);
    QTest::newRow("4") << 4 << QByteArray("1234567") << qint64(12346);
    QTest::newRow("5") << 5 << QByteArray("123456789") << qint64(123457);
    QTest::newRow("32 bits are not the limit")
        << 2 << QByteArray("999999999999") << qint64(999999999999);
}

void TestClientLayout::decimals() {
    QFETCH(int, dec);
    QFETCH(QByteArray, value);
    QFETCH(qint64, cents);
    LayoutProprio lay = layout();
    lay.LAY_DEC_VALOR = dec;
    QByteArray l = line();
    // The value is right-justified into the 12 columns that start at 124.
    put(l, 124, value.rightJustified(12, ' '));
    const LinhaPropria out = convert(l, lay);
    QCOMPARE(out.registro.erros, QString());
    QCOMPARE(out.centesimos, cents);
    QCOMPARE(out.registro.MOV_VALOR, Money::fromCents(cents));
    // The converted value fills columns 128 to 140 (index 127, 13 characters), zero-padded.
    QCOMPARE(out.linha.mid(127, 13), QByteArray::number(cents).rightJustified(13, '0'));
    // divisorDecimais is 10^dec only for 1 to 5 and 1 otherwise, which is why 0 and 6 above keep
    // whole units.
    QCOMPARE(divisorDecimais(dec), dec >= 1 && dec <= 5 ? qint64(std::pow(10, dec)) : 1);
}

// Each row writes text at pos under the given tpident and tipoConj. It expects the error text in
// rule order and the OR of the error kinds. A failing identifier also raises "Identif" when it is
// the one that identifies. A zero matrícula or PIS is an error only when it identifies, and the
// matrícula then reports "Matr" rather than "Matric". A spouse under tipoConj 2 still needs the
// titular identification at 136, which line() leaves blank. Date code 3 keeps "5/3/1980" as it is,
// and that text is refused.
void TestClientLayout::rules_data() {
    QTest::addColumn<int>("pos");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("tpident");
    QTest::addColumn<int>("tipoConj");
    QTest::addColumn<QString>("errors");
    QTest::addColumn<unsigned>("kinds");

    QTest::newRow("type blank") << 1 << QByteArray(" ") << 1 << 2 << "Tip.Mov / "
                                << unsigned(TipoMovimento);
    QTest::newRow("ident bad CPF") << 56 << QByteArray("529.982.247-24") << 1 << 2
                                   << "Identif / Cpf / " << unsigned(Identificacao | CPF);
    QTest::newRow("ident with a letter")
        << 70 << QByteArray("1.234.56X") << 2 << 2 << "Identif / Matric / "
        << unsigned(Identificacao | Matricula);
    QTest::newRow("spouse not optional")
        << 2 << QByteArray("C") << 1 << 3 << "Conjuge. / Id.Tit.Conj / "
        << unsigned(TipoTitularConjuge | IdTitularConjuge);
    QTest::newRow("spouse without titular ident")
        << 2 << QByteArray("C") << 1 << 2 << "Id.Tit.Conj / " << unsigned(IdTitularConjuge);
    QTest::newRow("titular or spouse unknown")
        << 2 << QByteArray("X") << 1 << 2 << "Ident.Tit. / Id.Tit.Conj / "
        << unsigned(TipoTitularConjuge | IdTitularConjuge);
    QTest::newRow("name blank") << 3 << QByteArray(40, ' ') << 1 << 2 << "Nome / "
                                << unsigned(Nome);
    QTest::newRow("birth lenient form")
        << 43 << QByteArray("5/3/1980  ") << 1 << 2 << "Data Nasc. / " << unsigned(DataNascimento);
    QTest::newRow("birth tomorrow")
        << 43 << QByteArray("16/06/2026") << 1 << 2 << "Data Nasc. / " << unsigned(DataNascimento);
    QTest::newRow("sex blank") << 53 << QByteArray(" ") << 1 << 2 << "Sexo / " << unsigned(Sexo);
    QTest::newRow("sex unknown") << 53 << QByteArray("X") << 1 << 2 << "Sexo / " << unsigned(Sexo);
    QTest::newRow("civil unknown is no error") << 54 << QByteArray("ZZ") << 1 << 2 << "" << 0u;
    QTest::newRow("CPF blank") << 56 << QByteArray(14, ' ') << 2 << 2 << "Cpf / " << unsigned(CPF);
    QTest::newRow("matricula letter")
        << 70 << QByteArray("1.234.56X") << 1 << 2 << "Matric / " << unsigned(Matricula);
    QTest::newRow("matricula zero identifies")
        << 70 << QByteArray("0.000.000") << 2 << 2 << "Matr / " << unsigned(Matricula);
    QTest::newRow("matricula over 7 digits")
        << 70 << QByteArray("12345678 ") << 1 << 2 << "Matric / " << unsigned(Matricula);
    QTest::newRow("PIS short") << 79 << QByteArray("1234567       ") << 1 << 2 << "Pis / "
                               << unsigned(PIS);
    QTest::newRow("PIS zero identifies")
        << 79 << QByteArray("0             ") << 3 << 2 << "Pis / " << unsigned(PIS);
    QTest::newRow("PIS zero otherwise") << 79 << QByteArray("0             ") << 1 << 2 << "" << 0u;
    QTest::newRow("value blank") << 124 << QByteArray(12, ' ') << 1 << 2 << "Valor / "
                                 << unsigned(Valor);
    QTest::newRow("value zero") << 124 << QByteArray("        0,00") << 1 << 2 << "Valor / "
                                << unsigned(Valor);
    QTest::newRow("value with a letter")
        << 124 << QByteArray("    1.234,5X") << 1 << 2 << "Valor / " << unsigned(Valor);
    // 123456789012 with two decimals is 123456789012 hundredths, 12 digits, within the 13 output
    // columns.
    QTest::newRow("twelve digits fit") << 124 << QByteArray("123456789012") << 1 << 2 << "" << 0u;
}

// Errors and an empty output line go together. A line without errors must be 154 bytes and read
// back, in the current layout, as the same record.
void TestClientLayout::rules() {
    QFETCH(int, pos);
    QFETCH(QByteArray, text);
    QFETCH(int, tpident);
    QFETCH(int, tipoConj);
    QFETCH(QString, errors);
    QFETCH(unsigned, kinds);
    QByteArray l = line();
    put(l, pos, text);
    const LinhaPropria out = convert(l, layout(), params(tpident, tipoConj));
    QCOMPARE(out.registro.erros, errors);
    QCOMPARE(out.tipos, kinds);
    QCOMPARE(out.linha.isEmpty(), kinds != 0);
    if (kinds == 0) {
        QCOMPARE(out.linha.size(), 154);
        QCOMPARE(lerLinhaAtual(out.linha, params(tpident, tipoConj), FixedClock(kToday)),
                 out.registro);
    }
}

// The errors follow a fixed rule order, not the order of fields on the line. The movement type is
// patched last here yet is reported first.
void TestClientLayout::severalTextsInRuleOrder() {
    QByteArray l = line();
    put(l, 3, QByteArray(40, ' '));
    put(l, 53, "?");
    put(l, 124, QByteArray(12, ' '));
    put(l, 1, "?");
    LayoutProprio lay = layout();
    lay.LAY_DEC_VALOR = 0;
    // This overwrites the blank value put above. With 0 decimals, 10^11 units are 10^13
    // hundredths, 14 digits, too wide for the 13 output columns, so "Valor" fails.
    put(l, 124, "100000000000");  // 10^11 units: 10^13 hundredths do not fit
    const LinhaPropria out = convert(l, lay);
    QCOMPARE(out.registro.erros, QStringLiteral("Tip.Mov / Nome / Sexo / Valor / "));
    QCOMPARE(out.tipos, unsigned(TipoMovimento | Nome | Sexo | Valor));
    QVERIFY(out.linha.isEmpty());
}

// A width of 0, or a titular position of 0, makes a field absent. The record then takes defaults:
// movement "0" dated today, type "1", zero matrícula and PIS, no document, emission "00/00/0000",
// and a zero titular identification.
void TestClientLayout::absentFieldsTakeTheirDefaults() {
    LayoutProprio lay = layout();
    lay.LAY_TAM_TPMOV = 0;
    lay.LAY_TAM_TIPSEG = 0;
    lay.LAY_TAM_MATR = 0;
    lay.LAY_TAM_PIS = 0;
    lay.LAY_TAM_RG = 0;
    lay.LAY_TAM_ORGEMI = 0;
    lay.LAY_TAM_UFEMI = 0;
    lay.LAY_TAM_DATEMI = 0;
    lay.LAY_TAM_VALOR = 0;
    lay.LAY_POS_TITCJ = 0;
    // The titular literal is "1" so that the default type "1" matches it when tipoConj 3 gives no
    // optional spouse.
    lay.LAY_LIT_TITULAR = QStringLiteral("1");
    QByteArray l = line();
    put(l, 1, "E");  // not read: no movement type field
    LinhaPropria out = convert(l, lay, params(1, 3));
    const RegistroImportacao& r = out.registro;
    QCOMPARE(r.erros, QString());
    QCOMPARE(r.tipoMovimento, QStringLiteral("0"));
    QCOMPARE(r.MOV_DTMOV, QStringLiteral("15/06/2026"));
    QCOMPARE(r.MOV_TIPO, QStringLiteral("1"));
    QCOMPARE(r.MOV_MATRICULA, QStringLiteral("0000000"));
    QCOMPARE(r.MOV_PIS, QStringLiteral("00000000000000"));
    QCOMPARE(r.MOV_DOCTO_NUM, QString());
    QCOMPARE(r.MOV_DOCTO_EMISS, QStringLiteral("00/00/0000"));
    // The minimum capital in units, whatever the decimals say.
    QCOMPARE(out.centesimos, qint64(2000000));
    QCOMPARE(r.MOV_IDTITCONJ, QStringLiteral("00000000000000"));

    // Without a titular-or-spouse field every line is "1": a subgroup without
    // optional spouses refuses it unless the titular literal is "1".
    lay.LAY_LIT_TITULAR = QStringLiteral("T");
    // With the literal back to "T", the default "1" matches nothing under tipoConj 3. tipoConj 2
    // accepts it.
    QCOMPARE(convert(l, lay, params(1, 3)).registro.erros, QStringLiteral("Conjuge. / "));
    QCOMPARE(convert(l, lay, params(1, 2)).registro.erros, QString());

    // An absent birth date is never converted.
    lay.LAY_TAM_DATNAS = 0;
    // A format code is set so that the empty result shows no conversion was tried on the absent
    // field.
    lay.LAY_FOR_DATNAS = 1;
    out = convert(l, lay, params(1, 2));
    QCOMPARE(out.registro.MOV_DTNASC, QString());
    QCOMPARE(out.registro.erros, QStringLiteral("Data Nasc. / "));
}

// A literal that is empty or only blanks never matches a blank field, so the blank type and sex
// fields both fail. The spouse-identification error follows the unknown type.
void TestClientLayout::emptyLiteralMatchesNothing() {
    LayoutProprio lay = layout();
    lay.LAY_LIT_CONJUGE = QStringLiteral("   ");
    lay.LAY_LIT_FEMININO.clear();
    QByteArray l = line();
    put(l, 2, " ");
    put(l, 53, " ");
    const LinhaPropria out = convert(l, lay);
    QCOMPARE(out.registro.erros, QStringLiteral("Ident.Tit. / Sexo / Id.Tit.Conj / "));
}

// Without migration ("N"), SO to DV map to 1 to 5, and OU, blank or unknown map to 6. With
// migration ("S"), DV merges into 4 with DQ and the rest become 5. An unknown status never raises
// an error.
void TestClientLayout::civilStatus_data() {
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("migr");
    QTest::addColumn<QString>("code");
    const QList<std::tuple<const char*, const char*, const char*>> rows = {
        {"SO", "1", "1"}, {"CA", "2", "2"}, {"VI", "3", "3"}, {"DQ", "4", "4"},
        {"DV", "5", "4"}, {"OU", "6", "5"}, {"  ", "6", "5"}, {"XX", "6", "5"}};
    for (const auto& [field, n, other] : rows) {
        QTest::addRow("%s N", field) << QByteArray(field) << "N" << n;
        QTest::addRow("%s S", field) << QByteArray(field) << "S" << other;
    }
}

void TestClientLayout::civilStatus() {
    QFETCH(QByteArray, field);
    QFETCH(QString, migr);
    QFETCH(QString, code);
    QByteArray l = line();
    put(l, 54, field);
    Parametros p = params();
    p.SBG_MIGR_NTV = migr;
    const LinhaPropria out = convert(l, layout(), p);
    QCOMPARE(out.registro.MOV_ESTCIVIL, code);
    QCOMPARE(out.registro.erros, QString());
}

void TestClientLayout::wholeFile() {
    QByteArray noName = line();
    put(noName, 3, QByteArray(40, ' '));
    QByteArray tab = line();
    // A tab inside the name makes the whole line invalid ("Linha"), apart from any field rule.
    tab[10] = '\t';
    QByteArray second = line();
    put(second, 2, "C");
    put(second, 136, "529.982.247-25");
    const FixedClock clock(kToday);

    // Blank lines are skipped; LF alone ends a line.
    ResultadoProprio res = validarArquivoProprio(line() + "\r\n\r\n" + second + "\n   \r\n",
                                                 layout(), params(), clock);
    QVERIFY(res.validacao.valido());
    const QList<QByteArray> lines = linhasDoArquivo(res.convertido);
    // Blank and blank-only lines are dropped, so two input lines yield two converted lines, each
    // ended by CRLF.
    QCOMPARE(lines.size(), 2);
    QVERIFY(res.convertido.endsWith("\r\n"));
    // The second line is a spouse, type "2" at index 15, with the titular CPF zero-padded into the
    // last 14 columns.
    QCOMPARE(lines.at(1).mid(140, 14), QByteArray("00052998224725"));
    QCOMPARE(lines.at(1).mid(15, 1), QByteArray("2"));

    // After the first record with errors nothing more is written, but every
    // line is still validated.
    res = validarArquivoProprio(line() + "\r\n" + noName + "\r\n" + line() + "\r\n" + tab, layout(),
                                params(), clock);
    QCOMPARE(res.validacao.tipos, unsigned(Nome | Linha));
    QCOMPARE(linhasDoArquivo(res.convertido).size(), 1);
    QCOMPARE(res.validacao.erros.size(), 2);
    QCOMPARE(res.validacao.erros.at(0).erros, QStringLiteral("Nome / "));
    QCOMPARE(res.validacao.erros.at(1).erros, QStringLiteral("Linha inválida / "));
}

void TestClientLayout::documentCheckStopsAfterABirthDateError() {
    QByteArray badBirth = line();
    put(badBirth, 43, "31/02/1980");
    QByteArray fakeDoc = line();
    // A document that fails the check is blanked in the output without raising an error.
    put(fakeDoc, 93, "123.456.789-00 ");
    const FixedClock clock(kToday);
    const ResultadoProprio first = validarArquivoProprio(fakeDoc, layout(), params(), clock);
    QVERIFY(first.validacao.valido());
    QCOMPARE(first.convertido.mid(89, 14), QByteArray(14, ' '));  // cleared, no error

    // Once a birth date failed, documents are no longer checked.
    QVERIFY(!converterLinhaPropria(fakeDoc, layout(), params(), clock, false)
                 .registro.MOV_DOCTO_NUM.isEmpty());
    QVERIFY(converterLinhaPropria(fakeDoc, layout(), params(), clock, true)
                .registro.MOV_DOCTO_NUM.isEmpty());
    // The impossible date "31/02/1980" is the only error. After it the fake document raises
    // nothing, and no line is converted.
    const ResultadoProprio after =
        validarArquivoProprio(badBirth + "\r\n" + fakeDoc, layout(), params(), clock);
    QCOMPARE(after.validacao.tipos, unsigned(DataNascimento));
    QCOMPARE(after.validacao.erros.size(), 1);
    QCOMPARE(after.convertido, QByteArray());
}

// Positions and widths at either integer extreme must only clip. The name starts at -5 with width
// 12, which covers columns -5 to 6, so only 1 to 6 ("ITMARI") remain. A CPF beyond the line reads
// empty, so both the CPF and the identification fail.
void TestClientLayout::hostileLayoutRow() {
    LayoutProprio lay = layout();
    lay.LAY_POS_NOMSEG = -5;
    lay.LAY_TAM_NOMSEG = 12;  // columns 1 to 6 only
    lay.LAY_POS_CPF = 2147483647;
    lay.LAY_TAM_CPF = 2147483647;
    lay.LAY_POS_TITCJ = -2147483647 - 1;
    const LinhaPropria out = convert(line(), lay);
    QCOMPARE(out.registro.MOV_NOME, QStringLiteral("ITMARI"));
    QCOMPARE(out.registro.erros, QStringLiteral("Identif / Cpf / "));
    QCOMPARE(campo("abc", 2147483647, 2147483647), QString());
    // Clipping keeps only the columns inside the line: -1 with width 5 covers -1 to 3, so all of
    // "abc" comes back.
    QCOMPARE(campo("abc", -1, 5), QStringLiteral("abc"));

    // An identification over 14 digits does not fit the converted line.
    lay = layout();
    // Under tpident 3 the PIS identifies, and its 15 digits exceed the 14 columns of the
    // identification.
    lay.LAY_TAM_PIS = 16;
    QByteArray l = line();
    put(l, 79, "123456789012345 ");
    QCOMPARE(convert(l, lay, params(3)).registro.erros, QStringLiteral("Identif / Pis / "));
}

// The file lives in the root of Paths, named after the subgroup code. A code that contains a path
// separator gets no path and no write. A second write replaces the first, not appends to it.
void TestClientLayout::intermediateFile() {
    QTemporaryDir dir;
    const Paths paths(dir.path());
    QCOMPARE(caminhoArquivoProprio(paths, QStringLiteral("12345678901")),
             dir.path() + QStringLiteral("/LAYOUT_PROPRIO_12345678901.txt"));
    QCOMPARE(caminhoArquivoProprio(paths, QStringLiteral("../../etc/x")), QString());
    QVERIFY(gravarArquivoProprio(paths, QStringLiteral("12345678901"), "first\r\n"));
    QVERIFY(gravarArquivoProprio(paths, QStringLiteral("12345678901"), "second\r\n"));
    QFile f(dir.path() + QStringLiteral("/LAYOUT_PROPRIO_12345678901.txt"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("second\r\n"));
    QVERIFY(!gravarArquivoProprio(paths, QStringLiteral("1234567890/"), "x"));
}

// The display rows follow their own order, not the order of the layout row. The titular
// identification shows no width because it has none. The birth date shows type "A" with its code 3
// label.
void TestClientLayout::layoutDisplay() {
    QCOMPARE(colunasExibicao(), (QStringList{QStringLiteral("CAMPO"), QStringLiteral("Pos.Inicial"),
                                             QStringLiteral("Tam."), QStringLiteral("Tipo"),
                                             QStringLiteral("Descrição")}));
    const QList<LinhaExibicao> rows = exibicaoDoLayout(layout());
    QStringList names;
    for (const LinhaExibicao& r : rows)
        names << r.campo;
    QCOMPARE(names, (QStringList{"Tipo Segurado", "Nome", "Data Nasc", "Sexo", "Est.Civil",
                                 "Tp.Movimento", "Valor", "CPF", "PIS", "Matricula", "RG",
                                 "Orgao Emissor", "Data Emissao", "U.F", "Ident.Tit/CJ"}));
    QCOMPARE(rows.at(0),
             (LinhaExibicao{"Tipo Segurado", "2", "1", "L", "Titular = 'T'  /  Conjuge = 'C'"}));
    QCOMPARE(rows.at(2), (LinhaExibicao{"Data Nasc", "43", "10", "A", "DD/MM/AAAA"}));
    QCOMPARE(rows.at(3).descricao, QStringLiteral("Masculino = 'M'  /  Feminino = 'F'"));
    QCOMPARE(rows.at(4).descricao,
             QStringLiteral("Solteiro = 'SO'  /  Casado = 'CA' /  Viuvo = 'VI'  /  Desquitado = "
                            "'DQ' / Divorciado = 'DV'  / Outros = 'OU'"));
    QCOMPARE(rows.at(5).descricao,
             QStringLiteral("Inclusao = 'I'  /  Alteracao = 'A' /  Exclusao = 'E'"));
    QCOMPARE(rows.at(6), (LinhaExibicao{"Valor", "124", "12", "N", "ZZZ.ZZZ.ZZ9,99"}));
    QCOMPARE(rows.at(7).descricao, QStringLiteral("999.999.999-99"));
    QCOMPARE(rows.at(13), (LinhaExibicao{"U.F", "122", "2", "L", ""}));
    QCOMPARE(rows.at(14), (LinhaExibicao{"Ident.Tit/CJ", "136", "", "A", ""}));

    LayoutProprio few = layout();
    few.LAY_TAM_TIPSEG = few.LAY_TAM_TPMOV = few.LAY_TAM_VALOR = few.LAY_TAM_PIS = 0;
    few.LAY_TAM_MATR = few.LAY_TAM_RG = 0;
    few.LAY_FOR_DATNAS = 5;
    const QList<LinhaExibicao> shortRows = exibicaoDoLayout(few);
    // With six widths set to 0 the display keeps six rows. The birth date row, now second, has no
    // description because code 5 has no label.
    QCOMPARE(shortRows.size(), 6);
    QCOMPARE(shortRows.at(1).descricao, QString());  // code 5 has no label
}

// A code without a label gives an empty string, for dates (6, 11), values (6) and documents (0).
void TestClientLayout::formatLabels() {
    QCOMPARE(rotuloData(1), QStringLiteral("DDMMAAAA"));
    QCOMPARE(rotuloData(8), QStringLiteral("AA/MM/DD"));
    QCOMPARE(rotuloData(10), QStringLiteral("DD-JAN-AA"));
    QCOMPARE(rotuloData(6), QString());
    QCOMPARE(rotuloData(11), QString());
    QCOMPARE(rotuloValor(2), QStringLiteral("99999999999,99"));
    QCOMPARE(rotuloValor(6), QString());
    QCOMPARE(rotuloCpf(6), QStringLiteral("ZZZ.ZZZ.ZZ9-99"));
    QCOMPARE(rotuloPis(2), QStringLiteral("999.99999.99.9"));
    QCOMPARE(rotuloMatricula(4), QStringLiteral("Z.ZZZ.ZZ9"));
    QCOMPARE(rotuloRg(1), QStringLiteral("XXXXXXXXXXXX-X"));
    QCOMPARE(rotuloRg(0), QString());
}

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestClientLayout)
#include "tst_clientlayout.moc"
