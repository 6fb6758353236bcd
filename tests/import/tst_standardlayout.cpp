/*
 * Exercises the standard fixed-column HR layout in its current and previous forms. lerLinhaAtual
 * and lerLinhaAnterior turn a line into a RegistroImportacao, validarRegistroPadrao appends rule
 * texts to its erros and bits to a ResultadoValidacao, validarArquivoPadrao does both over a whole
 * file, and the escrever functions write a record back to a line. Lines are built by put() from
 * one valid base line with a single field overwritten per case, so each failure points at one
 * rule. Every call uses a FixedClock on kToday, which supplies the movement date and the latest
 * allowed birth date.
 */
#include <QtTest>

#include "common/Clock.h"
#include "common/Error.h"
#include "import/ImportText.h"
#include "import/StandardLayout.h"
#include "session/Parametros.h"

using namespace quorvel;
using namespace quorvel::importacao;

class TestStandardLayout : public QObject {
    Q_OBJECT
private slots:
    void currentLineFieldByField_data();
    void currentLineFieldByField();
    void previousLineAndItsDefaults_data();
    void previousLineAndItsDefaults();
    void validRecordHasNoError();
    void rules_data();
    void rules();
    void severalTextsInRuleOrder();
    void summaryLabelsInOrder();
    void documentFailingIsClearedWithoutError_data();
    void documentFailingIsClearedWithoutError();
    void valueNotANumberStops();
    void unfitLines_data();
    void unfitLines();
    void fileLinesAndBlankLines();
    void exclusionTakesStartOfCover();
    void layoutPerPass();
    void writtenLineReadsBack();
};

namespace {

const QDate kToday(2026, 6, 15);

// Writes TEXT at 1-based column POS of LINE, growing it with blanks.
void put(QByteArray& line, int pos, const QByteArray& text) {
    // Pads only up to the end of the new text: the last field, at 141 and 14 wide, grows the line
    // to 140 + 14 = 154 bytes, the current layout's width.
    if (line.size() < pos - 1 + text.size())
        line = line.leftJustified(pos - 1 + text.size(), ' ');
    // When the line is already long enough, this overwrites bytes in place and the size stays the
    // same.
    line.replace(pos - 1, text.size(), text);
}

// A valid current-layout line, column by column from the layout's table.
QByteArray currentLine() {
    // The fields are contiguous from column 1 to 154, so changing a width here shifts every later
    // column.
    QByteArray l;
    put(l, 1, "1");                                // movement type
    put(l, 2, "00012345678909");                   // identification, 14
    put(l, 16, "1");                               // titular
    // The reader drops the apostrophe and the trailing blanks, giving MARIA DASSIS.
    put(l, 17, "MARIA D'ASSIS                 ");  // name, 30
    put(l, 47, "15031980");                        // birth date
    put(l, 55, "2");                               // sex
    put(l, 56, "2");                               // civil status
    put(l, 57, "052998224725");                    // CPF, 12
    put(l, 69, "0001234");                         // matrícula, 7
    put(l, 76, "00012345678901");                  // PIS, 14
    // The reader keeps the first 12 bytes and the check character, giving 13; the 13th byte must
    // be blank, or the document is cleared.
    put(l, 90, "482019371    X");                  // document: 12, blank, check
    put(l, 104, "SSP   ");                         // issuing body, 6
    put(l, 110, "SP");                             // state
    put(l, 112, "10052000");                       // issue date
    // Filled with nines to show the reader never uses it: MOV_DTMOV comes from the clock.
    put(l, 120, "99999999");                       // movement date, not read
    // 150075 hundredths is 1500.75.
    put(l, 128, "0000000150075");                  // value, hundredths
    put(l, 141, "00000000000000");                 // titular's identification
    return l;
}

// The previous layout is 84 bytes wide, with its fields in a different order; the X and Y runs
// mark bytes the reader skips.
QByteArray previousLine() {
    QByteArray l;
    put(l, 1, "3");
    put(l, 2, "0004321");         // matrícula
    put(l, 9, "JOAO D'AVILA");    // name
    put(l, 39, "01121975");       // birth date
    put(l, 47, "XXXXXXXX");       // not read
    put(l, 55, "0000000098765");  // value
    put(l, 68, "YYY");            // not read
    put(l, 71, "912345678909");   // CPF field: the 11 from its second
    put(l, 83, "1");              // sex
    put(l, 84, "4");              // civil status
    return l;
}

// The defaults are: CPF identifies, values keep hundredths, and the spouse's movement is optional.
// SBG_INICVIG is the date an exclusion takes.
Parametros params(int tpident = 1, int tpvalor = 1, int tipoConj = 2) {
    Parametros p;
    p.SBG_TPIDENT = tpident;
    p.SBG_TPVALOR = tpvalor;
    p.SBG_TIPO_CONJ = tipoConj;
    p.SBG_INICVIG = QDate(2026, 1, 1);
    p.SBG_MIGR_NTV = QStringLiteral("N");
    return p;
}

// Reads and validates with the same clock; kinds, when given, receives the bitmask of failed
// rules.
RegistroImportacao validated(const QByteArray& line, const Parametros& p,
                             unsigned* kinds = nullptr) {
    const FixedClock clock(kToday);
    RegistroImportacao r = lerLinhaAtual(line, p, clock);
    ResultadoValidacao res;
    validarRegistroPadrao(r, p, clock, res);
    if (kinds)
        *kinds = res.tipos;
    return r;
}

}  // namespace

