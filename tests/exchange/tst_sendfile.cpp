/*
 * Tests ENVIO::GerarTxt, which writes the movement file for the subgroup, against a temporary
 * installation with a fixed clock. Golden tests pin every byte of the short variant (SBG_MIGR_NTV
 * "N", 154 columns) and the long one ("S", 250 columns). Data-driven tests pin single columns,
 * cuts, padding and rounding. Others check that a refused field raises a user Error naming the
 * life and leaves no file behind. generate() reads the file back, requires CR LF on every line and
 * unscrambles each with Desembaralha_Linha, so every comparison is on plain text. Lives with
 * MOV_TPMOV 0 are not written.
 */
#include <QDir>
#include <QtTest>

#include "common/Error.h"
#include "common/Scrambler.h"
#include "database/Database.h"
#include "exchange/Envio.h"
#include "support/TestSupport.h"

using namespace quorvel;
using exchange::ENVIO;

class TestSendFile : public QObject {
    Q_OBJECT
private slots:
    void shortVariantGolden();
    void longVariantGolden();
    void onlyExclusions();
    void valueColumn_data();
    void valueColumn();
    void fieldCuts_data();
    void fieldCuts();
    void refusedFieldLeavesNoFile_data();
    void refusedFieldLeavesNoFile();
    void noRowsGivesTheErrorAndNoFile();
    void twoInclusionsWithTheSameCpfAreBothSent();
    void longCertificateJudgedByItsNumber_data();
    void longCertificateJudgedByItsNumber();
};

