/*
 * Checks how kept copies of the send file are found and read back into a table. Helpers seed a
 * subgroup and MOVIMENTO rows in a test installation, let exchange::ENVIO write a real file at
 * kSent, move it into BKP/ and then set the clock to kViewed. Other helpers build scrambled lines
 * by hand, so single columns and damaged input can be tried without a database. subgroup() must
 * run before sendAndKeepCopy(), because it loads the Parametros into the session that ENVIO is
 * built from. The listing, the whole-file reader, the one-line parser and the marital and title
 * tables are each checked on their own.
 */
#include <QtTest>

#include "common/Error.h"
#include "common/Scrambler.h"
#include "database/Database.h"
#include "documents/SendHistory.h"
#include "exchange/Envio.h"
#include "support/TestSupport.h"

using namespace quorvel;
using namespace quorvel::documents;

// The history of sent files: which copies belong to a subgroup and how a
// copy reads back.
class TestSendHistory : public QObject {
    Q_OBJECT
private slots:
    void filesOfTheSubgroup_data();
    void filesOfTheSubgroup();
    void shortSendFileReadsBack();
    void longSendFileReadsBack();
    void maritalStatus_data();
    void maritalStatus();
    void handLineColumns_data();
    void handLineColumns();
    void valueTitles_data();
    void valueTitles();
    void damagedLineNamesFileAndLine_data();
    void damagedLineNamesFileAndLine();
    void progressEveryFewHundredLines();
};