void TestStandardLayout::currentLineFieldByField_data() {
    QTest::addColumn<int>("tpvalor");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<qint64>("cents");
    QTest::newRow("salary keeps hundredths") << 1 << QByteArray("0000000150075") << qint64(150075);
    QTest::newRow("capital rounds to units") << 3 << QByteArray("0000000150075") << qint64(150100);
    QTest::newRow("a half rounds away from zero")
        << 3 << QByteArray("0000000150050") << qint64(150100);
    QTest::newRow("below a half rounds down") << 3 << QByteArray("0000000150049") << qint64(150000);
}

void TestStandardLayout::currentLineFieldByField() {
    QFETCH(int, tpvalor);
    QFETCH(QByteArray, value);
    QFETCH(qint64, cents);
    const FixedClock clock(kToday);
    QByteArray line = currentLine();
    // Overwrites the base line's value with this row's value before reading.
    put(line, 128, value);
    const RegistroImportacao r = lerLinhaAtual(line, params(1, tpvalor), clock);
    QCOMPARE(r.tipoMovimento, QStringLiteral("1"));
    QCOMPARE(r.MOV_IDENT, QStringLiteral("00012345678909"));
    QCOMPARE(r.MOV_TIPO, QStringLiteral("1"));
    QCOMPARE(r.MOV_NOME, QStringLiteral("MARIA DASSIS"));
    QCOMPARE(r.MOV_DTNASC, QStringLiteral("15/03/1980"));
    QCOMPARE(r.MOV_SEXO, QStringLiteral("2"));
    QCOMPARE(r.MOV_ESTCIVIL, QStringLiteral("2"));
    QCOMPARE(r.MOV_CPF, QStringLiteral("052998224725"));
    QCOMPARE(r.MOV_MATRICULA, QStringLiteral("0001234"));
    QCOMPARE(r.MOV_PIS, QStringLiteral("00012345678901"));
    QCOMPARE(r.MOV_DOCTO_NUM, QStringLiteral("482019371   X"));
    QVERIFY(!r.documentoMalFormado);
    QCOMPARE(r.MOV_DOCTO_ORGAO, QStringLiteral("SSP"));
    QCOMPARE(r.MOV_DOCTO_UF, QStringLiteral("SP"));
    QCOMPARE(r.MOV_DOCTO_EMISS, QStringLiteral("10/05/2000"));
    // The movement date is the clock's day, not the nines in column 120.
    QCOMPARE(r.MOV_DTMOV, QStringLiteral("15/06/2026"));
    QCOMPARE(r.MOV_VALOR.cents(), cents);
    QCOMPARE(r.MOV_IDTITCONJ, QStringLiteral("00000000000000"));
    QVERIFY(!r.linhaInvalida);
}

