/*
 * Checks how received exchange files are read. A 26-character key prefix is cut from each line,
 * and the reception mode picks a short or long layout. A RecordAssembler fed one line at a time
 * fills the collections of ColecoesRecebidas (mestres, layouts, vidas, boletos, boletosNtv and
 * totais), taking the fields a line lacks from defaults. Lines are built with HandLine, which
 * writes text at 1-based columns after the prefix made by hand(), and stored values are checked by
 * field name through checkFields(). Other slots cover the keyed collection class, ArquivoTXT's CR
 * LF line splitting, finding a received file whatever the case of its name, and a round trip in
 * which the insurer simulator writes a file that readReceivedLines and the assembler read back.
 */
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include "common/Dates.h"
#include "common/Error.h"
#include "exchange/ArquivoTXT.h"
#include "exchange/ReceivedFile.h"
#include "insurer/ReceivedFileWriter.h"
#include "support/HandLine.h"

using namespace quorvel;
using namespace quorvel::exchange;
using quorvel::test::HandLine;

namespace {

// Subgroup code that hand() puts in the first 11 columns: the 10 of CODSBG and the 1 of DIGSBG.
const QString kCode = QStringLiteral("12345678901");
// Date given to every assembler. Fields the file leaves out take it: DT_PROX_FAT of a short master
// and ADMISSAO of a short life both come out as 12/12/2026.
const QDate kToday(2026, 12, 12);
using Expected = QList<QPair<QString, QString>>;

// Builds the 26-column prefix from kCode, invoice 123456, NUMREFAT '0', the record type and the
// sequence, so within one test the lines' keys differ only by type and sequence.
HandLine hand(QChar type, int seq = 1) {
    return HandLine(kCode, QStringLiteral("123456"), QLatin1Char('0'), type, seq);
}

// The value is compared first, then the name's presence; the separate hasByName check makes an
// expected empty value pass only for a name the record really has. QFAIL returns only from this
// helper, which stops checking the remaining fields.
void checkFields(const CPY_Registro& rec, const Expected& expected) {
    for (const auto& [field, value] : expected) {
        if (rec.valueByName(field) != value) {
            QFAIL(qPrintable(QStringLiteral("%1: got '%2', expected '%3'")
                                 .arg(field, rec.valueByName(field), value)));
        }
        QVERIFY2(rec.hasByName(field), qPrintable(field));
    }
}

// Linear search of kEspacoSeVazio, comparing each Campo's nome as Latin-1. The fields it lists are
// stored as a single space when they are read empty.
bool spaceWhenEmpty(const QString& name) {
    for (const Campo& c : recebido::leiaute::kEspacoSeVazio) {
        if (name == QLatin1String(c.nome))
            return true;
    }
    return false;
}

}  // namespace

class TestReceivedFile : public QObject {
    Q_OBJECT

private slots:
    // The six prefix fields take 10 + 1 + 6 + 1 + 1 + 7 = 26 columns, so the X at column 27 falls
    // in none of them, and key() joins the six in order with no separator.
    void keyPrefix() {
        const QString line = QStringLiteral(
                                 "1234567890"
                                 "1"
                                 "000123"
                                 "2"
                                 "5"
                                 "0000007") +
                             QStringLiteral("X");
        const KeyPrefix p = cutKeyPrefix(line);
        QCOMPARE(p.CODSBG, QStringLiteral("1234567890"));
        QCOMPARE(p.DIGSBG, QStringLiteral("1"));
        QCOMPARE(p.NUMFAT, QStringLiteral("000123"));
        QCOMPARE(p.NUMREFAT, QStringLiteral("2"));
        QCOMPARE(p.TIPO_REGISTRO, QStringLiteral("5"));
        QCOMPARE(p.SEQUENCIA, QStringLiteral("0000007"));
        QCOMPARE(p.key(), QStringLiteral("12345678901000123250000007"));
    }

    // Only the old reception mode reads the short layout; both the new mode and transfer read the
    // long one.
    void variantByMode() {
        QCOMPARE(variantForMode(ModoRecepcao::Antigo), Variant::Short);
        QCOMPARE(variantForMode(ModoRecepcao::Novo), Variant::Long);
        QCOMPARE(variantForMode(ModoRecepcao::Transferencia), Variant::Long);
    }

    // Every received layout: fields in column order, none overlapping the
    // next, and no name twice (a default included).
    void layoutsInOrderWithoutOverlap() {
        std::vector<std::pair<QString, const RecordLayout*>> all;
        for (Variant v : {Variant::Short, Variant::Long}) {
            const QString variante =
                v == Variant::Short ? QStringLiteral("curto ") : QStringLiteral("longo ");
            for (char t = '0'; t <= '9'; ++t) {
                // The long type 8 is three lines, told apart by sequence.
                const bool tres = v == Variant::Long && t == '8';
                // Each type is asked for with sequence 0, except long type 8, which is asked for
                // with sequences 1 to 3. A null result is skipped, so the count below is what
                // catches a type that gained or lost a layout.
                for (int seq = tres ? 1 : 0; seq <= (tres ? 3 : 0); ++seq) {
                    if (const RecordLayout* l = receivedLayout(QLatin1Char(t), v, seq))
                        all.emplace_back(variante + QLatin1Char(t) + QString::number(seq), l);
                }
            }
        }
        QCOMPARE(all.size(), size_t(10 + 8 + 3));  // short 0-9; long 0-9 but 4 and 8; long 8 x 3
        for (const auto& [nome, l] : all) {
            QSet<QString> nomes;
            // fim holds the previous field's end(); starting from 0, each field must begin past it
            // and have a positive width.
            int fim = 0;
            for (const FieldSpec& f : l->fields) {
                QVERIFY2(f.width > 0, qPrintable(nome + QLatin1Char(' ') + f.name));
                QVERIFY2(f.column > fim, qPrintable(nome + QLatin1Char(' ') + f.name));
                fim = f.end();
                QVERIFY2(!nomes.contains(f.name), qPrintable(nome + QLatin1Char(' ') + f.name));
                nomes.insert(f.name);
            }
            // Defaults share the set of names, so a name can never be both read from the line and
            // defaulted.
            for (const FieldDefault& d : l->defaults) {
                QVERIFY2(!nomes.contains(d.name), qPrintable(nome + QLatin1Char(' ') + d.name));
                nomes.insert(d.name);
            }
        }
    }