namespace {

// Subgroup code shared by the database rows, the session and the file names the listing test
// creates.
const QString kCode = QStringLiteral("12345678901");
// Clock time while the send file is generated; the names in filesOfTheSubgroup carry the same
// stamp in yyyyMMddhhmmss form.
const QDateTime kSent(QDate(2026, 11, 28), QTime(8, 5, 9));
// Day the history is viewed; the Movim cell of each row read back from the send file shows this
// day rather than MOV_DTMOV.
const QDate kViewed(2026, 12, 12);

// Inserts the subgroup row with fixed settings, varying only SBG_MIGR_NTV and SBG_TPVALOR. A migr
// of "S" gives the 00-prefixed file and the long layout in longSendFileReadsBack. The tpvalor
// picks the last title: 1 gives Salário and 3 gives Capital.
void subgroup(test::Installation& inst, const QString& migr, int tpvalor = 1) {
    test::insertSubgroup(inst.db, kCode, QStringLiteral("ACME"),
                         {{QStringLiteral("SBG_MIGR_NTV"), migr},
                          {QStringLiteral("SBG_TPIDENT"), 1},
                          {QStringLiteral("SBG_TPVALOR"), tpvalor},
                          {QStringLiteral("SBG_TPIMPORT"), 1},
                          {QStringLiteral("SBG_TPRESP"), 2},
                          {QStringLiteral("SBG_MULTSAL"), 24},
                          {QStringLiteral("SBG_TIPO_CONJ"), 2},
                          {QStringLiteral("SBG_COD_CIA"), 5},
                          {QStringLiteral("SBG_COD_UNID_EMIS"), 123},
                          {QStringLiteral("SBG_COD_RAMO"), 93},
                          {QStringLiteral("SBG_COD_PLANO"), 1}});
    // ENVIO is built from this session and carregarHistorico is passed these same parameters, so
    // both see the subgroup just inserted.
    inst.session.CodSubgrupo = kCode;
    inst.session.parametros = *Parametros::load(inst.db, kCode);
}

// Base MOVIMENTO row of one life. The ident fills both MOV_IDENT and MOV_CPF, so the CPF column
// reads a 0 plus the 11 digits (12345678909 gives 012345678909). A tipo of 1 reads back as Tit and
// 2 as Conj; a tpmov of 1, 2 or 7 reads back as Incl, Alt or Excl.
QVariantMap life(qint64 ident, int tipo, int tpmov) {
    return {
        {QStringLiteral("MOV_CODSBG"), kCode},
        {QStringLiteral("MOV_IDENT"), ident},
        {QStringLiteral("MOV_TIPO"), tipo},
        {QStringLiteral("MOV_NOME"), QStringLiteral("FULANO")},
        {QStringLiteral("MOV_DTNASC"), QStringLiteral("1980-05-10")},
        {QStringLiteral("MOV_SEXO"), 1},
        {QStringLiteral("MOV_ESTCIVIL"), 2},
        {QStringLiteral("MOV_TPMOV"), tpmov},
        {QStringLiteral("MOV_DTMOV"), QStringLiteral("2026-11-20")},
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

// Takes the row by value, then overwrites or adds each key of changes before inserting it. A
// caller therefore names only the columns that differ from life().
void insert(test::Installation& inst, QVariantMap row, const QVariantMap& changes) {
    for (auto it = changes.begin(); it != changes.end(); ++it)
        row[it.key()] = it.value();
    test::insertRow(inst.db, QStringLiteral("MOVIMENTO"), row);
}

// An inclusion (marital 4), an alteration of a spouse (marital 5), an
// exclusion (marital 9) and a life without movement, which is not sent.
void movement(test::Installation& inst) {
    // The inclusion. Its accented name comes back unchanged in the short layout and upper-cased in
    // the long one, and its document fields fill R.G., Org.Exp., UF Exp. and Dt.Exp.
    insert(inst, life(12345678909, 1, 1),
           {{QStringLiteral("MOV_NOME"), QStringLiteral("José da Conceição")},
            {QStringLiteral("MOV_ESTCIVIL"), 4},
            {QStringLiteral("MOV_PIS"), 12345678},
            {QStringLiteral("MOV_MATRICULA"), 4242},
            {QStringLiteral("MOV_DOCTO_NUM"), QStringLiteral("7123456     X")},
            {QStringLiteral("MOV_DOCTO_ORGAO"), QStringLiteral("SSP")},
            {QStringLiteral("MOV_DOCTO_UF"), QStringLiteral("SP")},
            {QStringLiteral("MOV_DOCTO_EMISS"), QStringLiteral("01/02/2000")}});
    // The spouse's alteration keeps the titular's MOV_IDENT, so its Ident cell matches the
    // titular's, while its CPF comes from MOV_CPF. Its two certificates form the long layout's
    // Ident: 1234567 and 7654321 give 12345677654321. Its value of 1234.5 reads 1234,5 in the
    // short layout and 1235 in the long one.
    insert(inst, life(12345678909, 2, 2),
           {{QStringLiteral("MOV_NOME"), QStringLiteral("MARIA")},
            {QStringLiteral("MOV_DTNASC"), QStringLiteral("1985-12-31")},
            {QStringLiteral("MOV_SEXO"), 2},
            {QStringLiteral("MOV_ESTCIVIL"), 5},
            {QStringLiteral("MOV_VALOR"), 1234.5},
            {QStringLiteral("MOV_CPF"), qint64(98765432100)},
            {QStringLiteral("MOV_CERTIFIC"), QStringLiteral("1234567")},
            {QStringLiteral("MOV_CERTIFIC_TIT"), 7654321},
            {QStringLiteral("MOV_IDTITCONJ"), qint64(12345678909)}});
    // The exclusion. Marital code 9 has no text, so it reads back as 9. Certificate 765 with
    // titular certificate 0 gives 00007650000000 in the long layout.
    insert(inst, life(11111111111, 1, 7),
           {{QStringLiteral("MOV_NOME"), QStringLiteral("Ana Lúcia")},
            {QStringLiteral("MOV_SEXO"), 2},
            {QStringLiteral("MOV_ESTCIVIL"), 9},
            {QStringLiteral("MOV_VALOR"), 100.0},
            {QStringLiteral("MOV_DTMOV"), QStringLiteral("2026-11-25")},
            {QStringLiteral("MOV_CERTIFIC"), QStringLiteral("765")}});
    // A tpmov of 0 with no changes. Each read-back table holds three rows, none of them for ident
    // 22222222222.
    insert(inst, life(22222222222, 1, 0), {});
}

// The send file as the connection library leaves its copy: written on
// kSent, then copied into BKP/ under its own name.
QString sendAndKeepCopy(test::Installation& inst) {
    // Generation runs at kSent; the clock moves to the viewing day only after the copy is in
    // place.
    inst.clock.set(kSent);
    exchange::ENVIO envio(inst.session);
    // A failed generation or move returns an empty path, which the callers test before reading.
    if (!envio.GerarTxt())
        return {};
    // mkpath creates BKP/ and any missing parent, and it also succeeds when the directory already
    // exists.
    QDir().mkpath(inst.session.paths.bkpDir());
    const QString copy = QDir(inst.session.paths.bkpDir()).filePath(envio.NomeArquivo());
    // QFile::rename moves the file, so only the copy remains. It fails if the target name already
    // exists.
    if (!QFile::rename(envio.CaminhoArquivo(), copy))
        return {};
    // From here on the clock reads kViewed, the day the Movim column shows.
    inst.clock.set(QDateTime(kViewed, QTime(9, 0)));
    return copy;
}

// Right-pads with spaces to n bytes, and every caller here passes a shorter s. For example, the
// header pad("012345678901", 154) adds 142 spaces.
QByteArray pad(const QByteArray& s, int n) {
    return s + QByteArray(n - int(s.size()), ' ');
}

// A current-layout detail line by hand, from the columns of the send file.
QByteArray handLine(char tipo, char titConj, char sexo, char estCivil, const QByteArray& valor,
                    bool longa) {
    // The field widths sum to 154 bytes, the same length as the padded header and trailer. The
    // 13-byte valor holds hundredths, so "0000000150075" reads back as 1500,75 under SBG_TPVALOR
    // 1. The 30-byte name field comes back trimmed.
    QByteArray l = QByteArray(1, tipo) + "00012345678909" + titConj + pad("FULANO DE TAL", 30) +
                   "10051980" + sexo + estCivil + "012345678909" + "0004242" + "00000012345678" +
                   pad("", 12) + " " + " " + pad("", 6) + "  " + "00000000" + "00000000" + valor +
                   "00000000000000";
    // The long layout appends 96 bytes (an eight-digit date, 81 spaces and a seven-byte tag),
    // making 250 in all.
    if (longa)
        l += "01032010" + QByteArray(81, ' ') + "QUORVEL";
    return l;
}

// Scrambles each plain line with Embaralha_Linha and ends it with CRLF, the same framing the
// damaged-file test writes. A failed open fails the test and leaves this helper at once.
void writeLines(const QString& path, const QList<QByteArray>& plain) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    for (const QByteArray& l : plain)
        f.write(Embaralha_Linha(l) + "\r\n");
}

}  // namespace

// Each row gives a subgroup code, a migration flag and the exact list arquivosDoHistorico must
// return from the fixed set of names created in filesOfTheSubgroup.
void TestSendHistory::filesOfTheSubgroup_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("migr");
    QTest::addColumn<QStringList>("expected");
    // Both plain-prefixed copies are listed, with the extension in either case, sorted by name so
    // the earlier stamp comes first. The 00-prefixed name, the name without a stamp, the longer
    // code, the .zsg file and the directory are all left out.
    QTest::newRow("ordinary, any case, by name")
        << "12345678901"
        << "N"
        << QStringList{QStringLiteral("12345678901_20261105120000.TXT"),
                       QStringLiteral("12345678901_20261128080509.txt")};
    // A migrated subgroup takes only names that begin with 00 plus its code, never the
    // plain-prefixed ones.
    QTest::newRow("migrated: only the 00 copies")
        << "12345678901"
        << "S" << QStringList{QStringLiteral("0012345678901_20261201000000.txt")};
    // The migrated subgroup 22345678902's copies start with this code.
    QTest::newRow("00223456789 is not 0022345678902")
        << "00223456789"
        << "N" << QStringList{QStringLiteral("00223456789_20261210101010.txt")};
    QTest::newRow("migrated 22345678902")
        << "22345678902"
        << "S" << QStringList{QStringLiteral("0022345678902_20261212080509.txt")};
    // A code with no matching names yields an empty list.
    QTest::newRow("no copies") << "33333333333"
                               << "N" << QStringList{};
}

