/*
 * Tests how hand-built long-layout invoice files are received into a new-system subgroup. Each
 * test builds a Fixture, whose subgroup holds movement rows for a titular and its spouse. It
 * builds lines with HandLine, writes them to a scrambled cp1252 file named M<code>.TXT, and hands
 * that file to RECEPCAO::Recebe through Fixture::receive. Results are read back with rows() as
 * bar-joined strings. Refusal tests snapshot the listed tables with everything() before and after,
 * to show that a refused file leaves the database exactly as it was.
 */
#include <QSqlRecord>
#include <QtTest>

#include "common/Cp1252.h"
#include "common/Error.h"
#include "common/Scrambler.h"
#include "database/Database.h"
#include "exchange/Recepcao.h"
#include "support/HandLine.h"
#include "support/TestSupport.h"

using namespace quorvel;
using namespace quorvel::exchange;
using quorvel::test::HandLine;

// Receptions of long-layout invoices whose lines are built column by column
// from the record tables, never by the simulator.
class TestHandReception : public QObject {
    Q_OBJECT
private slots:
    void masterStoresSpouseCoverAndAssistance();
    void spouseStaysOneRowUnderItsTitular();
    void outOfOrderIsRefusedUntouched_data();
    void outOfOrderIsRefusedUntouched();
    void blankNumbersAreNoValue();
    void spouseFollowsTheTitularTheInvoiceNames();
    void numericFieldsAreReadAlike_data();
    void numericFieldsAreReadAlike();
};