namespace {

const QString kCode = QStringLiteral("12345678901");
// Fixed generation time: it gives the file name stamp 20261212080509, and the header period is the
// month before it, 01/11/2026 to 30/11/2026.
const QDateTime kNow(QDate(2026, 12, 12), QTime(8, 5, 9));

QByteArray sp(int n) {
    return QByteArray(n, ' ');
}
// Right-pads s with spaces to n bytes, the way text fields appear in the file.
QByteArray pad(const QByteArray& s, int n) {
    return s + sp(n - int(s.size()));
}

// Inserts the subgroup, then sets the clock and session and loads Parametros from the database, so
// the loaded parameters include the columns just written. migr picks the variant. The numeric
// columns reappear in the header: 1, 3, 1, 2 and "024" for MULTSAL, 3 for TIPO_CONJ. In the long
// variant they are followed by company, issuing unit, branch and plan zero-padded to 5, 9, 7 and 4
// digits.
void subgroup(test::Installation& inst, const QString& migr) {
    test::insertSubgroup(inst.db, kCode, QStringLiteral("ACME"),
                         {{QStringLiteral("SBG_MIGR_NTV"), migr},
                          {QStringLiteral("SBG_TPIDENT"), 1},
                          {QStringLiteral("SBG_TPVALOR"), 3},
                          {QStringLiteral("SBG_TPIMPORT"), 1},
                          {QStringLiteral("SBG_TPRESP"), 2},
                          {QStringLiteral("SBG_MULTSAL"), 24},
                          {QStringLiteral("SBG_TIPO_CONJ"), 3},
                          {QStringLiteral("SBG_COD_CIA"), 5},
                          {QStringLiteral("SBG_COD_UNID_EMIS"), 123},
                          {QStringLiteral("SBG_COD_RAMO"), 93},
                          {QStringLiteral("SBG_COD_PLANO"), 1}});
    inst.clock.set(kNow);
    inst.session.CodSubgrupo = kCode;
    inst.session.parametros = *Parametros::load(inst.db, kCode);
}

// A default life with MOV_CPF equal to ident. tpmov picks the line type and becomes the first byte
// of its line: 1 inclusion, 2 alteration, 7 exclusion, 0 not sent.
QVariantMap life(qint64 ident, int tpmov) {
    return {
        {QStringLiteral("MOV_CODSBG"), kCode},
        {QStringLiteral("MOV_IDENT"), ident},
        {QStringLiteral("MOV_TIPO"), 1},
        {QStringLiteral("MOV_NOME"), QStringLiteral("FULANO")},
        {QStringLiteral("MOV_DTNASC"), QStringLiteral("1980-05-10")},
        {QStringLiteral("MOV_SEXO"), 1},
        {QStringLiteral("MOV_ESTCIVIL"), 2},
        {QStringLiteral("MOV_TPMOV"), tpmov},
        {QStringLiteral("MOV_DTMOV"), QStringLiteral("2026-12-01")},
        {QStringLiteral("MOV_VALOR"), 4.35},
        {QStringLiteral("MOV_CPF"), ident},
        {QStringLiteral("MOV_PIS"), 0},
        {QStringLiteral("MOV_MATRICULA"), 0},
        {QStringLiteral("MOV_DOCTO_NUM"), QString()},
        {QStringLiteral("MOV_DOCTO_ORGAO"), QString()},
        {QStringLiteral("MOV_DOCTO_UF"), QString()},
        {QStringLiteral("MOV_DOCTO_EMISS"), QStringLiteral("00/00/0000")},
        {QStringLiteral("MOV_CERTIFIC"), QStringLiteral("0")},
        {QStringLiteral("MOV_CERTIFIC_TIT"), 0},
        {QStringLiteral("MOV_FLAG_PROPOSTA"), QStringLiteral("S")},
        {QStringLiteral("MOV_IDTITCONJ"), 0},
        {QStringLiteral("MOV_ADMISSAO"), QStringLiteral("2010-03-01")},
    };
}

// Overlays changes on the default row before inserting it, so each test states only what differs.
void insert(test::Installation& inst, QVariantMap row, const QVariantMap& changes = {}) {
    for (auto it = changes.begin(); it != changes.end(); ++it)
        row[it.key()] = it.value();
    test::insertRow(inst.db, QStringLiteral("MOVIMENTO"), row);
}

// The inclusion, alteration and exclusion of the golden files, and one life
// without movement, which is not sent.
void fixture(test::Installation& inst) {
    insert(inst, life(12345678909, 1),
           {{QStringLiteral("MOV_NOME"), QStringLiteral("  José da Conceição  ")},
            {QStringLiteral("MOV_PIS"), 12345678},
            {QStringLiteral("MOV_MATRICULA"), qint64(123456789)},
            {QStringLiteral("MOV_DOCTO_NUM"), QStringLiteral("7123456     X")},
            {QStringLiteral("MOV_DOCTO_ORGAO"), QStringLiteral("SSP")},
            {QStringLiteral("MOV_DOCTO_UF"), QStringLiteral("SP")},
            {QStringLiteral("MOV_DOCTO_EMISS"), QStringLiteral("01/02/2000")}});
    insert(inst, life(98765432100, 2),
           {{QStringLiteral("MOV_TIPO"), 2},
            {QStringLiteral("MOV_NOME"), QStringLiteral("MARIA")},
            {QStringLiteral("MOV_DTNASC"), QStringLiteral("1985-12-31")},
            {QStringLiteral("MOV_SEXO"), 2},
            {QStringLiteral("MOV_VALOR"), 1234.5},
            {QStringLiteral("MOV_MATRICULA"), 42},
            {QStringLiteral("MOV_CERTIFIC"), QStringLiteral("1234567")},
            {QStringLiteral("MOV_CERTIFIC_TIT"), 7654321},
            {QStringLiteral("MOV_IDTITCONJ"), qint64(12345678909)},
            {QStringLiteral("MOV_ADMISSAO"), QStringLiteral("2011-04-02")}});
    insert(inst, life(11111111111, 7),
           {{QStringLiteral("MOV_NOME"), QStringLiteral("Ana Lúcia")},
            {QStringLiteral("MOV_DTNASC"), QStringLiteral("1970-01-02")},
            {QStringLiteral("MOV_SEXO"), 2},
            {QStringLiteral("MOV_ESTCIVIL"), 1},
            {QStringLiteral("MOV_DTMOV"), QStringLiteral("2026-12-05")},
            {QStringLiteral("MOV_VALOR"), 100.65},
            {QStringLiteral("MOV_DOCTO_NUM"), QStringLiteral("MG1234567   5")},
            {QStringLiteral("MOV_DOCTO_ORGAO"), QStringLiteral("SSP-MG")},
            {QStringLiteral("MOV_DOCTO_UF"), QStringLiteral("MG")},
            {QStringLiteral("MOV_DOCTO_EMISS"), QStringLiteral("15/06/1990")},
            {QStringLiteral("MOV_CERTIFIC"), QStringLiteral("765")},
            {QStringLiteral("MOV_ADMISSAO"), QStringLiteral("2001-07-20")}});
    // This life has no movement; no line in the golden files matches it.
    insert(inst, life(22222222222, 0));
}

// Hidden files are listed too, so a leftover temporary file would also make a no-file check fail.
QStringList envFiles(const test::Installation& inst) {
    return QDir(inst.session.paths.envDir())
        .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Generates, checks the CR LF ends and returns the unscrambled lines.
QList<QByteArray> generate(test::Installation& inst, QString* name = nullptr) {
    ENVIO envio(inst.session);
    if (!envio.GerarTxt())
        return {};
    if (name)
        *name = envio.NomeArquivo();
    QFile f(envio.CaminhoArquivo());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // A file ending in a newline splits with an empty last piece. Without that piece, or without a
    // CR on any line, the result is empty and the caller's comparison fails.
    QList<QByteArray> raw = f.readAll().split('\n');
    if (raw.isEmpty() || !raw.last().isEmpty())
        return {};
    raw.removeLast();
    QList<QByteArray> lines;
    for (QByteArray l : raw) {
        if (!l.endsWith('\r'))
            return {};
        l.chop(1);
        lines << Desembaralha_Linha(l);
    }
    return lines;
}

// Returns an empty array when the file has fewer lines, so a bad file fails the comparison instead
// of reading out of range.
QByteArray only(test::Installation& inst, int line) {
    const QList<QByteArray> lines = generate(inst);
    return lines.size() > line ? lines.at(line) : QByteArray();
}

}  // namespace

void TestSendFile::shortVariantGolden() {
    test::Installation inst;
    subgroup(inst, QStringLiteral("N"));
    fixture(inst);
    QString name;
    const QList<QByteArray> lines = generate(inst, &name);
    QCOMPARE(name, QStringLiteral("12345678901_20261212080509.txt"));
    QCOMPARE(envFiles(inst), QStringList{name});

    // Header: type 0, subgroup code, the subgroup's parameter digits, the previous month's first
    // and last day, the spouse type, then spaces to 154.
    const QByteArray header = "0" + QByteArray("12345678901") + "1" + "3" + "1" + "2" + "024" +
                              "01/11/2026" + "30/11/2026" + "3" + sp(114);
    // Short detail layout, zero-based: ident to 14 digits at 1, name at 16 (trimmed,
    // Windows-1252), birth date ddMMyyyy at 46, sex, marital status, CPF to 12 at 56, the last 7
    // of the registration at 68, PIS to 14, the document's first 12 characters, a blank and its
    // 13th, issuing body to 6, state, issue date, movement date at 119, value in cents to 13 at
    // 127, spouse's titular to 14 at 140.
    const QByteArray inclusion =
        "1" + QByteArray("00012345678909") + "1" + pad("Jos\xe9 da Concei\xe7\xe3o", 30) +
        "10051980" + "1" + "2" + "012345678909" + "3456789" + "00000012345678" + "7123456     " +
        " " + "X" + "SSP   " + "SP" + "01022000" + "00000000" + "0000000000435" + "00000000000000";
    // An empty document gives twelve blanks, the separator and a blank 13th. For alterations and
    // inclusions the movement date is written as zeros.
    const QByteArray alteration = "2" + QByteArray("00098765432100") + "2" + pad("MARIA", 30) +
                                  "31121985" + "2" + "2" + "098765432100" + "0000042" +
                                  "00000000000000" + sp(12) + " " + " " + sp(6) + sp(2) +
                                  "00000000" + "00000000" + "0000000123450" + "00012345678909";
    // Exclusions carry their own movement date, here 05/12/2026.
    const QByteArray exclusion = "7" + QByteArray("00011111111111") + "1" +
                                 pad("Ana L\xfa"
                                     "cia",
                                     30) +
                                 "02011970" + "2" + "1" + "011111111111" + "0000000" +
                                 "00000000000000" + "MG1234567   " + " " + "5" + "SSP-MG" + "MG" +
                                 "15061990" + "05122026" + "0000000010065" + "00000000000000";
    // 4,35 + 1.234,50 + 100,65 = 1.339,50: half a unit goes up.
    const QByteArray trailer =
        "9" + QByteArray("000001") + "000001" + "000001" + "000003" + "000000000001340" + sp(114);
    QCOMPARE(lines, (QList<QByteArray>{header, inclusion, alteration, exclusion, trailer}));
    // Every line, trailer included, is exactly 154 bytes.
    for (const QByteArray& l : lines)
        QCOMPARE(l.size(), 154);
}

void TestSendFile::longVariantGolden() {
    test::Installation inst;
    subgroup(inst, QStringLiteral("S"));
    fixture(inst);
    QString name;
    const QList<QByteArray> lines = generate(inst, &name);
    // The long variant's file name gets two leading zeros before the code.
    QCOMPARE(name, QStringLiteral("0012345678901_20261212080509.txt"));

    // Long header: the short header's first 40 bytes, then company 5, unit 9, branch 7, plan 4,
    // the generation date, spaces, and "QUORVEL" in the last 7 of 250 columns.
    const QByteArray header = "0" + QByteArray("12345678901") + "1" + "3" + "1" + "2" + "024" +
                              "01/11/2026" + "30/11/2026" + "3" + "00005" + "000000123" +
                              "0000093" + "0001" + "12/12/2026" + sp(168) + "QUORVEL";
    // Upper-cased byte by byte: "é" -> "É", "ç" -> "Ç", "ã" -> "Ã".
    const QByteArray inclusion =
        "1" + QByteArray("0000000") + "0000000" + "1" + pad("JOS\xc9 DA CONCEI\xc7\xc3O", 30) +
        "10051980" + "1" + "2" + "012345678909" + "3456789" + "00000012345678" + "7123456     " +
        " " + "X" + "SSP   " + "SP" + "01022000" + "01112026" + "0000000000435" + "00000000000000" +
        "01032010" + sp(81) + "QUORVEL";
    const QByteArray alteration = "2" + QByteArray("1234567") + "7654321" + "2" + pad("MARIA", 30) +
                                  "31121985" + "2" + "2" + "098765432100" + "0000042" +
                                  "00000000000000" + sp(12) + " " + " " + sp(6) + sp(2) +
                                  "00000000" + "01112026" + "0000000123450" + "00012345678909" +
                                  "02042011" + sp(81) + "QUORVEL";
    const QByteArray exclusion = "7" + QByteArray("0000765") + "0000000" + "1" +
                                 pad("ANA L\xda"
                                     "CIA",
                                     30) +
                                 "02011970" + "2" + "1" + "011111111111" + "0000000" +
                                 "00000000000000" + "MG1234567   " + " " + "5" + "SSP-MG" + "MG" +
                                 "15061990" + "05122026" + "0000000010065" + "00000000000000" +
                                 "20072001" + sp(81) + "QUORVEL";
    // Trailer counts: 1 inclusion, 1 alteration, 1 exclusion, 3 lines in all, then the same
    // rounded total as the short variant.
    const QByteArray trailer = "9" + QByteArray("000001") + "000001" + "000001" + "000003" +
                               "000000000001340" + sp(203) + "QUORVEL";
    QCOMPARE(lines, (QList<QByteArray>{header, inclusion, alteration, exclusion, trailer}));
    for (const QByteArray& l : lines)
        QCOMPARE(l.size(), 250);
}

// Movement dates before and after the period's end are both written, and a zero-value life still
// counts.
void TestSendFile::onlyExclusions() {
    test::Installation inst;
    subgroup(inst, QStringLiteral("N"));
    insert(inst, life(11111111111, 7),
           {{QStringLiteral("MOV_DTMOV"), QStringLiteral("2026-12-03")}});
    insert(inst, life(22222222222, 7),
           {{QStringLiteral("MOV_DTMOV"), QStringLiteral("2026-11-30")},
            {QStringLiteral("MOV_VALOR"), 0.0}});
    const QList<QByteArray> lines = generate(inst);
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(1).mid(119, 8), QByteArray("03122026"));
    QCOMPARE(lines.at(2).mid(119, 8), QByteArray("30112026"));
    // Trailer: 0 inclusions, 0 alterations, 2 exclusions, 2 in all, and 4,35 + 0 rounded to 4
    // units.
    QCOMPARE(lines.at(3).left(40), QByteArray("9000000000000000002000002000000000000004"));
}