    // The short master spans types 0, 1 and 2. The type 0 line reports Master0, and the type 2
    // line completes the record and returns its key. Values keep their leading zeros, and the
    // dates in type 1 are already in dd/MM/yyyy form.
    void masterShort() {
        ColecoesRecebidas col;
        RecordAssembler a(col, Variant::Short, kToday);
        // "NS" at 253 fills two one-column fields, CONTRIB with "N" and NOVO with "S".
        QCOMPARE(a.feed(hand('0')
                            .at(27, QStringLiteral("12345678000199"))
                            .at(42, QStringLiteral("EMPRESA D'ÁGUA"))
                            .at(72, QStringLiteral("RUA UM"))
                            .at(112, QStringLiteral("CENTRO"))
                            .at(127, QStringLiteral("01234567"))
                            .at(135, QStringLiteral("SÃO PAULO"))
                            .at(155, QStringLiteral("SP"))
                            .at(157, QStringLiteral("00012"))
                            .at(162, QStringLiteral("UNIDADE NORTE"))
                            .at(197, QStringLiteral("7654321"))
                            .at(204, QStringLiteral("CORRETORA"))
                            .at(239, QStringLiteral("12345678901234"))
                            .at(253, QStringLiteral("NS"))
                            .text)
                     .what,
                 RecordAssembler::Completed::Master0);
        a.feed(hand('1')
                   .at(27, QStringLiteral("2314"))
                   .at(31, QStringLiteral("20/12/2026"))
                   .at(41, QStringLiteral("10/12/2026"))
                   .at(51, QStringLiteral("00000001000"))
                   .at(62, QStringLiteral("40"))
                   .at(64, QStringLiteral("00300000"))
                   .at(112, QStringLiteral("99"))
                   .at(114, QStringLiteral("00000006"))
                   .at(122, QStringLiteral("010"))
                   .at(125, QStringLiteral("3"))
                   .at(126, QStringLiteral("BOL"))
                   .at(129, QStringLiteral("MENSAL"))
                   .at(141, QStringLiteral("01/12/2026"))
                   .at(151, QStringLiteral("31/12/2026"))
                   .at(161, QStringLiteral("0000321"))
                   .at(168, QStringLiteral("ASSISTENTE"))
                   .at(204, QStringLiteral("65"))
                   .text);
        const auto r = a.feed(hand('2')
                                  .at(27, QStringLiteral("MN"))
                                  .at(59, QStringLiteral("ZZ"))
                                  .at(63, QStringLiteral("10000"))
                                  .at(103, QStringLiteral("00050"))
                                  .at(108, QStringLiteral("1"))
                                  .at(109, QStringLiteral("050"))
                                  .at(124, QStringLiteral("CJ4"))
                                  .at(128, QStringLiteral("F"))
                                  .at(129, QStringLiteral("0001500"))
                                  .at(152, QStringLiteral("AS5"))
                                  .at(156, QStringLiteral("025"))
                                  .at(159, QStringLiteral("FIL"))
                                  .text);
        QCOMPARE(r.what, RecordAssembler::Completed::Master);
        const auto m = col.mestres.Item(r.key);
        QVERIFY(m.has_value());
        QCOMPARE(m->Key, r.key);
        // codigoSubgrupo() gives back the eleven columns of CODSBG and DIGSBG together, which
        // equal kCode.
        QCOMPARE(m->codigoSubgrupo(), kCode);
        checkFields(*m, {
                            {"SBG_CGC", "12345678000199"},
                            {"SBG_NOME", "EMPRESA D'ÁGUA"},
                            {"SBG_ENDER", "RUA UM"},
                            {"SBG_BAIRRO", "CENTRO"},
                            {"SBG_CEP", "01234567"},
                            {"SBG_CIDADE", "SÃO PAULO"},
                            {"SBG_ESTADO", "SP"},
                            {"COD_UP", "00012"},
                            {"NOME_UP", "UNIDADE NORTE"},
                            {"COD_CORR", "7654321"},
                            {"NOME_CORR", "CORRETORA"},
                            {"SUSEP_CORR", "12345678901234"},
                            {"CONTRIB", "N"},
                            {"NOVO", "S"},
                            // long-only fields of type 0 take their defaults
                            {"ESTR_VENDA", "0"},
                            {"ESTR_APOIO", "0"},
                            {"ACAO_VENDA", "0"},
                            {"ACAO_APOIO", "0"},
                            {"ID_SIST_ORIGEM", "E"},
                            {"FLG_GRUPO_PRINC", " "},
                            {"CODSBG_TREV", ""},
                            {"COD_TREV_1", " "},
                            {"COD_TREV_2", " "},
                            {"TP_CONTR", "2"},
                            {"TP_VALOR", "3"},
                            {"TP_LAYOUT", "1"},
                            {"TP_RESPONS", "4"},
                            {"DT_LIM_ENV", "20/12/2026"},
                            {"DT_PROCESS", "10/12/2026"},
                            {"CAP_MIN", "00000001000"},
                            {"IDADE_ATE_1", "40"},
                            {"CAP_MAX_1", "00300000"},
                            {"IDADE_ATE_6", "99"},
                            {"CAP_MAX_6", "00000006"},
                            {"MULT_SALARIO", "010"},
                            {"ORDEM_EMISS", "3"},
                            {"FORMA_PAGTO", "BOL"},
                            {"AGRUPAMENTO", "MENSAL"},
                            {"INICVIG", "01/12/2026"},
                            {"TERMVIG", "31/12/2026"},
                            {"ASSIST_COM_COD", "0000321"},
                            {"ASSIST_COM_NOME", "ASSISTENTE"},
                            {"IDADE_IMPL", "65"},
                            // blank, with CONTRIB "N"
                            {"IMPR_DPS", "N"},
                            {"SBG_DPS", "N"},
                            {"FLG_MATRI", ""},
                            {"DT_PROX_FAT", "12/12/2026"},
                            {"NOME_ESTIPUL", " "},
                            {"COD_TREV_3", " "},
                            {"COD_TREV_5", " "},
                            {"PLANO", "0"},
                            {"COBERTURAS_1", "MN"},
                            {"COBERTURAS_9", "ZZ"},
                            {"PERC_COBERT_1", "10000"},
                            {"PERC_COBERT_9", "00050"},
                            {"TP_CONJUGE", "1"},
                            {"PERC_COB_CONJ", "050"},
                            {"COB_CONJUGE_4", "CJ4"},
                            {"ASSISTENCIA", "F"},
                            {"VALOR_ASSIS", "0001500"},
                            {"MNEUMO_ASSIS_5", "AS5"},
                            {"PERC_COB_FIL", "025"},
                            {"COBERT_FILHOS", "FIL"},
                            {"COD_CIA", "0"},
                            {"COD_UNID_EMIS", "0"},
                            {"COD_RAMO", "0"},
                            {"COD_TREV_6", " "},
                            {"COD_TREV_15", " "},
                        });
    }