namespace {

// The subgroup code goes into every line header through hand(), into the file name built by
// write(), and into each MOVIMENTO row.
const QString kCode = QStringLiteral("12345678901");
// The titular's CPF also serves as its MOV_IDENT, so the spouse row is keyed under this number
// too.
const qint64 kTitular = 52998224725;
const qint64 kSpouse = 11144477735;
const qint64 kOtherTitular = 39053344705;

// Every line shares the header built from kCode, "000321" and '0', followed by the record type and
// sequence; seq defaults to 1, so only lives and slip 8 lines pass one.
HandLine hand(QChar type, int seq = 1) {
    return HandLine(kCode, QStringLiteral("000321"), QLatin1Char('0'), type, seq);
}

// at() places text at a 1-based column; tests later overwrite field N at string index N-1. width()
// pads the line to the layout's length.
QString master0() {
    return hand('0')
        .at(27, QStringLiteral("12345678000199"))
        .at(42, QStringLiteral("EMPRESA DE TESTE"))
        .at(155, QStringLiteral("SP"))
        .at(255, QStringLiteral("S"))
        .width(289)
        .text;
}

QString master1() {
    return hand('1')
        .at(27, QStringLiteral("1311"))
        .at(31, QStringLiteral("20/12/2026"))
        .at(41, QStringLiteral("10/12/2026"))
        .at(51, QStringLiteral("00000001000"))
        .at(62, QStringLiteral("4000300000"))
        .at(72, QStringLiteral("7000100000"))
        .at(122, QStringLiteral("010"))
        .at(141, QStringLiteral("01/12/2026"))
        .at(151, QStringLiteral("31/12/2026"))
        .at(203, QStringLiteral("N"))
        .width(294)
        .text;
}

// Coverages, spouse coverage (TP_CONJUGE 108, PERC_COB_CONJ 109-111,
// COB_CONJUGE_1-4 at 112-127) and assistances (ASSISTENCIA 128, VALOR_ASSIS
// 129-135, MNEUMO_ASSIS_1-5 at 136-155).
QString master2() {
    // With 4-character slots, "MNC IPACIEAC" at 112 splits into MNC, IPAC, IEAC and a blank fourth
    // slot. "2050" gives type 2 and a percentage of 050, stored as 50. "S0001500" sets the
    // assistance flag and its value. "FUNECESTRESI" at 136 fills three of the five mnemonic slots.
    return hand('2')
        .at(27, QStringLiteral("MN"))
        .at(63, QStringLiteral("10000"))
        .at(108, QStringLiteral("2050"))
        .at(112, QStringLiteral("MNC IPACIEAC"))
        .at(128, QStringLiteral("S0001500"))
        .at(136, QStringLiteral("FUNECESTRESI"))
        .width(293)
        .text;
}

// A billed life: certificate, type (DIGSEG), name, CPF, capital, premiums
// and, for a spouse, its titular's identification (IDTITCONJ 255-266).
QString life(int seq, const QString& cert, QChar tipo, const QString& name, qint64 cpf,
             qint64 titular) {
    // The CPF is zero-padded to 15 digits at columns 80-94. The titular is zero-padded to 12
    // digits at 255-266, so a titular's own line passes 0 and carries twelve zeros there.
    return hand('5', seq)
        .at(27, QStringLiteral("1"))
        .at(28, cert)
        .at(37, QString(tipo))
        .at(38, name)
        .at(68, QStringLiteral("10/05/1980"))
        .at(78, QStringLiteral("12"))
        .at(80, QString::number(cpf).rightJustified(15, QLatin1Char('0')))
        .at(162, QStringLiteral("00050000"))
        .at(234, QStringLiteral("000100000020000000300"))
        .at(255, QString::number(titular).rightJustified(12, QLatin1Char('0')))
        .at(267, QStringLiteral("01012020"))
        .at(283, QStringLiteral("S00101"))
        .width(290)
        .text;
}

// DOC123 at column 110 is what the reception later stores as BOL_NUMDOCTO.
QString slip6() {
    return hand('6')
        .at(110, QStringLiteral("DOC123"))
        .at(151, QStringLiteral("10/01/2027"))
        .at(176, QStringLiteral("12/12/2026"))
        .width(283)
        .text;
}

QString slip7() {
    return hand('7').at(224, QString(44, QLatin1Char('3'))).width(267).text;
}

QString slip8(int seq) {
    return hand('8', seq).at(27, QStringLiteral("INSTRUCAO %1").arg(seq)).width(239).text;
}

QString totals(int lives = 2) {
    // The count is padded to 5 digits, so lives = 2 gives "00002". It is written twice, then ten
    // zeros. The default of 2 matches genuine(), while spouseFollowsTheTitularTheInvoiceNames
    // passes 3 for its three lives.
    const QString count = QString::number(lives).rightJustified(5, QLatin1Char('0'));
    return hand('9')
        .at(27, count + count + QStringLiteral("0000000000"))
        .at(47, QStringLiteral("01/12/202631/12/2026"))
        .at(87, QStringLiteral("0000000600"))
        .at(197, QStringLiteral("0000000600"))
        .at(230, QStringLiteral("10/01/202712/12/2026"))
        .width(295)
        .text;
}

// The genuine invoice: master, two lives (titular and its spouse), the
// slip (6, 7, 8 by sequence) and the totals.
QStringList genuine() {
    // The order matters: the refusal tests permute these eleven positions, and any order other
    // than this one must be refused.
    return {
        master0(),
        master1(),
        master2(),
        life(1, QStringLiteral("000123454"), QLatin1Char('1'), QStringLiteral("JOSE"), kTitular, 0),
        life(2, QStringLiteral("000123455"), QLatin1Char('2'), QStringLiteral("MARIA"), kSpouse,
             kTitular),
        slip6(),
        slip7(),
        slip8(1),
        slip8(2),
        slip8(3),
        totals()};
}

QString write(const QString& dir, const QStringList& lines) {
    // Lines are encoded to cp1252 and scrambled one at a time before the CRLF is added, so the
    // line terminators themselves stay unscrambled.
    QByteArray bytes;
    for (const QString& l : lines)
        bytes += Embaralha_Linha(cp1252::encode(l)) + "\r\n";
    // The name is fixed per subgroup and the file is truncated on open, so a second receive in the
    // same fixture replaces the earlier file instead of appending to it.
    const QString path = dir + QStringLiteral("/M") + kCode + QStringLiteral(".TXT");
    QFile f(path);
    // A short write would leave a partial file that the reception might refuse for the wrong
    // reason, so the test aborts instead.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write the test file");
    return path;
}

// ident is the titular's identification for both lives. A spouse is told apart by tipo 2, by its
// own CPF in MOV_CPF, and by its titular in MOV_IDTITCONJ.
void movementRow(test::Installation& inst, qint64 ident, int tipo, qint64 cpf, qint64 titular,
                 const QString& name) {
    test::insertRow(inst.db, QStringLiteral("MOVIMENTO"),
                    {{QStringLiteral("MOV_CODSBG"), kCode},
                     {QStringLiteral("MOV_IDENT"), ident},
                     {QStringLiteral("MOV_TIPO"), tipo},
                     {QStringLiteral("MOV_NOME"), name},
                     {QStringLiteral("MOV_DTNASC"), QStringLiteral("1980-05-10")},
                     {QStringLiteral("MOV_SEXO"), 1},
                     {QStringLiteral("MOV_ESTCIVIL"), 2},
                     {QStringLiteral("MOV_TPMOV"), 1},
                     {QStringLiteral("MOV_DTMOV"), QStringLiteral("2026-12-01")},
                     {QStringLiteral("MOV_VALOR"), 50000.0},
                     {QStringLiteral("MOV_CPF"), cpf},
                     {QStringLiteral("MOV_PIS"), 0},
                     {QStringLiteral("MOV_MATRICULA"), 0},
                     {QStringLiteral("MOV_DOCTO_EMISS"), QStringLiteral("00/00/0000")},
                     {QStringLiteral("MOV_CERTIFIC"), QStringLiteral("0")},
                     {QStringLiteral("MOV_FLAG_PROPOSTA"), QStringLiteral("S")},
                     {QStringLiteral("MOV_IDTITCONJ"), titular}});
}

// A new-system subgroup waiting for its invoice, with a titular and its
// spouse keyed as the entry screen stores them: the spouse under its
// titular's identification, its own CPF in MOV_CPF.
struct Fixture {
    test::Installation inst;
    // Declared after inst, so member initialisation builds the installation and its session before
    // RECEPCAO is constructed from them.
    RECEPCAO rec{inst.session};
    Fixture() {
        // The subgroup row must exist before Parametros::load reads it two lines below.
        test::insertSubgroup(inst.db, kCode, QStringLiteral("ACME"),
                             {{QStringLiteral("SBG_MIGR_NTV"), QStringLiteral("S")},
                              {QStringLiteral("SBG_TPIDENT"), 1},
                              {QStringLiteral("SBG_BLOQ"), 1}});
        // The session's subgroup code and parameters are set before any reception, and loaded from
        // the row just inserted.
        inst.session.CodSubgrupo = kCode;
        inst.session.parametros = *Parametros::load(inst.db, kCode);
        movementRow(inst, kTitular, 1, kTitular, 0, QStringLiteral("JOSE"));
        movementRow(inst, kTitular, 2, kSpouse, kTitular, QStringLiteral("MARIA"));
        rec.modo = ModoRecepcao::Novo;
    }
    // Success comes back as true; the refusal tests expect a refused file to throw Error instead.
    bool receive(const QStringList& lines) { return rec.Recebe(write(inst.root(), lines), false); }
};

// Columns come out in SELECT order, joined with '|'. A column read as an empty string shows as
// nothing between bars, which is how a blank fourth spouse cover appears as "MNC|IPAC|IEAC|".
QStringList rows(Database& db, const QString& sql) {
    QStringList out;
    ResultSet r = db.query(sql);
    const QSqlRecord rec = r.record();
    while (r.next()) {
        QStringList cols;
        for (int i = 0; i < rec.count(); ++i)
            cols << r.value(rec.fieldName(i)).toString();
        out << cols.join(QLatin1Char('|'));
    }
    return out;
}

// Ordering by rowid makes two snapshots comparable row by row. The list covers every table checked
// for changes after a refusal; CONTROLES is not among them.
QList<QStringList> everything(Database& db) {
    QList<QStringList> out;
    for (const char* t : {"PARAMETRO", "MOVIMENTO", "VIDAS", "FATURA", "BOLETO", "LAYOUT"})
        out << rows(db, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(t)));
    return out;
}

}  // namespace