void TestStandardLayout::previousLineAndItsDefaults_data() {
    QTest::addColumn<int>("tpident");
    QTest::addColumn<QString>("ident");
    QTest::newRow("CPF identifies") << 1 << "12345678909";
    QTest::newRow("matricula identifies") << 2 << "0004321";
    // The previous layout carries no PIS (it reads back as 0), so a PIS subgroup falls back to the
    // matrícula.
    QTest::newRow("PIS subgroup takes the matricula") << 3 << "0004321";
}

void TestStandardLayout::previousLineAndItsDefaults() {
    QFETCH(int, tpident);
    QFETCH(QString, ident);
    const FixedClock clock(kToday);
    // tpvalor 3 makes the previous line's 98765 hundredths, 987.65, round to 988 units.
    const Parametros p = params(tpident, 3);
    const RegistroImportacao r = lerLinhaAnterior(previousLine(), p, clock);
    QCOMPARE(r.tipoMovimento, QStringLiteral("3"));
    QCOMPARE(r.MOV_MATRICULA, QStringLiteral("0004321"));
    QCOMPARE(r.MOV_NOME, QStringLiteral("JOAO DAVILA"));
    QCOMPARE(r.MOV_DTNASC, QStringLiteral("01/12/1975"));
    QCOMPARE(r.MOV_VALOR, Money::fromUnits(988));  // 987,65 in whole units
    QCOMPARE(r.MOV_CPF, QStringLiteral("12345678909"));
    QCOMPARE(r.MOV_SEXO, QStringLiteral("1"));
    QCOMPARE(r.MOV_ESTCIVIL, QStringLiteral("4"));
    QCOMPARE(r.MOV_IDENT, ident);
    QCOMPARE(r.MOV_TIPO, QStringLiteral("1"));
    // The fields the previous layout lacks take fixed defaults: zero numbers, empty texts and an
    // all-zero issue date.
    QCOMPARE(r.MOV_PIS, QStringLiteral("0"));
    QCOMPARE(r.MOV_DOCTO_NUM, QString());
    QCOMPARE(r.MOV_DOCTO_ORGAO, QString());
    QCOMPARE(r.MOV_DOCTO_UF, QString());
    QCOMPARE(r.MOV_DOCTO_EMISS, QStringLiteral("00/00/0000"));
    QCOMPARE(r.MOV_IDTITCONJ, QStringLiteral("0"));
    // Type 3 is an exclusion, so its date is SBG_INICVIG rather than the clock's day.
    QCOMPARE(r.MOV_DTMOV, QStringLiteral("01/01/2026"));  // exclusion

    // The previous layout never fails the titular identification rule.
    RegistroImportacao v = r;
    ResultadoValidacao res;
    validarRegistroPadrao(v, p, clock, res);
    // Only this rule's text is checked; other rules may still fail on the defaults.
    QVERIFY(!v.erros.contains(QStringLiteral("Id.Tit.Cj.")));
}

void TestStandardLayout::validRecordHasNoError() {
    // Starts non-zero so that reading 0 afterwards proves validated wrote the mask.
    unsigned kinds = 1;
    const RegistroImportacao r = validated(currentLine(), params());
    QCOMPARE(r.erros, QString());
    validated(currentLine(), params(), &kinds);
    QCOMPARE(kinds, 0u);
    QCOMPARE(r.MOV_DOCTO_NUM, QStringLiteral("482019371   X"));  // a sound document stays
}