    // The same three types read under the long layout put other fields at the same columns. From
    // 157 to 192, four nine-digit codes take the place of the unit, so COD_UP and NOME_UP fall
    // back to defaults. "SNSS" at 253 gives CONTRIB "S", NOVO "N", ID_SIST_ORIGEM "S" and
    // FLG_GRUPO_PRINC "S".
    void masterLong() {
        ColecoesRecebidas col;
        RecordAssembler a(col, Variant::Long, kToday);
        a.feed(hand('0')
                   .at(155, QStringLiteral("RJ"))
                   .at(157, QStringLiteral("000000011"))
                   .at(166, QStringLiteral("000000022"))
                   .at(175, QStringLiteral("000000033"))
                   .at(184, QStringLiteral("000000044"))
                   .at(193, QStringLiteral("XXXX"))
                   .at(197, QStringLiteral("0000007"))
                   .at(253, QStringLiteral("SNSS"))
                   .at(257, QStringLiteral("98765432109"))
                   .at(268, QStringLiteral("11111111111"))
                   .at(279, QStringLiteral("22222222222"))
                   .text);
        a.feed(hand('1')
                   .at(206, QStringLiteral("SM"))
                   .at(208, QStringLiteral("15/01/2027"))
                   .at(218, QStringLiteral("NOVA ESTIPULANTE"))
                   .at(258, QStringLiteral("33333333333"))
                   .at(269, QStringLiteral("44444444444"))
                   .at(280, QStringLiteral("55555555555"))
                   .at(291, QStringLiteral("0012"))
                   .text);
        const auto r = a.feed(hand('2')
                                  .at(163, QStringLiteral("00001"))
                                  .at(168, QStringLiteral("000000100"))
                                  .at(177, QStringLiteral("0000993"))
                                  .at(184, QStringLiteral("66666666666"))
                                  .at(283, QStringLiteral("15151515151"))
                                  .text);
        const auto m = col.mestres.Item(r.key);
        QVERIFY(m.has_value());
        checkFields(*m, {
                            {"SBG_ESTADO", "RJ"},
                            {"ESTR_VENDA", "000000011"},
                            {"ESTR_APOIO", "000000022"},
                            {"ACAO_VENDA", "000000033"},
                            {"ACAO_APOIO", "000000044"},
                            {"COD_UP", "0"},
                            {"NOME_UP", " "},
                            {"COD_CORR", "0000007"},
                            {"CONTRIB", "S"},
                            {"NOVO", "N"},
                            {"ID_SIST_ORIGEM", "S"},
                            {"FLG_GRUPO_PRINC", "S"},
                            {"CODSBG_TREV", "98765432109"},
                            {"COD_TREV_1", "11111111111"},
                            {"COD_TREV_2", "22222222222"},
                            // blank, with CONTRIB "S"
                            {"IMPR_DPS", "S"},
                            {"SBG_DPS", "S"},
                            {"FLG_MATRI", "M"},
                            {"DT_PROX_FAT", "15/01/2027"},
                            {"NOME_ESTIPUL", "NOVA ESTIPULANTE"},
                            {"COD_TREV_3", "33333333333"},
                            {"COD_TREV_4", "44444444444"},
                            {"COD_TREV_5", "55555555555"},
                            {"PLANO", "0012"},
                            {"COD_CIA", "00001"},
                            {"COD_UNID_EMIS", "000000100"},
                            {"COD_RAMO", "0000993"},
                            {"COD_TREV_6", "66666666666"},
                            {"COD_TREV_15", "15151515151"},
                        });
    }