void TestHandReception::masterStoresSpouseCoverAndAssistance() {
    Fixture f;
    // Only the three master lines are sent, enough to reach PARAMETRO without any lives.
    QVERIFY(f.receive({master0(), master1(), master2()}));
    QCOMPARE(rows(f.inst.db,
                  QStringLiteral("SELECT SBG_COBERT_CONJ_1, SBG_COBERT_CONJ_2, SBG_COBERT_CONJ_3, "
                                 "SBG_COBERT_CONJ_4 FROM PARAMETRO")),
             QStringList{QStringLiteral("MNC|IPAC|IEAC|")});
    QCOMPARE(rows(f.inst.db, QStringLiteral("SELECT SBG_MNEUMO_ASSIST_1, SBG_MNEUMO_ASSIST_2, "
                                            "SBG_MNEUMO_ASSIST_3, SBG_MNEUMO_ASSIST_4, "
                                            "SBG_MNEUMO_ASSIST_5 FROM PARAMETRO")),
             QStringList{QStringLiteral("FUNE|CEST|RESI||")});
    // Its neighbours on the line stay where they were.
    QCOMPARE(rows(f.inst.db, QStringLiteral("SELECT SBG_TIPO_CONJ, SBG_PERC_CAP_CONJ, "
                                            "SBG_ASSISTENCIA FROM PARAMETRO")),
             QStringList{QStringLiteral("2|50|S")});
}