void TestSendHistory::filesOfTheSubgroup() {
    QFETCH(QString, code);
    QFETCH(QString, migr);
    QFETCH(QStringList, expected);
    // The temporary directory and every file in it are removed when the test returns.
    QTemporaryDir dir;
    for (const char* name :
         {"12345678901_20261128080509.txt", "12345678901_20261105120000.TXT",
          "0012345678901_20261201000000.txt", "12345678901.txt", "123456789012_20261128080509.txt",
          "12345678901_20261128080509.zsg", "0022345678902_20261212080509.txt",
          "00223456789_20261210101010.txt"}) {
        // Empty files are enough, because only the names are listed.
        QFile f(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // A directory whose name fits the ordinary pattern checks that only files are listed.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("12345678901_pasta.txt")));
    Parametros p;
    p.SBG_CODSBG = code;
    p.SBG_MIGR_NTV = migr;
    QCOMPARE(arquivosDoHistorico(dir.path(), p), expected);
    // A directory that does not exist gives an empty list rather than an error.
    QVERIFY(arquivosDoHistorico(dir.filePath(QStringLiteral("absent")), p).isEmpty());
}

// Round trip through the short layout: migration N and tpvalor 1, so the titles end with Salário.
void TestSendHistory::shortSendFileReadsBack() {
    test::Installation inst;
    subgroup(inst, QStringLiteral("N"));
    movement(inst);
    const QString copy = sendAndKeepCopy(inst);
    QVERIFY(!copy.isEmpty());
    // Parses the copy with the same parameters the send used. The Ident column is the 11-digit
    // MOV_IDENT left-padded to 14 digits.
    const Tabela t = carregarHistorico(copy, inst.session.parametros, inst.clock);
    QCOMPARE(t.titulos,
             (QStringList{"Mov", "Ident", "T/C", "Nome", "Nasc", "Sexo", "E.C.", "CPF", "Matr.",
                          "PIS", "R.G.", "Org.Exp.", "UF Exp.", "Dt.Exp.", "Movim", "Salário"}));
    // Header and trailer never show; "Movim" is the day the history is viewed.
    QCOMPARE(t.linhas, (QList<QStringList>{
                           {"Incl", "00012345678909", "Tit", "José da Conceição", "10/05/1980",
                            "Masculino", "Desquitado", "012345678909", "0004242", "00000012345678",
                            "7123456     X", "SSP", "SP", "01/02/2000", "12/12/2026", "4,35"},
                           {"Alt", "00012345678909", "Conj", "MARIA", "31/12/1985", "Feminino",
                            "Divorciado", "098765432100", "0000000", "00000000000000", "", "", "",
                            "00/00/0000", "12/12/2026", "1234,5"},
                           {"Excl", "00011111111111", "Tit", "Ana Lúcia", "10/05/1980", "Feminino",
                            "9", "011111111111", "0000000", "00000000000000", "", "", "",
                            "00/00/0000", "12/12/2026", "100"},
                       }));
}

// Round trip through the long layout: migration S and tpvalor 3.
void TestSendHistory::longSendFileReadsBack() {
    test::Installation inst;
    subgroup(inst, QStringLiteral("S"), 3);
    movement(inst);
    const QString copy = sendAndKeepCopy(inst);
    // A migrated subgroup's send file is named with 00 before the code, the pattern
    // arquivosDoHistorico expects for such a subgroup.
    QVERIFY(QFileInfo(copy).fileName().startsWith(QStringLiteral("0012345678901_")));
    const Tabela t = carregarHistorico(copy, inst.session.parametros, inst.clock);
    QCOMPARE(t.titulos.last(), QStringLiteral("Capital"));
    QCOMPARE(t.linhas.size(), 3);
    // Collects columns 0, 1, 3, 6 and 15 (Mov, Ident, Nome, E.C. and the value) across the three
    // rows.
    QStringList mov, ident, civil, nome, valor;
    for (const QStringList& l : t.linhas) {
        mov << l.at(0);
        ident << l.at(1);
        nome << l.at(3);
        civil << l.at(6);
        valor << l.at(15);
    }
    QCOMPARE(mov, (QStringList{"Incl", "Alt", "Excl"}));
    // The certificate and the titular's certificate, seven digits each.
    QCOMPARE(ident, (QStringList{"00000000000000", "12345677654321", "00007650000000"}));
    QCOMPARE(nome, (QStringList{"JOSÉ DA CONCEIÇÃO", "MARIA", "ANA LÚCIA"}));
    // The long marital texts: 4 reads Desq/Div, 5 reads Outros, and 9 still comes back as given.
    QCOMPARE(civil, (QStringList{"Desq/Div", "Outros", "9"}));
    // Capital shows in whole units: 4.35 gives 4 and 1234.5 gives 1235.
    QCOMPARE(valor, (QStringList{"4", "1235", "100"}));
    // Movim is the viewing day in the long layout as well.
    QCOMPARE(t.linhas.at(0).at(14), QStringLiteral("12/12/2026"));
}

// Codes 1 to 6 have texts in both layouts, and only 4 and 5 differ between them. Any other code,
// blank and letters included, comes back exactly as given.
void TestSendHistory::maritalStatus_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("shortText");
    QTest::addColumn<QString>("longText");
    QTest::newRow("1") << "1"
                       << "Solteiro"
                       << "Solteiro";
    QTest::newRow("2") << "2"
                       << "Casado"
                       << "Casado";
    QTest::newRow("3") << "3"
                       << "Viúvo"
                       << "Viúvo";
    QTest::newRow("4") << "4"
                       << "Desquitado"
                       << "Desq/Div";
    QTest::newRow("5") << "5"
                       << "Divorciado"
                       << "Outros";
    QTest::newRow("6") << "6"
                       << "Outros"
                       << "Outros";
    QTest::newRow("0") << "0"
                       << "0"
                       << "0";
    QTest::newRow("9") << "9"
                       << "9"
                       << "9";
    QTest::newRow("blank") << ""
                           << ""
                           << "";
    QTest::newRow("letter") << "A"
                            << "A"
                            << "A";
}

// The second argument of textoDoEstadoCivil chooses the long layout's text.
void TestSendHistory::maritalStatus() {
    QFETCH(QString, code);
    QFETCH(QString, shortText);
    QFETCH(QString, longText);
    QCOMPARE(textoDoEstadoCivil(code, false), shortText);
    QCOMPARE(textoDoEstadoCivil(code, true), longText);
}

// Hand-made lines isolate the column parsing. The expected list holds columns 0, 2, 5, 6, 14 and
// 15.
void TestSendHistory::handLineColumns_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QStringList>("expected");  // Mov, T/C, Sexo, E.C., Movim, value
    QTest::newRow("inclusion, short")
        << handLine('1', '1', '1', '4', "0000000150075", false)
        << QStringList{"Incl", "Tit", "Masculino", "Desquitado", "12/12/2026", "1500,75"};
    // A long line with value digits 150070 in hundredths reads 1500,7, with the trailing zero
    // dropped.
    QTest::newRow("alteration, long")
        << handLine('2', '2', '2', '4', "0000000150070", true)
        << QStringList{"Alt", "Conj", "Feminino", "Desq/Div", "12/12/2026", "1500,7"};
    // A type the send file never writes shows as read; "3" takes the start of
    // cover as the parser gives it.
    QTest::newRow("type 3") << handLine('3', '1', '2', '5', "0000000000000", false)
                            << QStringList{"3", "Tit", "Feminino", "Divorciado", "01/11/2026", "0"};
    // Codes outside the tables: type 8 and marital 7 come back as given, T/C code 3 reads Conj and
    // sex code 0 reads Feminino. A value of 100 hundredths reads 1.
    QTest::newRow("unknown codes") << handLine('8', '3', '0', '7', "0000000000100", true)
                                   << QStringList{"8", "Conj", "Feminino", "7", "12/12/2026", "1"};
}