    // Fields are placed up to the end of the short life line; 0003579 at 248 ends at 248 + 7 - 1 =
    // 254, the width checked next.
    void lifeShortHas254ColumnsAndDefaults() {
        ColecoesRecebidas col;
        RecordAssembler a(col, Variant::Short, kToday);
        HandLine l = hand('5');
        l.at(27, QStringLiteral("1"))
            .at(28, QStringLiteral("000123457"))
            .at(37, QStringLiteral("3"))
            .at(38, QStringLiteral("JOANA D'ÁVILA"))
            .at(68, QStringLiteral("01/02/1980"))
            .at(78, QStringLiteral("2"))
            .at(79, QStringLiteral("5"))
            .at(80, QStringLiteral("000012345678909"))
            .at(95, QStringLiteral("00012345678901"))
            .at(109, QStringLiteral("0001234"))
            .at(116, QStringLiteral("12345678X"))
            .at(130, QStringLiteral("SSP"))
            .at(136, QStringLiteral("SP"))
            .at(138, QStringLiteral("03/04/2000"))
            .at(148, QStringLiteral("12/2026"))
            .at(155, QStringLiteral("00/0000"))
            .at(162, QStringLiteral("00050000"))
            .at(202, QStringLiteral("00000066"))
            .at(210, QStringLiteral("77777777"))
            .at(218, QStringLiteral("88888888"))
            .at(226, QStringLiteral("99999999"))
            .at(234, QStringLiteral("0001234"))
            .at(241, QStringLiteral("0002345"))
            .at(248, QStringLiteral("0003579"));
        QCOMPARE(l.text.size(), 254);
        const auto r = a.feed(l.text);
        QCOMPARE(r.what, RecordAssembler::Completed::Life);
        const auto v = col.vidas.Item(r.key);
        QVERIFY(v.has_value());
        // Fields the short line does not carry come from defaults: IDTITCONJ and SALARIO "0",
        // ADMISSAO from kToday, ULT_POS "S", SEQ_MOV and TP_MOV_MULT "0", and QM "1".
        checkFields(*v, {
                            {"TPMOV", "1"},
                            {"CODSEG", "000123457"},
                            {"DIGSEG", "3"},
                            {"NOMESEG", "JOANA D'ÁVILA"},
                            {"DTNAS", "01/02/1980"},
                            {"SEXO", "2"},
                            {"ESTCIVIL", "5"},
                            {"CPF", "000012345678909"},
                            {"PIS", "00012345678901"},
                            {"MATRICULA", "0001234"},
                            {"NUM_DOC", "12345678X"},
                            {"ORGAO_DOC", "SSP"},
                            {"UF_DOC", "SP"},
                            {"EMISS_DOC", "03/04/2000"},
                            {"MAINC", "12/2026"},
                            {"MAALT", "00/0000"},
                            {"CAP_COBERT_1", "00050000"},
                            {"CAP_COBERT_6", "00000066"},
                            // never from the file
                            {"CAP_COBERT_7", "0"},
                            {"CAP_COBERT_8", "0"},
                            {"CAP_COBERT_9", "0"},
                            {"PR_AP", "0001234"},
                            {"PR_VGA", "0002345"},
                            {"PR_TOTAL", "0003579"},
                            {"IDTITCONJ", "0"},
                            {"ADMISSAO", "12/12/2026"},
                            {"SALARIO", "0"},
                            {"ULT_POS", "S"},
                            {"SEQ_MOV", "0"},
                            {"TP_MOV_MULT", "0"},
                            {"QM", "1"},
                        });
    }

    // A QM left as two spaces falls back to "1"; a given QM is kept as written, leading zero
    // included.
    void lifeLong_data() {
        QTest::addColumn<QString>("qm");
        QTest::addColumn<QString>("expected");
        QTest::newRow("given") << QStringLiteral("03") << QStringLiteral("03");
        QTest::newRow("blank") << QStringLiteral("  ") << QStringLiteral("1");
    }
    // The long life adds columns from 255 on: IDTITCONJ (12 digits), ADMISSAO at 267 in ddMMyyyy
    // form, SALARIO at 275, ULT_POS at 283, SEQ_MOV at 284, TP_MOV_MULT at 287 and QM at 289.
    void lifeLong() {
        QFETCH(QString, qm);
        QFETCH(QString, expected);
        ColecoesRecebidas col;
        RecordAssembler a(col, Variant::Long, kToday);
        HandLine l = hand('5');
        l.at(28, QStringLiteral("000123457"))
            .at(37, QStringLiteral("2"))
            .at(226, QStringLiteral("99999999"))
            .at(255, QStringLiteral("000012345678"))
            .at(267, QStringLiteral("01022025"))
            .at(275, QStringLiteral("00350000"))
            .at(283, QStringLiteral("N"))
            .at(284, QStringLiteral("002"))
            .at(287, QStringLiteral("05"))
            .at(289, qm);
        const auto r = a.feed(l.text);
        const auto v = col.vidas.Item(r.key);
        QVERIFY(v.has_value());
        // ADMISSAO is read as 01022025 and stored as 01/02/2025.
        checkFields(*v, {
                            {"DIGSEG", "2"},
                            {"CAP_COBERT_9", "0"},
                            {"IDTITCONJ", "000012345678"},
                            {"ADMISSAO", "01/02/2025"},
                            {"SALARIO", "00350000"},
                            {"ULT_POS", "N"},
                            {"SEQ_MOV", "002"},
                            {"TP_MOV_MULT", "05"},
                            {"QM", expected},
                        });
    }

    // The short layout record spans types 3 and 4: the type 3 line alone stores nothing and
    // reports Nothing, and the type 4 line completes the record.
    void layoutShortNeedsTypeFour() {
        ColecoesRecebidas col;
        RecordAssembler a(col, Variant::Short, kToday);
        auto r = a.feed(hand('3')
                            .at(27, QStringLiteral("0001"))
                            .at(31, QStringLiteral("01"))
                            .at(54, QStringLiteral("0002"))
                            .at(58, QStringLiteral("30"))
                            .at(75, QStringLiteral("MASC"))
                            .at(152, QStringLiteral("OUTROS"))
                            .at(199, QStringLiteral("0043"))
                            .at(205, QStringLiteral("02"))
                            .at(226, QStringLiteral("7"))
                            .at(239, QStringLiteral("6"))
                            .at(246, QStringLiteral("01"))
                            .text);
        QCOMPARE(r.what, RecordAssembler::Completed::Nothing);
        QCOMPARE(col.layouts.Count(), 0);
        r = a.feed(hand('4')
                       .at(27, QStringLiteral("0120"))
                       .at(31, QStringLiteral("2"))
                       .at(33, QStringLiteral("AC"))
                       .at(141, QStringLiteral("TO"))
                       .at(145, QStringLiteral("0122"))
                       .at(149, QStringLiteral("1"))
                       .text);
        QCOMPARE(r.what, RecordAssembler::Completed::Layout);
        const auto lay = col.layouts.Item(r.key);
        QVERIFY(lay.has_value());
        checkFields(*lay, {
                              {"LAY_POS_TIPSEG", "0001"},
                              {"LAY_TAM_TIPSEG", "01"},
                              {"LAY_POS_NOMSEG", "0002"},
                              {"LAY_TAM_NOMSEG", "30"},
                              {"LAY_LIT_MASCULINO", "MASC"},
                              {"LAY_LIT_OUTROS", "OUTROS"},
                              {"LAY_POS_VALOR", "0043"},
                              {"LAY_DEC_VALOR", "02"},
                              {"LAY_TAM_MATR", "7"},
                              {"LAY_TAM_ORGEMI", "6"},
                              {"LAY_FOR_DATEMI", "01"},
                              // empty markers and literals become a single space
                              {"LAY_TIP_TIPSEG", " "},
                              {"LAY_LIT_TITULAR", " "},
                              {"LAY_LIT_EXCLUSAO", " "},
                              {"LAY_TIP_UFEMI", " "},
                              {"LAY_LIT_ALAGOAS", " "},
                              {"LAY_POS_UFEMI", "0120"},
                              {"LAY_TAM_UFEMI", "2"},
                              {"LAY_LIT_ACRE", "AC"},
                              {"LAY_LIT_TOCANTINS", "TO"},
                              {"LAY_POS_TITCJ", "0122"},
                              {"LAY_FOR_TITCJ", "1"},
                          });
    }