void TestSendFile::valueColumn_data() {
    QTest::addColumn<double>("stored");
    QTest::addColumn<QByteArray>("written");
    // 4,35 and 0,29 times 100 land just under the whole number in double arithmetic, so these rows
    // show the cents are rounded, not truncated.
    QTest::newRow("4,35") << 4.35 << QByteArray("0000000000435");
    QTest::newRow("1234,5") << 1234.5 << QByteArray("0000000123450");
    QTest::newRow("0,29") << 0.29 << QByteArray("0000000000029");
    QTest::newRow("0,07") << 0.07 << QByteArray("0000000000007");
    QTest::newRow("zero") << 0.0 << QByteArray("0000000000000");
    // Thirteen nines fill the column exactly.
    QTest::newRow("13 digits") << 99999999999.99 << QByteArray("9999999999999");
}

void TestSendFile::valueColumn() {
    QFETCH(double, stored);
    QFETCH(QByteArray, written);
    test::Installation inst;
    subgroup(inst, QStringLiteral("N"));
    insert(inst, life(12345678909, 1), {{QStringLiteral("MOV_VALOR"), stored}});
    // The value column starts at zero-based 127 of the first detail line.
    QCOMPARE(only(inst, 1).mid(127, 13), written);
}

void TestSendFile::fieldCuts_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("first");
    QTest::addColumn<QByteArray>("written");
    // first is the one-based column where the field starts; the test compares from first - 1.
    QTest::newRow("long name trimmed then cut")
        << "MOV_NOME" << QVariant(QStringLiteral("   ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) << 17
        << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
    QTest::newRow("short name padded")
        << "MOV_NOME" << QVariant(QStringLiteral("ZE ")) << 17 << pad("ZE", 30);
    // Non-breaking spaces are trimmed like spaces, and é stays a single Windows-1252 byte.
    QTest::newRow("accented name between non-breaking spaces")
        << "MOV_NOME" << QVariant(QStringLiteral("\u00A0Z\u00E9\u00A0")) << 17 << pad("Z\xE9", 30);
    // Both a date with a time and the dd/MM/yyyy screen form come out as ddMMyyyy.
    QTest::newRow("birth date stored with a time")
        << "MOV_DTNASC" << QVariant(QStringLiteral("1975-03-09 00:00:00")) << 47
        << QByteArray("09031975");
    QTest::newRow("birth date stored in screen form")
        << "MOV_DTNASC" << QVariant(QStringLiteral("09/03/1975")) << 47 << QByteArray("09031975");
    QTest::newRow("matricula keeps last 7")
        << "MOV_MATRICULA" << QVariant(qint64(9876543210)) << 69 << QByteArray("6543210");
    // Only the first 13 characters count: 12, a blank, then the 13th; a 14th is dropped.
    QTest::newRow("document of 14 loses the 14th")
        << "MOV_DOCTO_NUM" << QVariant(QStringLiteral("ABCDEFGHIJKLMN")) << 90
        << QByteArray("ABCDEFGHIJKL M");
    QTest::newRow("document of 13") << "MOV_DOCTO_NUM" << QVariant(QStringLiteral("ABCDEFGHIJKLM"))
                                    << 90 << QByteArray("ABCDEFGHIJKL M");
    // A short document is padded so the blank and the empty 13th still take their places.
    QTest::newRow("document of 7") << "MOV_DOCTO_NUM" << QVariant(QStringLiteral("1234567")) << 90
                                   << QByteArray("1234567       ");
    QTest::newRow("issuing body padded")
        << "MOV_DOCTO_ORGAO" << QVariant(QStringLiteral(" DETR")) << 104 << QByteArray("DETR  ");
    // Fourteen digits fill the spouse's titular column exactly.
    QTest::newRow("spouse's titular") << "MOV_IDTITCONJ" << QVariant(qint64(12345678901234)) << 141
                                      << QByteArray("12345678901234");
}

void TestSendFile::fieldCuts() {
    QFETCH(QString, column);
    QFETCH(QVariant, stored);
    QFETCH(int, first);
    QFETCH(QByteArray, written);
    test::Installation inst;
    subgroup(inst, QStringLiteral("N"));
    insert(inst, life(12345678909, 1), {{column, stored}});
    const QByteArray line = only(inst, 1);
    QCOMPARE(line.size(), 154);
    QCOMPARE(line.mid(first - 1, written.size()), written);
    // Nothing after the field moved: the value still ends at 140.
    QCOMPARE(line.mid(127, 13), QByteArray("0000000000435"));
}

void TestSendFile::refusedFieldLeavesNoFile_data() {
    QTest::addColumn<QString>("migr");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("says");
    // The certificate check applies only in the long variant, where the certificate is written.
    QTest::newRow("certificate of 8") << "S"
                                      << "MOV_CERTIFIC" << QVariant(QStringLiteral("12345678"))
                                      << "Certificado (IDENT_TXT) com mais de 7 dígitos";
    QTest::newRow("negative value")
        << "N"
        << "MOV_VALOR" << QVariant(-1.5) << "Valor (VALOR_TXT) negativo";
    QTest::newRow("missing birth date")
        << "N"
        << "MOV_DTNASC" << QVariant(QString()) << "Data de nascimento (DTNASC_TXT) ausente";
    // An impossible date is reported the same way as a missing one.
    QTest::newRow("impossible birth date") << "N"
                                           << "MOV_DTNASC" << QVariant(QStringLiteral("1980-02-30"))
                                           << "Data de nascimento (DTNASC_TXT) ausente";
    QTest::newRow("issuing body with a character outside 1252")
        << "N"
        << "MOV_DOCTO_ORGAO" << QVariant(QStringLiteral("SSP\u540D"))
        << "Órgão emissor (ORGAO_TXT) com caractere sem representação no arquivo";
    QTest::newRow("missing sex") << "N"
                                 << "MOV_SEXO" << QVariant(QMetaType(QMetaType::Int))
                                 << "Sexo (SEXO_TXT) ausente";
    // Admission is written only in the long variant, so only there is it required.
    QTest::newRow("missing admission")
        << "S"
        << "MOV_ADMISSAO" << QVariant(QString()) << "Data de admissão (ADMISSAO_TXT) ausente";
    QTest::newRow("identification of 15 digits")
        << "N"
        << "MOV_IDENT" << QVariant(qint64(123456789012345))
        << "Identificação (IDENT_TXT) com mais de 14 dígitos";
    QTest::newRow("issuing body of 7") << "N"
                                       << "MOV_DOCTO_ORGAO" << QVariant(QStringLiteral("SSPDFXX"))
                                       << "Órgão emissor (ORGAO_TXT) com mais de 6 caracteres";
    QTest::newRow("tab in the issuing body")
        << "N"
        << "MOV_DOCTO_ORGAO" << QVariant(QStringLiteral("SS\tP"))
        << "Órgão emissor (ORGAO_TXT) com caractere de controle";
}

// The bad field sits on the second life, after a good one, and the description must name that
// life. A refused field leaves no file and no path in CaminhoArquivo.
void TestSendFile::refusedFieldLeavesNoFile() {
    QFETCH(QString, migr);
    QFETCH(QString, column);
    QFETCH(QVariant, stored);
    QFETCH(QString, says);
    test::Installation inst;
    subgroup(inst, migr);
    insert(inst, life(12345678909, 1));
    insert(inst, life(98765432100, 2),
           {{QStringLiteral("MOV_NOME"), QStringLiteral("BELTRANO")}, {column, stored}});
    ENVIO envio(inst.session);
    try {
        envio.GerarTxt();
        QFAIL("no error raised");
    } catch (const Error& e) {
        QCOMPARE(e.source(), QStringLiteral("ENVIO - GerarTxt"));
        QCOMPARE(e.number(), kUserError);
        QVERIFY2(e.description().startsWith(says), qPrintable(e.description()));
        QVERIFY2(e.description().contains(QStringLiteral("vida BELTRANO")),
                 qPrintable(e.description()));
    }
    QCOMPARE(envFiles(inst), QStringList());
    QVERIFY(envio.CaminhoArquivo().isEmpty());
}

// A subgroup whose only life has no movement gives this error and no file.
void TestSendFile::noRowsGivesTheErrorAndNoFile() {
    test::Installation inst;
    subgroup(inst, QStringLiteral("N"));
    insert(inst, life(12345678909, 0));
    try {
        ENVIO(inst.session).GerarTxt();
        QFAIL("no error raised");
    } catch (const Error& e) {
        QCOMPARE(e.source(), QStringLiteral("ENVIO - GerarTxt"));
        QCOMPARE(e.description(), QStringLiteral("Não há Movimentos - Arquivo não gerado"));
    }
    QCOMPARE(envFiles(inst), QStringList());
}

void TestSendFile::twoInclusionsWithTheSameCpfAreBothSent() {
    // In the long variant both new lives carry certificate 0: the same key.
    test::Installation inst;
    subgroup(inst, QStringLiteral("S"));
    insert(inst, life(12345678909, 1), {{QStringLiteral("MOV_NOME"), QStringLiteral("UM")}});
    insert(inst, life(98765432100, 1),
           {{QStringLiteral("MOV_NOME"), QStringLiteral("DOIS")},
            {QStringLiteral("MOV_CPF"), qint64(12345678909)}});
    const QList<QByteArray> lines = generate(inst);
    // Both lines are sent with the same CPF at 56; the trailer reads 2 inclusions and 2 in all.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(1).mid(16, 30), pad("UM", 30));
    QCOMPARE(lines.at(2).mid(16, 30), pad("DOIS", 30));
    QCOMPARE(lines.at(1).mid(56, 12), lines.at(2).mid(56, 12));
    QCOMPARE(lines.at(3).left(25), QByteArray("9000002000000000000000002"));
}

// A certificate comes back from the insurer zero-padded to its 9 columns:
// what counts is the number, not how many characters hold it.
void TestSendFile::longCertificateJudgedByItsNumber_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QByteArray>("written");  // empty: refused
    // The certificate is judged by its value: leading zeros beyond 7 digits are dropped, as
    // "000123454" becomes "0123454".
    QTest::newRow("as received") << "000123454" << QByteArray("0123454");
    QTest::newRow("seven digits") << "1234567" << QByteArray("1234567");
    QTest::newRow("all zeros") << "000000000" << QByteArray("0000000");
    QTest::newRow("eight significant digits") << "012345678" << QByteArray();
}

void TestSendFile::longCertificateJudgedByItsNumber() {
    QFETCH(QString, stored);
    QFETCH(QByteArray, written);
    test::Installation inst;
    subgroup(inst, QStringLiteral("S"));
    insert(inst, life(12345678909, 2), {{QStringLiteral("MOV_CERTIFIC"), stored}});
    // An empty expected value means the certificate must be refused, with an Error and no file.
    if (written.isEmpty()) {
        ENVIO envio(inst.session);
        QVERIFY_THROWS_EXCEPTION(Error, envio.GerarTxt());
        QCOMPARE(envFiles(inst), QStringList());
        return;
    }
    // The alteration's certificate takes the 7 columns right after the type byte.
    QCOMPARE(only(inst, 1).mid(1, 7), written);
}

QTEST_GUILESS_MAIN(TestSendFile)
#include "tst_sendfile.moc"