// linhaDoHistorico needs only Parametros and a clock, so no database is set up. SBG_INICVIG feeds
// the Movim cell of type 3, and kViewed feeds the Movim cell of the other rows.
void TestSendHistory::handLineColumns() {
    QFETCH(QByteArray, line);
    QFETCH(QStringList, expected);
    Parametros p;
    p.SBG_CODSBG = kCode;
    p.SBG_TPVALOR = 1;
    p.SBG_INICVIG = QDate(2026, 11, 1);
    const FixedClock clock(kViewed);
    const QStringList row = linhaDoHistorico(line, p, clock);
    // Each of these lines, short or long, yields 16 cells, one per title.
    QCOMPARE(row.size(), 16);
    QCOMPARE((QStringList{row.at(0), row.at(2), row.at(5), row.at(6), row.at(14), row.at(15)}),
             expected);
    // The 30-byte name field comes back without its padding.
    QCOMPARE(row.at(3), QStringLiteral("FULANO DE TAL"));
    QCOMPARE(row.at(8), QStringLiteral("0004242"));
}

void TestSendHistory::valueTitles_data() {
    QTest::addColumn<int>("tpvalor");
    QTest::addColumn<QString>("title");
    QTest::newRow("1") << 1 << "Salário";
    QTest::newRow("2") << 2 << "Prêmio";
    QTest::newRow("3") << 3 << "Capital";
    QTest::newRow("4") << 4 << "Prêmio com IOF";
    QTest::newRow("0") << 0 << "";
}