void TestStandardLayout::rules_data() {
    QTest::addColumn<int>("pos");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("tpident");
    QTest::addColumn<int>("tipoConj");
    QTest::addColumn<QString>("errors");
    QTest::addColumn<unsigned>("kinds");

    // Each row overwrites one field of the valid line. The expected errors text is exact, each
    // rule ending in " / ", alongside the exact bitmask.
    QTest::newRow("type blank") << 1 << QByteArray(" ") << 1 << 2 << "Tipo Mov. / "
                                << unsigned(TipoMovimento);
    QTest::newRow("type 7") << 1 << QByteArray("7") << 1 << 2 << "Tipo Mov. / "
                            << unsigned(TipoMovimento);
    QTest::newRow("ident blank") << 2 << QByteArray(14, ' ') << 1 << 2 << "Identif / "
                                 << unsigned(Identificacao);
    QTest::newRow("ident with a letter")
        << 2 << QByteArray("0001234567890A") << 2 << 2 << "Identif / " << unsigned(Identificacao);
    QTest::newRow("ident with a sign")
        << 2 << QByteArray("-0012345678909") << 2 << 2 << "Identif / " << unsigned(Identificacao);
    // Only the last digit differs from the valid identification, so the CPF check digit fails.
    QTest::newRow("ident bad CPF")
        << 2 << QByteArray("00012345678908") << 1 << 2 << "Identif / " << unsigned(Identificacao);
    // The leading 1 leaves 12 significant digits, one more than a CPF can have.
    QTest::newRow("ident over 11 digits is no CPF")
        << 2 << QByteArray("10012345678909") << 1 << 2 << "Identif / " << unsigned(Identificacao);
    QTest::newRow("ident not a CPF but matricula")
        << 2 << QByteArray("00012345678908") << 2 << 2 << "" << 0u;
    // The line's titular identification is 0: a spouse would be its own
    // titular.
    QTest::newRow("spouse not optional")
        << 16 << QByteArray("2") << 1 << 1 << "Conjuge. / Ident.Titular / "
        << unsigned(TipoTitularConjuge | TitularDoConjuge);
    QTest::newRow("spouse optional")
        << 16 << QByteArray("2") << 1 << 2 << "Ident.Titular / " << unsigned(TitularDoConjuge);
    QTest::newRow("tit/conj 3") << 16 << QByteArray("3") << 1 << 2 << "Tit.Conj / "
                                << unsigned(TipoTitularConjuge);
    // When the spouse's movement is not optional, both texts are reported, yet they set only the
    // one TipoTitularConjuge bit.
    QTest::newRow("tit/conj 3 not optional")
        << 16 << QByteArray("3") << 1 << 3 << "Conjuge. / Tit.Conj / "
        << unsigned(TipoTitularConjuge);
    QTest::newRow("name blank") << 17 << QByteArray(30, ' ') << 1 << 2 << "Nome / "
                                << unsigned(Nome);
    QTest::newRow("birth zeros") << 47 << QByteArray("00000000") << 1 << 2 << "Data Nasc. / "
                                 << unsigned(DataNascimento);
    QTest::newRow("birth 31 February")
        << 47 << QByteArray("31021980") << 1 << 2 << "Data Nasc. / " << unsigned(DataNascimento);
    // Blanks in place of zeros are not read as a date.
    QTest::newRow("birth lenient form")
        << 47 << QByteArray("1 3 1980") << 1 << 2 << "Data Nasc. / " << unsigned(DataNascimento);
    QTest::newRow("birth tomorrow")
        << 47 << QByteArray("16062026") << 1 << 2 << "Data Nasc. / " << unsigned(DataNascimento);
    // A birth date on the clock's own day passes; the day after fails.
    QTest::newRow("birth today") << 47 << QByteArray("15062026") << 1 << 2 << "" << 0u;
    QTest::newRow("civil 0") << 56 << QByteArray("0") << 1 << 2 << "Est.Civil / "
                             << unsigned(EstadoCivil);
    QTest::newRow("civil 7") << 56 << QByteArray("7") << 1 << 2 << "Est.Civil / "
                             << unsigned(EstadoCivil);
    QTest::newRow("civil 6") << 56 << QByteArray("6") << 1 << 2 << "" << 0u;
    QTest::newRow("sex 3") << 55 << QByteArray("3") << 1 << 2 << "Sexo / " << unsigned(Sexo);
    QTest::newRow("CPF bad") << 57 << QByteArray("052998224724") << 1 << 2 << "CPF / "
                             << unsigned(CPF);
    QTest::newRow("CPF blank") << 57 << QByteArray(12, ' ') << 1 << 2 << "CPF / " << unsigned(CPF);
    QTest::newRow("matricula letter")
        << 69 << QByteArray("00A1234") << 1 << 2 << "Matric / " << unsigned(Matricula);
    // A zero matrícula fails only when the matrícula identifies; in a CPF subgroup the next row
    // accepts it.
    QTest::newRow("matricula zeros, identifies")
        << 69 << QByteArray("0000000") << 2 << 2 << "Matric / " << unsigned(Matricula);
    QTest::newRow("matricula zeros, CPF subgroup")
        << 69 << QByteArray("0000000") << 1 << 2 << "" << 0u;
    QTest::newRow("PIS blank") << 76 << QByteArray(14, ' ') << 1 << 2 << "Pis / " << unsigned(PIS);
    // Likewise a zero PIS fails only when the PIS identifies.
    QTest::newRow("PIS zeros, identifies")
        << 76 << QByteArray("00000000000000") << 3 << 2 << "Pis / " << unsigned(PIS);
    QTest::newRow("value zero") << 128 << QByteArray("0000000000000") << 1 << 2 << "Valor / "
                                << unsigned(Valor);
    QTest::newRow("titular ident blank")
        << 141 << QByteArray(14, ' ') << 1 << 2 << "Id.Tit.Cj. / " << unsigned(IdTitularConjuge);
}