    // The long layout fits in one type 3 line, which completes the record by itself and stores it
    // with TIPO_REGISTRO "4". The UF fields, which the long line does not carry, take their
    // defaults.
    void layoutLongIsOneLine() {
        ColecoesRecebidas col;
        RecordAssembler a(col, Variant::Long, kToday);
        const auto r = a.feed(hand('3')
                                  .at(33, QStringLiteral("L"))
                                  .at(248, QStringLiteral("0112"))
                                  .at(252, QStringLiteral("1"))
                                  .text);
        QCOMPARE(r.what, RecordAssembler::Completed::Layout);
        const auto lay = col.layouts.Item(r.key);
        QVERIFY(lay.has_value());
        QCOMPARE(lay->TIPO_REGISTRO, QStringLiteral("4"));
        checkFields(*lay, {
                              {"LAY_TIP_TIPSEG", "L"},
                              {"LAY_POS_TITCJ", "0112"},
                              {"LAY_FOR_TITCJ", "1"},
                              {"LAY_POS_UFEMI", "0"},
                              {"LAY_TAM_UFEMI", "0"},
                              {"LAY_TIP_UFEMI", " "},
                              {"LAY_LIT_ACRE", " "},
                              {"LAY_LIT_TOCANTINS", " "},
                          });
        // a type 4 line means nothing in a long file
        QCOMPARE(a.feed(hand('4', 1).text).what, RecordAssembler::Completed::Nothing);
    }

    // The short slip spans types 6, 7 and 8. The type 8 line completes it and reports Slip, and
    // chaveBoleto() then holds the same key.
    void slipShort() {
        ColecoesRecebidas col;
        RecordAssembler a(col, Variant::Short, kToday);
        a.feed(hand('6')
                   .at(27, kCode)
                   .at(38, QStringLiteral("BANCO ALFA"))
                   .at(48, QStringLiteral("999-9"))
                   .at(60, QStringLiteral("N"))
                   .at(68, QStringLiteral("000000000001"))
                   .at(144, QStringLiteral("000000123456"))
                   .at(174, QStringLiteral("20/12/2026"))
                   .at(184, QStringLiteral("10/12/2026"))
                   .at(194, QStringLiteral("00001"))
                   .text);
        a.feed(hand('7')
                   .at(27, QStringLiteral("PAGÁVEL EM QUALQUER BANCO"))
                   .at(137, QStringLiteral("2379"))
                   .at(192, QString(44, QLatin1Char('1')))
                   .text);
        const auto r =
            a.feed(hand('8').at(27, QStringLiteral("D1")).at(192, QStringLiteral("D4")).text);
        QCOMPARE(r.what, RecordAssembler::Completed::Slip);
        QCOMPARE(a.chaveBoleto(), r.key);
        const auto b = col.boletos.Item(r.key);
        QVERIFY(b.has_value());
        checkFields(*b, {
                            {"SUBGRUPO", kCode},
                            {"NOME_BCO", "BANCO ALFA"},
                            {"COD_BCO", "999-9"},
                            {"ACEITE", "N"},
                            {"QTDE_MOEDA", "000000000001"},
                            {"PREMIO_TOT", "000000123456"},
                            {"DTVCTO", "20/12/2026"},
                            {"DTEMIS", "10/12/2026"},
                            {"GRD", "00001"},
                            {"LOCPGTO1", "PAGÁVEL EM QUALQUER BANCO"},
                            {"CODIGO_BARRA", "2379"},
                            {"COD_BARRA", QString(44, QLatin1Char('1'))},
                            {"DESCRICAO_1", "D1"},
                            {"DESCRICAO_4", "D4"},
                        });
    }

    void slipLongThreeDescriptionLines() {
        ColecoesRecebidas col;
        RecordAssembler a(col, Variant::Long, kToday);
        const auto head = a.feed(hand('6')
                                     .at(27, QStringLiteral("0993"))
                                     .at(151, QStringLiteral("20/12/2026"))
                                     .at(161, QStringLiteral("NAO RECEBER"))
                                     .at(271, QStringLiteral("0000000123456"))
                                     .text);
        a.feed(hand('7')
                   .at(27, QStringLiteral("12345678901"))
                   .at(224, QString(44, QLatin1Char('2')))
                   .text);
        // Sequence 1 does not complete the record; only sequence 3 does.
        QCOMPARE(
            a.feed(hand('8', 1).at(27, QStringLiteral("L1")).at(169, QStringLiteral("L3")).text)
                .what,
            RecordAssembler::Completed::Nothing);
        // A type 8 line with sequence 4 is ignored rather than refused.
        QCOMPARE(a.feed(hand('8', 4).at(27, QStringLiteral("IGNORADA")).text).what,
                 RecordAssembler::Completed::Nothing);
        a.feed(hand('8', 2).at(98, QStringLiteral("L5")).text);
        const auto r = a.feed(hand('8', 3).at(169, QStringLiteral("L9")).text);
        // The completed long slip is keyed by its type 6 line, whose key feed() already returned.
        QCOMPARE(r.what, RecordAssembler::Completed::SlipNtv);
        QCOMPARE(r.key, head.key);
        const auto b = col.boletosNtv.Item(head.key);
        QVERIFY(b.has_value());
        checkFields(*b, {
                            {"PRODUTO_ntv", "0993"},
                            {"DTVCTO_ntv", "20/12/2026"},
                            {"OBS_VCTO_ntv", "NAO RECEBER"},
                            {"VAL_TOTAL_ntv", "0000000123456"},
                            {"LANCAM_FINANC_ntv", "12345678901"},
                            {"COD_BARRA_ntv", QString(44, QLatin1Char('2'))},
                            {"DESCR1_ntv", "L1"},
                            {"DESCR3_ntv", "L3"},
                            {"DESCR5_ntv", "L5"},
                            {"DESCR9_ntv", "L9"},
                            {"DESCR2_ntv", ""},
                        });
        // The ignored line's text reached no field; DESCR2, never placed, reads "" rather than a
        // space.
        QVERIFY(!b->valores().contains(QStringLiteral("IGNORADA")));
    }