// titulosDoHistorico gives 16 titles for each tpvalor tried. Only the last title depends on
// tpvalor, and 0 leaves it empty.
void TestSendHistory::valueTitles() {
    QFETCH(int, tpvalor);
    QFETCH(QString, title);
    QCOMPARE(titulosDoHistorico(tpvalor).size(), 16);
    QCOMPARE(titulosDoHistorico(tpvalor).last(), title);
}

void TestSendHistory::damagedLineNamesFileAndLine_data() {
    QTest::addColumn<QByteArray>("bad");
    // A control byte no plain byte scrambles into.
    QTest::newRow("fails to unscramble") << QByteArray("\x01\x02garbage");
    // A long line's value that is not a number (the parser would read 0).
    QByteArray longa = handLine('1', '1', '1', '2', "00000001500AB", true);
    QTest::newRow("value not a number, long") << Embaralha_Linha(longa);
    QByteArray curta = handLine('1', '1', '1', '2', "0000000 15007", false);
    QTest::newRow("value not a number, short") << Embaralha_Linha(curta);
    // 100000 bytes, far beyond the 154 or 250 bytes of a detail line.
    QTest::newRow("far too long") << Embaralha_Linha(QByteArray(100000, 'A'));
}

void TestSendHistory::damagedLineNamesFileAndLine() {
    QFETCH(QByteArray, bad);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("12345678901_20261128080509.txt"));
    {
        // The inner scope closes the file before it is read.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Header and trailer are padded to 154 bytes, like a short detail line. The damaged row is
        // written as given, and all rows but the first are already scrambled.
        f.write(Embaralha_Linha(pad("012345678901", 154)) + "\r\n");
        f.write(Embaralha_Linha(handLine('1', '1', '1', '2', "0000000000100", false)) + "\r\n");
        f.write(bad + "\r\n");
        f.write(Embaralha_Linha(pad("9000001", 154)) + "\r\n");
    }
    Parametros p;
    p.SBG_CODSBG = kCode;
    const FixedClock clock(kViewed);
    try {
        carregarHistorico(path, p, clock);
        QFAIL("no error");
    } catch (const Error& e) {
        QCOMPARE(e.source(), QStringLiteral("Módulo Quorvel -"));
        QVERIFY2(
            e.description().startsWith(QStringLiteral("12345678901_20261128080509.txt, linha 3: ")),
            qPrintable(e.description()));
        QCOMPARE(e.number(), kUserError);
    }
    // The row before the damaged line stays read.
    Tabela t;
    // The overload that takes a Tabela fills it while reading, so the titles and the one good row
    // remain after the throw.
    QVERIFY_THROWS_EXCEPTION(Error, carregarHistorico(path, p, clock, t));
    QCOMPARE(t.linhas.size(), 1);
    QCOMPARE(t.titulos.size(), 16);
    // A missing file also throws, with its name in the description.
    try {
        carregarHistorico(dir.filePath(QStringLiteral("absent.txt")), p, clock);
        QFAIL("no error");
    } catch (const Error& e) {
        QCOMPARE(e.source(), QStringLiteral("Módulo Quorvel -"));
        QVERIFY(e.description().contains(QStringLiteral("absent.txt")));
    }
}