void TestHandReception::spouseStaysOneRowUnderItsTitular() {
    Fixture f;
    // Both lives in the fixture are stored under kTitular, while the file bills the spouse under
    // its own CPF.
    QVERIFY(f.receive(genuine()));
    // Billed under its own CPF, the spouse goes back under its titular's
    // identification: one row per life, nothing logged but "OK".
    QCOMPARE(rows(f.inst.db,
                  QStringLiteral("SELECT MOV_IDENT, MOV_TIPO, MOV_CPF, MOV_IDTITCONJ, MOV_TPMOV "
                                 "FROM MOVIMENTO ORDER BY MOV_IDENT, MOV_TIPO")),
             (QStringList{QStringLiteral("52998224725|1|52998224725|0|0"),
                          QStringLiteral("52998224725|2|11144477735|52998224725|0")}));
    QCOMPARE(rows(f.inst.db, QStringLiteral("SELECT LOG_STATUS, LOG_OBS FROM CONTROLES")),
             QStringList{QStringLiteral("1|OK")});
}

void TestHandReception::outOfOrderIsRefusedUntouched_data() {
    // Positions in genuine(): 0-2 master, 3-4 lives, 5 slip 6, 6 slip 7,
    // 7-9 slip 8 by sequence, 10 totals.
    QTest::addColumn<QList<int>>("order");
    // Each row lists positions in genuine(); the full set of indexes stays in every row except
    // "totals twice", which repeats index 10.
    QTest::newRow("type 1 after type 2") << QList<int>{0, 2, 1, 3, 4, 5, 6, 7, 8, 9, 10};
    QTest::newRow("type 2 first") << QList<int>{2, 0, 1, 3, 4, 5, 6, 7, 8, 9, 10};
    QTest::newRow("type 2 at the end") << QList<int>{0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 2};
    QTest::newRow("slip closed before it opens") << QList<int>{0, 1, 2, 3, 4, 9, 5, 6, 7, 8, 10};
    QTest::newRow("slip 7 before 6") << QList<int>{0, 1, 2, 3, 4, 6, 5, 7, 8, 9, 10};
    QTest::newRow("slip lines reversed") << QList<int>{0, 1, 2, 3, 4, 5, 6, 9, 8, 7, 10};
    QTest::newRow("totals before the slip") << QList<int>{0, 1, 2, 3, 4, 10, 5, 6, 7, 8, 9};
    QTest::newRow("totals twice") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10};
}