void TestStandardLayout::rules() {
    QFETCH(int, pos);
    QFETCH(QByteArray, text);
    QFETCH(int, tpident);
    QFETCH(int, tipoConj);
    QFETCH(QString, errors);
    QFETCH(unsigned, kinds);
    QByteArray line = currentLine();
    put(line, pos, text);
    Parametros p = params(tpident, 1, tipoConj);
    unsigned got = 0;
    const RegistroImportacao r = validated(line, p, &got);
    QCOMPARE(r.erros, errors);
    QCOMPARE(got, kinds);
}

void TestStandardLayout::severalTextsInRuleOrder() {
    // Four rules fail on one line, and the type is set last, yet its text comes first: erros
    // follows a fixed rule order, not the order the fields were broken in.
    QByteArray line = currentLine();
    put(line, 17, QByteArray(30, ' '));
    put(line, 55, "9");
    put(line, 128, "0000000000000");
    put(line, 1, "5");
    const FixedClock clock(kToday);
    ResultadoValidacao res;
    RegistroImportacao r = lerLinhaAtual(line, params(), clock);
    validarRegistroPadrao(r, params(), clock, res);
    QCOMPARE(r.erros, QStringLiteral("Tipo Mov. / Nome / Sexo / Valor / "));
    QCOMPARE(res.tipos, unsigned(TipoMovimento | Nome | Sexo | Valor));
    // One line gives one LinhaDeErro however many rules fail; its name is empty because the name
    // is blank.
    QCOMPARE(res.erros.size(), 1);
    QCOMPARE(res.erros.first().erros, r.erros);
    QCOMPARE(res.erros.first().nome, QString());
}

void TestStandardLayout::summaryLabelsInOrder() {
    // Labels come out in the fixed rule order, whatever order the bits are ORed in.
    QCOMPARE(rotulosDosErros(Valor | TipoMovimento | EstadoCivil | Sexo | Matricula),
             (QStringList{QStringLiteral("Tipo de Movimento"), QStringLiteral("Sexo"),
                          QStringLiteral("Estado Civil"), QStringLiteral("Matrícula"),
                          QStringLiteral("Valor")}));
    // Every bit set in the mask still gives just the 14 labels there are.
    QCOMPARE(rotulosDosErros(0xFFFF).size(), 14);
    QCOMPARE(
        rotulosDosErros(Linha | TitularDoConjuge | IdTitularConjuge),
        (QStringList{QStringLiteral("Id.Titular/Conjuge"), QStringLiteral("Titular do Cônjuge"),
                     QStringLiteral("Linha do arquivo")}));
}