    void totals_data() {
        QTest::addColumn<bool>("isLong");
        QTest::newRow("short") << false;
        QTest::newRow("long") << true;
    }
    // The same type 9 line is read under both variants: the columns from 187 mean different fields
    // in each.
    void totals() {
        QFETCH(bool, isLong);
        ColecoesRecebidas col;
        RecordAssembler a(col, isLong ? Variant::Long : Variant::Short, kToday);
        const auto r = a.feed(hand('9')
                                  .at(27, QStringLiteral("00010"))
                                  .at(47, QStringLiteral("01/12/2026"))
                                  .at(87, QStringLiteral("0000123456"))
                                  .at(161, QStringLiteral("00000099"))
                                  .at(187, QStringLiteral("0000000777"))
                                  .at(207, QStringLiteral("ABCDEFGHIJK"))
                                  .at(218, QStringLiteral("000000088899"))
                                  .at(250, QStringLiteral("1"))
                                  .at(251, QStringLiteral("000000000000042"))
                                  .at(286, QStringLiteral("0000000055"))
                                  .text);
        QCOMPARE(r.what, RecordAssembler::Completed::Totals);
        const auto t = col.totais.Item(r.key);
        QVERIFY(t.has_value());
        checkFields(*t, {{"QTD_VIDAS", "00010"},
                         {"DT_INICVIG", "01/12/2026"},
                         {"TOT_PR_TOTAL", "0000123456"},
                         {"TOT_CAP_COBERT_9", "00000099"},
                         {"FLAG_IOF", "1"}});
        if (isLong) {
            // Long: 187 is VAL_SIAPE, 207 is LANC_FINANC (11 columns), and 218 is RET_IMPOSTO with
            // 10 columns, so "000000088899" gives "0000000888". 251 is NUMERO_FAC and 286 is
            // PRO_LABORE, and the short-only VAL_ABERTO and LIT_QUIT_COMPL take defaults.
            checkFields(*t, {{"VAL_SIAPE", "0000000777"},
                             {"VAL_ABERTO", "0"},
                             {"LANC_FINANC", "ABCDEFGHIJK"},
                             {"RET_IMPOSTO", "0000000888"},
                             {"LIT_QUIT_COMPL", " "},
                             {"RENOVACAO", " "},
                             {"NUMERO_FAC", "000000000000042"},
                             {"PRO_LABORE", "0000000055"}});
        } else {
            // Short: 187 is VAL_ABERTO, 207 is LIT_QUIT_COMPL, and 218 is RENOVACAO with all 12
            // characters; the long-only fields default to "0" or a space.
            checkFields(*t, {{"VAL_ABERTO", "0000000777"},
                             {"VAL_SIAPE", "0"},
                             {"LIT_QUIT_COMPL", "ABCDEFGHIJK"},
                             {"RENOVACAO", "000000088899"},
                             {"LANC_FINANC", " "},
                             {"RET_IMPOSTO", "0"},
                             {"NUMERO_FAC", "0"},
                             {"ACERTO_COBR", "0"},
                             {"PRO_LABORE", "0"}});
        }
    }

    // A line that ends before its required fields was cut: refused, naming
    // the line and the first field it lost. Past its last required field a
    // short line reads blank, or the field's default.
    void readPastEndOfShortLine() {
        ColecoesRecebidas col;
        RecordAssembler a(col, Variant::Long, kToday);
        const QString cut = hand('5').at(38, QStringLiteral("ANA")).text;  // ends at column 40
        try {
            a.feed(cut);
            QFAIL("a life cut before its birth date was read");
        } catch (const Error& e) {
            QCOMPARE(e.description(),
                     QStringLiteral("Erro de Integridade no Arquivo Recebido: linha 1, registro 5: "
                                    "campo DTNAS cortado pelo fim da linha"));
        }
        // The refused line adds no life.
        QCOMPARE(col.vidas.Count(), 0);
        // Traced: "1000000001" at 27 gives TPMOV "1" and CODSEG "000000001", and "1ANA" at 37
        // gives DIGSEG "1" and NOMESEG "ANA". "000100000020000000300" at 234 fills PR_AP, PR_VGA
        // and PR_TOTAL with seven digits each. "00350000S00101" at 275 gives SALARIO, ULT_POS "S",
        // SEQ_MOV "001" and TP_MOV_MULT "01".
        const QString whole = hand('5', 2)
                                  .at(27, QStringLiteral("1000000001"))
                                  .at(37, QStringLiteral("1ANA"))
                                  .at(68, QStringLiteral("10/05/1980"))
                                  .at(80, QStringLiteral("000012345678909"))
                                  .at(162, QStringLiteral("00050000"))
                                  .at(234, QStringLiteral("000100000020000000300"))
                                  .at(255, QStringLiteral("000000000000"))
                                  .at(275, QStringLiteral("00350000S00101"))
                                  .text;  // ends at column 288, without QM
        const auto r = a.feed(whole);
        const auto v = col.vidas.Item(r.key);
        QVERIFY(v.has_value());
        // ADMISSAO lies inside the line (267 to 274) but is blank, so it reads empty; QM at 289 is
        // past the end and takes its default "1".
        checkFields(*v, {{"NOMESEG", "ANA"}, {"ADMISSAO", ""}, {"TP_MOV_MULT", "01"}, {"QM", "1"}});
    }