void TestHandReception::outOfOrderIsRefusedUntouched() {
    QFETCH(QList<int>, order);
    Fixture f;
    const QStringList lines = genuine();
    QStringList moved;
    for (int i : order)
        moved << lines.at(i);
    // The snapshot is taken after the fixture is built, so it holds the subgroup and both movement
    // rows.
    const QList<QStringList> before = everything(f.inst.db);
    try {
        f.receive(moved);
        QFAIL("the file out of order was received");
    } catch (const Error& e) {
        QCOMPARE(e.description(), QStringLiteral("Erro de Integridade no Arquivo Recebido"));
    }
    // Every snapshotted table must be unchanged, not just FATURA.
    QCOMPARE(everything(f.inst.db), before);

    // The genuine file goes through afterwards.
    QVERIFY(f.receive(lines));
    QCOMPARE(f.inst.db.count(QStringLiteral("SELECT count(*) FROM FATURA")), 1);
    QCOMPARE(rows(f.inst.db, QStringLiteral("SELECT BOL_CODSBG, BOL_NUMDOCTO, BOL_DESCR_7 "
                                            "FROM BOLETO")),
             QStringList{kCode + QStringLiteral("|DOC123|INSTRUCAO 3")});
    QCOMPARE(rows(f.inst.db, QStringLiteral("SELECT SBG_IDADE_MAX_2, SBG_CAPMAX_2 FROM PARAMETRO")),
             QStringList{QStringLiteral("70|100000")});
}

// A blank number of a billed life is no value, as a blank name or date is:
// nothing to log against the movement, and no code 0 in the rebuilt row.
void TestHandReception::blankNumbersAreNoValue() {
    Fixture f;
    QStringList lines = genuine();
    // Index 77 is column 78, where life() wrote "12" for SEXO and ESTCIVIL on the titular's line.
    lines[3].replace(77, 2, QStringLiteral("  "));            // SEXO, ESTCIVIL
    // Index 79 is column 80, blanking the spouse's 15-digit CPF.
    lines[4].replace(79, 15, QString(15, QLatin1Char(' ')));  // CPF
    QVERIFY(f.receive(lines));
    QCOMPARE(rows(f.inst.db, QStringLiteral("SELECT LOG_STATUS, LOG_OBS FROM CONTROLES")),
             QStringList{QStringLiteral("1|OK")});
    // The titular's VIDAS row loses sex and marital status but keeps its CPF; the spouse keeps its
    // codes and loses only the CPF.
    QCOMPARE(rows(f.inst.db, QStringLiteral("SELECT VIDA_SEXO IS NULL, VIDA_ESTCIVIL IS NULL, "
                                            "VIDA_CPF IS NULL FROM VIDAS ORDER BY rowid")),
             (QStringList{QStringLiteral("1|1|0"), QStringLiteral("0|0|1")}));
    // The titular's movement row ends with null sex and marital status, while the spouse row keeps
    // the 1 and 2 stored by movementRow.
    QCOMPARE(rows(f.inst.db,
                  QStringLiteral("SELECT MOV_TIPO, MOV_SEXO IS NULL, MOV_ESTCIVIL IS NULL FROM "
                                 "MOVIMENTO ORDER BY MOV_IDENT, MOV_TIPO")),
             (QStringList{QStringLiteral("1|1|1"), QStringLiteral("2|0|0")}));
}

// Billed under another titular of the subgroup, a spouse moves to it: its
// row goes under the new titular, and the change is logged.
void TestHandReception::spouseFollowsTheTitularTheInvoiceNames() {
    Fixture f;
    // A second titular in the subgroup gives the spouse somewhere to move; its life is billed as
    // sequence 3.
    movementRow(f.inst, kOtherTitular, 1, kOtherTitular, 0, QStringLiteral("PEDRO"));
    QVERIFY(f.receive({master0(), master1(), master2(),
                       life(1, QStringLiteral("000123454"), QLatin1Char('1'),
                            QStringLiteral("JOSE"), kTitular, 0),
                       life(2, QStringLiteral("000123455"), QLatin1Char('2'),
                            QStringLiteral("MARIA"), kSpouse, kOtherTitular),
                       life(3, QStringLiteral("000123456"), QLatin1Char('1'),
                            QStringLiteral("PEDRO"), kOtherTitular, 0),
                       slip6(), slip7(), slip8(1), slip8(2), slip8(3), totals(3)}));
    QCOMPARE(
        rows(f.inst.db, QStringLiteral("SELECT MOV_IDENT, MOV_TIPO, MOV_CPF, MOV_IDTITCONJ FROM "
                                       "MOVIMENTO ORDER BY MOV_IDENT, MOV_TIPO")),
        (QStringList{QStringLiteral("39053344705|1|39053344705|0"),
                     QStringLiteral("39053344705|2|11144477735|39053344705"),
                     QStringLiteral("52998224725|1|52998224725|0")}));
    // Status 3 with the sent and received titulars is expected here, instead of the "1|OK" the
    // other tests see.
    QCOMPARE(rows(f.inst.db, QStringLiteral("SELECT LOG_STATUS, LOG_OBS FROM CONTROLES")),
             QStringList{QStringLiteral("3|11144477735 2 TITULAR DIFERENTE > "
                                        "ENVIADO=52998224725 RECEBIDO=39053344705")});
}