// Screen events go through every kLinhasPorPausa lines, never per line, and
// the last call reports the whole file.
void TestSendHistory::progressEveryFewHundredLines() {
    // 1002 lines of 154 bytes plus CRLF make a 156312-byte file.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("12345678901_20261128080509.txt"));
    QList<QByteArray> lines{pad("012345678901", 154)};
    for (int i = 0; i < 1000; ++i)
        lines << handLine('1', '1', '1', '2', "0000000000100", false);
    lines << pad("9001000", 154);
    writeLines(path, lines);
    Parametros p;
    p.SBG_CODSBG = kCode;
    const FixedClock clock(kViewed);
    QList<qint64> seen;
    qint64 total = -1;
    // The callback receives the bytes read so far and the file's size.
    const Tabela t = carregarHistorico(path, p, clock, [&](qint64 lidos, qint64 size) {
        seen << lidos;
        total = size;
    });
    QCOMPARE(t.linhas.size(), 1000);
    // total matches the file size on disk, so both values count bytes.
    QCOMPARE(total, QFileInfo(path).size());
    QCOMPARE(seen.first(), 0);
    QCOMPARE(seen.last(), total);
    // The start, lines 256, 512 and 768, the end.
    QCOMPARE(seen.size(), 5);
    // The first pause comes after 256 lines, header included, at 256 × 156 = 39936 bytes. Pauses
    // at 512 and 768 lines follow, and a pause at 1024 would pass the 1002 lines.
    QCOMPARE(seen.at(1), 256 * 156);
}

QTEST_MAIN(TestSendHistory)
#include "tst_sendhistory.moc"