// A document that fails its checks is cleared without any error: number, issuing body and state
// are emptied and the issue date zeroed, while kinds stays 0.
void TestStandardLayout::documentFailingIsClearedWithoutError_data() {
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QByteArray>("issued");
    QTest::addColumn<bool>("kept");
    QTest::newRow("sound") << QByteArray("482019371    X") << QByteArray("10052000") << true;
    QTest::newRow("fake start") << QByteArray("123456789    X") << QByteArray("10052000") << false;
    QTest::newRow("issued before birth")
        << QByteArray("482019371    X") << QByteArray("10051970") << false;
    QTest::newRow("13th position not blank")
        << QByteArray("4820193712345X") << QByteArray("10052000") << false;
    QTest::newRow("no issue date")
        << QByteArray("482019371    X") << QByteArray("00000000") << false;
}

void TestStandardLayout::documentFailingIsClearedWithoutError() {
    QFETCH(QByteArray, document);
    QFETCH(QByteArray, issued);
    QFETCH(bool, kept);
    QByteArray line = currentLine();
    put(line, 90, document);
    put(line, 112, issued);
    unsigned kinds = 1;
    const RegistroImportacao r = validated(line, params(), &kinds);
    QCOMPARE(kinds, 0u);
    QCOMPARE(r.erros, QString());
    QCOMPARE(r.MOV_DOCTO_NUM.isEmpty(), !kept);
    QCOMPARE(r.MOV_DOCTO_ORGAO.isEmpty(), !kept);
    QCOMPARE(r.MOV_DOCTO_UF.isEmpty(), !kept);
    if (!kept)
        QCOMPARE(r.MOV_DOCTO_EMISS, QStringLiteral("00/00/0000"));
}

// A value with a comma, all blanks, or a plus sign makes the reader throw Error with kUserError
// instead of recording a rule failure.
void TestStandardLayout::valueNotANumberStops() {
    const FixedClock clock(kToday);
    for (const QByteArray& v :
         {QByteArray("00000001500,7"), QByteArray("             "), QByteArray("+000000150075")}) {
        QByteArray line = currentLine();
        put(line, 128, v);
        try {
            lerLinhaAtual(line, params(), clock);
            QFAIL(v.constData());
        } catch (const Error& e) {
            QCOMPARE(e.source(), QStringLiteral("Monta TXT Layout Trevalinos"));
            QCOMPARE(e.number(), kUserError);
        }
        try {
            // The bad line comes after a valid one, and file validation still throws rather than
            // reporting the line, under its own source text.
            validarArquivoPadrao(currentLine() + "\r\n" + line + "\r\n", params(), clock);
            QFAIL(v.constData());
        } catch (const Error& e) {
            QCOMPARE(e.source(), QStringLiteral("Layout Trevalinos"));
        }
    }
}

void TestStandardLayout::unfitLines_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("unfit");
    // Blanks past the last field are accepted, but any other 155th byte marks the line as unfit.
    QTest::newRow("trailing blanks") << currentLine() + QByteArray(20, ' ') << false;
    QTest::newRow("155 bytes") << currentLine() + "X" << true;
    QByteArray tab = currentLine();
    // Index 20 is column 21, inside the name field.
    tab[20] = '\t';
    QTest::newRow("tab in the name") << tab << true;
    QByteArray cr = currentLine();
    // Index 130 is column 131, inside the value field at columns 128 to 140.
    cr[130] = '\r';
    QTest::newRow("CR inside the value") << cr << true;
    // "José" in UTF-8 shifts every column after it by one.
    QByteArray utf8 = currentLine();
    // Four bytes are replaced by five, so the line becomes 155 bytes and every field after the
    // name moves one column.
    utf8.replace(16, 4, "JOS\xC3\x89");
    QTest::newRow("UTF-8 name") << utf8 << true;
}

void TestStandardLayout::unfitLines() {
    QFETCH(QByteArray, line);
    QFETCH(bool, unfit);
    unsigned kinds = 0;
    const RegistroImportacao r = validated(line, params(), &kinds);
    QCOMPARE(r.linhaInvalida, unfit);
    // An unfit line's text always starts the erros string.
    QCOMPARE(r.erros.startsWith(QStringLiteral("Linha inválida / ")), unfit);
    QCOMPARE(bool(kinds & Linha), unfit);
}