    void collectionSemantics() {
        COL_Vida c;
        CPY_Vida v;
        v.set(recebido::tipo5::NOMESEG, QStringLiteral("A"));
        // Add stores the record under the key and returns a reference to the stored one, which
        // carries that key.
        CPY_Vida& added = c.Add(v, QStringLiteral("k1"));
        QCOMPARE(added.Key, QStringLiteral("k1"));
        QVERIFY(v.empty());  // the caller's object starts afresh
        v.set(recebido::tipo5::NOMESEG, QStringLiteral("B"));
        // An empty key is accepted; such a record is reached by iteration or index.
        c.Add(v, QString());
        v.set(recebido::tipo5::NOMESEG, QStringLiteral("C"));
        c.Add(v, QStringLiteral("k3"));
        QCOMPARE(c.Count(), 3);
        QStringList order;
        for (const CPY_Vida& x : c)
            order << x.value(recebido::tipo5::NOMESEG);
        // Iteration follows insertion order.
        QCOMPARE(order, QStringList({"A", "B", "C"}));
        QVERIFY(!c.Item(QStringLiteral("nope")).has_value());
        // An index past the last of three records gives an empty optional, like an unknown key.
        QVERIFY(!c.Item(qsizetype(7)).has_value());
        v.set(recebido::tipo5::NOMESEG, QStringLiteral("D"));
        // A repeated key throws Error and adds nothing, so Count stays 3.
        QVERIFY_THROWS_EXCEPTION(Error, c.Add(v, QStringLiteral("k1")));
        QCOMPARE(c.Count(), 3);
        // Removing k1 by key leaves the others reachable by their keys.
        c.Remove(QStringLiteral("k1"));
        QCOMPARE(c.Item(QStringLiteral("k3"))->value(recebido::tipo5::NOMESEG),
                 QStringLiteral("C"));
        QCOMPARE(c.Count(), 2);
        // The last one goes (as a life once written); its key can come back.
        c.Remove(QStringLiteral("k3"));
        QVERIFY(!c.Item(QStringLiteral("k3")).has_value());
        QCOMPARE(c.Count(), 1);
        v.set(recebido::tipo5::NOMESEG, QStringLiteral("E"));
        // A removed key can be used again.
        c.Add(v, QStringLiteral("k3"));
        QCOMPARE(c.Item(QStringLiteral("k3"))->value(recebido::tipo5::NOMESEG),
                 QStringLiteral("E"));
        // With A and C gone, the record added without a key is first by index, ahead of the new E.
        QCOMPARE(c.Item(qsizetype(0))->value(recebido::tipo5::NOMESEG), QStringLiteral("B"));
        c.Clear();
        QCOMPARE(c.Count(), 0);
    }

    void sameKeyTwiceStopsTheFile() {
        ColecoesRecebidas col;
        RecordAssembler a(col, Variant::Short, kToday);
        // A line without required fields: only its key can stop it.
        a.feed(hand('8').text);
        // Both lines share type 8 and sequence 1 and so have the same key. The first completes a
        // short slip, and the second is refused with an Error.
        QVERIFY_THROWS_EXCEPTION(Error, a.feed(hand('8').text));
    }

    // Only CR LF ends a line. A lone LF stays inside "two\nstill two", the empty line between two
    // CR LF pairs is kept as "", and the unterminated "last" is still read.
    void linesSplitOnCrLfOnly() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("f.txt"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Long lines, their CR LF falling on either side of the reader's
        // parts.
        QList<QByteArray> longas;
        // Each length gets its own letter ('a' + n % 26: m, n, o, p and q), so lines that run
        // together or split apart show up in the comparison.
        for (int n : {4094, 4095, 4096, 4097, 10000})
            longas << QByteArray(n, char('a' + n % 26));
        f.write("one\r\ntwo\nstill two\r\n\r\n");
        for (const QByteArray& l : longas)
            f.write(l + "\r\n");
        f.write("last");
        f.close();
        ArquivoTXT t;
        t.AbrirArquivo(path, ArquivoTXT::Leitura, false);
        QList<QByteArray> lines;
        while (!t.FimDoArquivo())
            lines << t.LerLinha();
        t.FecharArquivo();
        QCOMPARE(lines, QList<QByteArray>({"one", "two\nstill two", ""}) + longas +
                            QList<QByteArray>{"last"});
        // Opening a missing file throws an Error whose source names the open routine.
        try {
            t.AbrirArquivo(dir.filePath(QStringLiteral("missing")), ArquivoTXT::Leitura, false);
            QFAIL("opened a missing file");
        } catch (const Error& e) {
            QCOMPARE(e.source(), QStringLiteral("ARQUIVO TXT - Abrir Arquivo"));
        }
    }