// Every numeric field reads the same way: digits with spaces around. A sign
// or a byte that only looks like a space refuses the file, the database as
// it was, naming the line, the field and the text as it stands.
void TestHandReception::numericFieldsAreReadAlike_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("refusal");
    // U+00A0 looks like a space but is not one, so a field holding it must be refused.
    const QString nbsp(QChar(0xA0));
    QTest::newRow("signed CPF") << 80 << 15 << QStringLiteral("+1234")
                                << QStringLiteral("linha 4, campo CPF: \"+1234\"");
    QTest::newRow("negative CPF") << 80 << 15 << QStringLiteral("-000001234")
                                  << QStringLiteral("linha 4, campo CPF: \"-000001234\"");
    QTest::newRow("signed PIS") << 95 << 14 << QStringLiteral("+1234")
                                << QStringLiteral("linha 4, campo PIS: \"+1234\"");
    QTest::newRow("signed employee number") << 109 << 7 << QStringLiteral("+123")
                                            << QStringLiteral("linha 4, campo MATRICULA: \"+123\"");
    QTest::newRow("signed titular") << 255 << 12 << QStringLiteral("+1234")
                                    << QStringLiteral("linha 4, campo IDTITCONJ: \"+1234\"");
    QTest::newRow("non-breaking space in a number")
        << 95 << 14 << QStringLiteral("1234") + nbsp
        << QStringLiteral("linha 4, campo PIS: \"1234") + nbsp + QLatin1Char('"');
    // Nine date characters plus the leading non-breaking space fill the ten-column date exactly,
    // so nothing else in the field changes.
    QTest::newRow("non-breaking space in a date")
        << 68 << 10 << nbsp + QStringLiteral("10/05/1980").left(9)
        << QStringLiteral("linha 4, campo DTNAS: \"") + nbsp + QStringLiteral("10/05/198\"");
}

void TestHandReception::numericFieldsAreReadAlike() {
    QFETCH(int, column);
    QFETCH(int, width);
    QFETCH(QString, value);
    QFETCH(QString, refusal);
    Fixture f;
    QStringList lines = genuine();
    // column - 1 turns the 1-based column into a string index. The value is right-justified with
    // spaces to the full width, so "+1234" in the CPF becomes ten spaces and "+1234", differing
    // from a valid field only by the sign.
    lines[3].replace(column - 1, width, value.rightJustified(width, QLatin1Char(' ')));
    const QList<QStringList> before = everything(f.inst.db);
    try {
        f.receive(lines);
        QFAIL("the value was taken");
    } catch (const Error& e) {
        // lines[3] is the fourth line of the file, the titular's life, hence "linha 4" in every
        // refusal. Only the tail is compared, so the message may begin with other text.
        QVERIFY2(e.description().endsWith(refusal), qPrintable(e.description()));
        QVERIFY(recusaDefinitiva(e.description()));
    }
    // The database must be untouched even though the bad field sits on a life line after the
    // master lines.
    QCOMPARE(everything(f.inst.db), before);
}

QTEST_GUILESS_MAIN(TestHandReception)
#include "tst_handreception.moc"