void TestStandardLayout::fileLinesAndBlankLines() {
    const FixedClock clock(kToday);
    QByteArray bad = currentLine();
    put(bad, 17, QByteArray(30, ' '));
    // CR LF, LF alone, a blank line, a line of blanks and a last line
    // without an end.
    const QByteArray file =
        currentLine() + "\r\n" + bad + "\n" + "\r\n" + "      \n" + currentLine();
    QCOMPARE(linhasDoArquivo(file).size(), 5);
    QCOMPARE(linhasDoArquivo(file).at(1), bad);
    const ResultadoValidacao res = validarArquivoPadrao(file, params(), clock);
    QCOMPARE(res.tipos, unsigned(Nome));
    QCOMPARE(res.erros.size(), 1);
    QCOMPARE(res.erros.first(), (LinhaDeErro{2, QString(), QStringLiteral("Nome / ")}));
    // A trailing empty line after the last CR LF does not make the file invalid.
    QVERIFY(validarArquivoPadrao(currentLine() + "\r\n\r\n", params(), clock).valido());
}

void TestStandardLayout::exclusionTakesStartOfCover() {
    const FixedClock clock(kToday);
    // Only type 3, an exclusion, takes SBG_INICVIG; types 0 to 2 take the clock's day.
    for (const char* type : {"0", "1", "2", "3"}) {
        QByteArray line = currentLine();
        put(line, 1, type);
        const RegistroImportacao r = lerLinhaAtual(line, params(), clock);
        QCOMPARE(r.MOV_DTMOV, QByteArray(type) == "3" ? QStringLiteral("01/01/2026")
                                                      : QStringLiteral("15/06/2026"));
    }
}

void TestStandardLayout::layoutPerPass() {
    // Argument 2 reads the previous layout when validating but the current layout when importing;
    // only 3 uses the previous layout for both.
    QCOMPARE(layoutDaValidacao(1), LayoutPadrao::Atual);
    QCOMPARE(layoutDaValidacao(2), LayoutPadrao::Anterior);
    QCOMPARE(layoutDaValidacao(3), LayoutPadrao::Anterior);
    QCOMPARE(layoutDaImportacao(1), LayoutPadrao::Atual);
    QCOMPARE(layoutDaImportacao(2), LayoutPadrao::Atual);
    QCOMPARE(layoutDaImportacao(3), LayoutPadrao::Anterior);

    // A previous-layout file validates in a subgroup of type 3.
    const FixedClock clock(kToday);
    Parametros p = params(2, 1);
    p.SBG_TPIMPORT = 3;
    QByteArray line = previousLine();
    put(line, 71, "052998224725");
    const ResultadoValidacao res = validarArquivoPadrao(line + "\r\n", p, clock);
    QCOMPARE(res.erros.value(0).erros, QString());
    QVERIFY(res.valido());
}

void TestStandardLayout::writtenLineReadsBack() {
    const FixedClock clock(kToday);
    const Parametros p = params();
    const QByteArray line = currentLine();
    const RegistroImportacao r = lerLinhaAtual(line, p, clock);
    QByteArray expected = line;
    // The writer drops the apostrophe, pads the name to 30 and writes the clock's day over the
    // nines at column 120.
    put(expected, 17, "MARIA DASSIS                  ");  // the apostrophe is gone
    put(expected, 120, "15062026");                       // the movement date is written
    // The value is passed separately in hundredths, 150075, rather than taken from the record.
    QCOMPARE(escreverLinhaAtual(r, 150075), expected);

    const RegistroImportacao a = lerLinhaAnterior(previousLine(), params(2, 1), clock);
    const QByteArray back = escreverLinhaAnterior(a, 98765);
    QCOMPARE(back.size(), 84);
    // Writing a previous-layout record and reading it again gives an equal record.
    QCOMPARE(lerLinhaAnterior(back, params(2, 1), clock), a);

    RegistroImportacao tooLong = r;
    tooLong.MOV_IDENT = QStringLiteral("123456789012345");
    // Fifteen characters do not fit the 14-wide identification field, so the writer throws instead
    // of cutting it.
    QVERIFY_THROWS_EXCEPTION(Error, escreverLinhaAtual(tooLong, 1));
}

QTEST_GUILESS_MAIN(TestStandardLayout)
#include "tst_standardlayout.moc"