    void receivedFileFoundWhateverTheCase() {
        QTemporaryDir dir;
        Paths paths(dir.path());
        QVERIFY(paths.ensureFolders());
        QFile f(QDir(paths.recDir()).filePath(QStringLiteral("m12345678901.txt")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // Asked for kind 'M', the lookup finds the file saved under the lowercase name.
        QCOMPARE(QFileInfo(localizarRecebido(paths, QLatin1Char('M'), kCode)).fileName(),
                 QStringLiteral("m12345678901.txt"));
        // A kind with no file gives an empty path, not an error.
        QVERIFY(localizarRecebido(paths, QLatin1Char('C'), kCode).isEmpty());
    }

    // Ten rows: kinds M and C in both variants, and P in long only. Each runs once clean and once
    // with short lines and apostrophes in the text.
    void simulatorFileReadsBack_data() {
        QTest::addColumn<QChar>("kind");
        QTest::addColumn<bool>("isLong");
        QTest::addColumn<bool>("shortLines");
        QTest::addColumn<bool>("apostrophe");
        for (QChar kind : {QLatin1Char('M'), QLatin1Char('C'), QLatin1Char('P')}) {
            for (bool isLong : {false, true}) {
                if (kind == QLatin1Char('P') && !isLong)
                    continue;
                const QString name =
                    QString(kind) + (isLong ? QStringLiteral("-long") : QStringLiteral("-short"));
                QTest::newRow(qPrintable(name)) << kind << isLong << false << false;
                QTest::newRow(qPrintable(name + QStringLiteral("-short-lines")))
                    << kind << isLong << true << true;
            }
        }
    }
    void simulatorFileReadsBack() {
        QFETCH(QChar, kind);
        QFETCH(bool, isLong);
        QFETCH(bool, shortLines);
        QFETCH(bool, apostrophe);
        insurer::FileRequest req;
        req.kind = kind;
        req.variant = isLong ? Variant::Long : Variant::Short;
        req.code = kCode;
        req.seed = 42;
        req.lives = 12;
        req.newCode = QStringLiteral("55555555555");
        req.today = kToday;
        insurer::Faults faults;
        faults.shortLines = shortLines;
        faults.apostrophe = apostrophe;
        // The simulated records are laid out as lines for the variant (shortened when shortLines
        // is set), encoded, written and then read back with defaultUnscrambler().
        const auto records = insurer::buildRecords(req, faults);
        QTemporaryDir dir;
        const QString path = dir.filePath(QString(kind) + kCode + QStringLiteral(".TXT"));
        insurer::writeReceivedFile(
            path, insurer::encodeFile(insurer::layOut(records, req.variant, shortLines)));

        ColecoesRecebidas col;
        RecordAssembler assembler(col, req.variant, kToday);
        for (const QString& line : readReceivedLines(path, defaultUnscrambler()))
            assembler.feed(line);
        // Every kind yields twelve lives, one master and one layout. Totals and a slip appear only
        // in an M file, the slip in boletos for short and in boletosNtv for long.
        QCOMPARE(col.vidas.Count(), 12);
        QCOMPARE(col.mestres.Count(), 1);
        QCOMPARE(col.layouts.Count(), 1);
        QCOMPARE(col.totais.Count(), kind == QLatin1Char('M') ? 1 : 0);
        QCOMPARE(col.boletos.Count(), kind == QLatin1Char('M') && !isLong ? 1 : 0);
        QCOMPARE(col.boletosNtv.Count(), kind == QLatin1Char('M') && isLong ? 1 : 0);
        bool sawApostrophe = false;
        for (const insurer::SimRecord& rec : records) {
            // The record's own values are placed into the 26 prefix columns and cut again, giving
            // the key the assembler stored it under.
            const KeyPrefix p =
                cutKeyPrefix(exchange::placeFields(rec.values, keyPrefixFields(), 26));
            std::optional<CPY_Registro> target;
            // Masters, layouts and slips hold one record each, so they are found by index 0; lives
            // and totals are found by key.
            switch (rec.type.unicode()) {
                case '0':
                case '1':
                case '2':
                    target = col.mestres.Item(qsizetype(0));
                    break;
                case '3':
                case '4':
                    target = col.layouts.Item(qsizetype(0));
                    break;
                case '5':
                    target = col.vidas.Item(p.key());
                    break;
                case '6':
                case '7':
                case '8':
                    target = isLong ? std::optional<CPY_Registro>(col.boletosNtv.Item(qsizetype(0)))
                                    : std::optional<CPY_Registro>(col.boletos.Item(qsizetype(0)));
                    break;
                case '9':
                    target = col.totais.Item(p.key());
                    break;
                default:
                    break;
            }
            QVERIFY2(target.has_value(), qPrintable(QString(rec.type)));
            for (auto it = rec.values.begin(); it != rec.values.end(); ++it) {
                // Prefix fields are skipped, and so is every field of a record whose key comes out
                // empty.
                if (p.key().isEmpty() || it.key() == QStringLiteral("CODSBG") ||
                    it.key() == QStringLiteral("DIGSBG") || it.key() == QStringLiteral("NUMFAT") ||
                    it.key() == QStringLiteral("NUMREFAT") ||
                    it.key() == QStringLiteral("TIPO_REGISTRO") ||
                    it.key() == QStringLiteral("SEQUENCIA")) {
                    continue;
                }
                QString expected = it.value();
                // ADMISSAO is stored in screen form, so the file value goes through the same date
                // conversion before the comparison.
                if (it.key() == QStringLiteral("ADMISSAO"))
                    expected = dates::toScreen(dates::fromFile(expected));
                // Fields listed in kEspacoSeVazio are stored as a single space when empty.
                if (expected.isEmpty() && spaceWhenEmpty(it.key()))
                    expected = QStringLiteral(" ");
                QCOMPARE(target->valueByName(it.key()), expected);
                sawApostrophe = sawApostrophe || expected.contains(QLatin1Char('\''));
            }
        }
        // An apostrophe must turn up exactly when the fault asked for one, which shows it survived
        // writing and reading.
        QCOMPARE(sawApostrophe, apostrophe);
    }

    void truncatedTailLosesTheLastLine() {
        insurer::FileRequest req;
        req.code = kCode;
        req.lives = 3;
        req.today = kToday;
        const QStringList lines = insurer::layOut(insurer::buildRecords(req), req.variant);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("M.TXT"));
        // With encodeFile's second argument set to true, the written file loses part of its tail.
        insurer::writeReceivedFile(path, insurer::encodeFile(lines, true));
        const std::vector<QString> back = readReceivedLines(path, defaultUnscrambler());
        // Reading back still yields every line: the first intact, and the last only as its first
        // size / 2 characters, rounded down (a 254-character line would come back as 127).
        QCOMPARE(qsizetype(back.size()), lines.size());
        QCOMPARE(back.back(), lines.back().left(lines.back().size() / 2));
        QCOMPARE(back.front(), lines.front());
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication; the .moc include is needed because
// the Q_OBJECT class is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(TestReceivedFile)
#include "tst_received_file.moc"
