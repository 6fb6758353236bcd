/*
 * Tests the ATUALIZACAO writers, which take records parsed from a received file and write them
 * into PARAMETRO, VIDAS, FATURA, BOLETO and LAYOUT, and the `valores` parsers for received numbers
 * and dates. `record` builds any record type from a subgroup code, record type and named fields;
 * `mestre` builds a full master record that tests override field by field. `Fixture` holds an
 * installation whose subgroup is named "ANTIGO NOME", the session's selected code and the
 * reception state; each `writers()` call builds a new writer over that same session and state, so
 * what one call records (invoice number, grouping, parameters) is seen by the next. The tests
 * cover both layout variants, transfer mode, refusals and how writes join an outer transaction.
 */
#include <QtTest>

#include "common/Error.h"
#include "database/Database.h"
#include "database/Schema.h"
#include "database/SchemaNames.h"
#include "exchange/ATUALIZACAO.h"
#include "exchange/ReceivedValues.h"
#include "support/TestSupport.h"

// Registers the reception mode with Qt's meta-type system so it can be a column of data-driven
// test rows.
Q_DECLARE_METATYPE(quorvel::ModoRecepcao)

using namespace quorvel;
using namespace quorvel::exchange;

namespace {

// Eleven characters: `record` splits it into a ten-character code and a one-character check digit.
const QString kCode = QStringLiteral("12345678901");
const QString kOther = QStringLiteral("98765432109");

// Fills the key fields first and computes `Key` from them before applying the named fields, so the
// key reflects only the code, invoice and re-invoice arguments. Invoice "000123" and re-invoice
// "0" are the defaults. `setByName` throws `std::invalid_argument` on an unknown field name, so a
// misspelt name stops the test.
template <class R>
R record(const QString& code, const QString& type, const QList<QPair<QString, QString>>& fields,
         const QString& numfat = QStringLiteral("000123"),
         const QString& refat = QStringLiteral("0")) {
    R r;
    // "12345678901" becomes code "1234567890" and digit "1".
    r.CODSBG = code.left(10);
    r.DIGSBG = code.mid(10);
    r.NUMFAT = numfat;
    r.NUMREFAT = refat;
    r.TIPO_REGISTRO = type;
    r.SEQUENCIA = QStringLiteral("0000001");
    r.Key = r.prefix().key();
    for (const auto& [k, v] : fields)
        r.setByName(k, v);
    return r;
}

// A master record of type 2 with every field the parameter row reads; the defaults are chosen so
// that each conversion checked in parametroRowReplaced shows in a different column.
CPY_Mestre mestre(const QString& code, const QList<QPair<QString, QString>>& extra = {}) {
    QList<QPair<QString, QString>> f = {
        {"SBG_NOME", "CASA D'ÁGUA LTDA"},
        {"SBG_ENDER", "RUA UM"},
        {"SBG_ESTADO", "SP"},
        {"CAP_MIN", "00000001000"},
        {"IDADE_ATE_1", "40"},
        {"IDADE_ATE_2", "55"},
        {"IDADE_ATE_3", "70"},
        {"IDADE_ATE_4", "00"},
        {"IDADE_ATE_5", "00"},
        {"IDADE_ATE_6", "00"},
        {"CAP_MAX_1", "00300000"},
        {"COBERTURAS_1", "MN"},
        {"PERC_COBERT_1", "10000"},
        {"PERC_COBERT_2", "00050"},
        {"DT_PROCESS", "10/12/2026"},
        {"DT_LIM_ENV", "20.12.2026"},
        {"TP_VALOR", "2"},
        {"MULT_SALARIO", "010"},
        {"TP_CONTR", "2"},
        {"TP_RESPONS", "1"},
        {"TP_LAYOUT", "1"},
        {"COD_CORR", "0000007"},
        {"COD_UP", "0"},
        {"ASSIST_COM_COD", ""},
        {"FORMA_PAGTO", "BOL"},
        {"ORDEM_EMISS", "3"},
        {"AGRUPAMENTO", "MENSAL"},
        {"ASSISTENCIA", "N"},
        {"VALOR_ASSIS", "0001500"},
        {"INICVIG", "01/12/2026"},
        {"TERMVIG", "31/12/2026"},
        {"TP_CONJUGE", "3"},
        {"PERC_COB_CONJ", "000"},
        {"CONTRIB", "N"},
        {"NOVO", "N"},
        {"IMPR_DPS", "N"},
        {"IDADE_IMPL", "65"},
        {"ID_SIST_ORIGEM", "S"},
        {"CODSBG_TREV", ""},
        {"ESTR_VENDA", ""},
        {"ESTR_APOIO", "12"},
        {"ACAO_VENDA", "0"},
        {"ACAO_APOIO", "0"},
        {"SBG_DPS", "N"},
        {"FLG_MATRI", "S"},
        {"DT_PROX_FAT", "00/00/0000"},
        {"NOME_ESTIPUL", "ESTIPULANTE"},
        {"COD_CIA", "1"},
        {"COD_UNID_EMIS", "100"},
        {"COD_RAMO", "993"},
        {"PLANO", "0012"},
    };
    // Each override replaces every entry of that name; a name not among the defaults is appended,
    // so a test can also add fields.
    for (const auto& [k, v] : extra) {
        bool replaced = false;
        for (auto& pair : f) {
            if (pair.first == k) {
                pair.second = v;
                replaced = true;
            }
        }
        if (!replaced)
            f.append({k, v});
    }
    return record<CPY_Mestre>(code, QStringLiteral("2"), f);
}

struct Fixture {
    test::Installation inst;
    EstadoRecepcao estado;
    Fixture(ModoRecepcao modo = ModoRecepcao::Novo) {
        estado.modo = modo;
        // The old name lets tests tell whether the parameter row was replaced, kept or rolled
        // back.
        test::insertSubgroup(inst.db, kCode, QStringLiteral("ANTIGO NOME"));
        // MESTRE_0 compares the received code against this selected code outside transfer mode.
        inst.session.CodSubgrupo = kCode;
    }
    // A new writer per call, but sharing the fixture's session and state, as the state checks
    // after separate calls show.
    ATUALIZACAO writers(Variant v = Variant::Long) { return ATUALIZACAO(inst.session, estado, v); }
    QVariant cell(const QString& sql, const QVariantList& args = {}) {
        return inst.db.scalar(sql, args);
    }
};

}  // namespace

class TestAtualizacao : public QObject {
    Q_OBJECT

private slots:
    // Zero-padded text becomes numbers ("00000001000" → 1000, "0012" → 12), percentages become
    // cents ("00050" → 0,50), and dates become ISO text whether slashes or dots were used. The
    // last-sent and last-received dates, 2026-12-12, come from no date in the record. Fields
    // absent from the record are stored as a single space or zero, not NULL.
    void parametroRowReplaced() {
        Fixture f;
        f.writers().ATUALIZA_PARAMETRO(mestre(kCode));
        QCOMPARE(f.inst.db.count(QStringLiteral("SELECT COUNT(*) FROM PARAMETRO")), 1);
        ResultSet r = f.inst.db.query(QStringLiteral("SELECT * FROM PARAMETRO"));
        QVERIFY(r.next());
        QCOMPARE(r.text("SBG_NOME"), QStringLiteral("CASA D'ÁGUA LTDA"));
        QCOMPARE(r.integer("SBG_CAPMIN"), 1000);
        QCOMPARE(r.integer("SBG_IDADE_MAX_3"), 70);
        QCOMPARE(r.integer("SBG_CAPMAX_1"), 300000);
        QCOMPARE(r.money("SBG_PERCCOB_1"), Money::fromCents(10000));
        QCOMPARE(r.money("SBG_PERCCOB_2"), Money::fromCents(50));
        QCOMPARE(r.text("SBG_DTULTFAT"), QStringLiteral("2026-12-10"));
        QCOMPARE(r.text("SBG_DTPROXENV"), QStringLiteral("2026-12-20"));
        QCOMPARE(r.text("SBG_DTULTENV"), QStringLiteral("2026-12-12"));
        QCOMPARE(r.text("SBG_DTULTREC"), QStringLiteral("2026-12-12"));
        QVERIFY(r.isNull("SBG_DT_PROX_FAT"));  // all zeros: no date
        QCOMPARE(r.integer("SBG_TPIDENT"), 2);
        QCOMPARE(r.integer("SBG_MULTSAL"), 10);
        QCOMPARE(r.text("SBG_EMAILSUC"), QStringLiteral(" "));
        QCOMPARE(r.money("SBG_VLASSIST"), Money::fromCents(1500));
        QCOMPARE(r.integer("SBG_BLOQ"), 0);
        QCOMPARE(r.text("SBG_MIGR_NTV"), QStringLiteral("S"));
        QCOMPARE(r.value("SBG_ESTR_VENDA"), QVariant(qint64(0)));  // blank numeric
        QCOMPARE(r.integer("SBG_ESTR_APOIO"), 12);
        QCOMPARE(r.integer("SBG_COD_PLANO"), 12);
        QCOMPARE(r.text("SBG_FORMA_EMISSAO"), QStringLiteral("BOL"));
        QCOMPARE(r.text("SBG_ORDEM_EMISSAO"), QStringLiteral("3"));
        // the rest of the file is read with the received rules
        QCOMPARE(f.inst.session.parametros.SBG_TPIDENT, 2);
        QCOMPARE(f.inst.session.parametros.SBG_MIGR_NTV, QStringLiteral("S"));
        QCOMPARE(f.estado.agrupamento, QStringLiteral("MENSAL"));
    }

    // A given implantation age wins; when blank, the last tier age before the first zero is used:
    // 40, 55, 70, 0 gives 70, 30, 0, 50 gives 30 (the 50 is never reached), six filled tiers give
    // the sixth, and a first tier of 0 gives 0.
    void idadeImplFallback_data() {
        QTest::addColumn<QString>("impl");
        QTest::addColumn<QStringList>("ages");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("given") << QStringLiteral("65")
                               << QStringList{"40", "55", "70", "0", "0", "0"} << qint64(65);
        QTest::newRow("last tier")
            << QString() << QStringList{"40", "55", "70", "0", "0", "0"} << qint64(70);
        QTest::newRow("stops at first zero")
            << QString() << QStringList{"30", "0", "50", "0", "0", "0"} << qint64(30);
        QTest::newRow("all six") << QString() << QStringList{"20", "30", "40", "50", "60", "75"}
                                 << qint64(75);
        QTest::newRow("none") << QString() << QStringList{"0", "55", "0", "0", "0", "0"}
                              << qint64(0);
    }
    void idadeImplFallback() {
        QFETCH(QString, impl);
        QFETCH(QStringList, ages);
        QFETCH(qint64, expected);
        Fixture f;
        // An empty QString here overrides the default "65", which is how the blank cases are
        // built.
        QList<QPair<QString, QString>> extra = {{"IDADE_IMPL", impl}};
        for (int i = 0; i < 6; ++i)
            extra.append({QStringLiteral("IDADE_ATE_%1").arg(i + 1), ages.at(i)});
        f.writers().ATUALIZA_PARAMETRO(mestre(kCode, extra));
        QCOMPARE(f.cell(QStringLiteral("SELECT SBG_IDADE_IMPL FROM PARAMETRO")).toLongLong(),
                 expected);
    }

    // In the short layout the certificate is CODSEG followed by DIGSEG and the type follows CODSEG
    // (DIGSEG 7 yields 1 and DIGSEG 1 yields 2); in the long layout the certificate is CODSEG
    // alone and the type equals DIGSEG.
    void lifeTypeFromCertificate_data() {
        QTest::addColumn<bool>("isLong");
        QTest::addColumn<QString>("codseg");
        QTest::addColumn<QString>("digseg");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("certific");
        QTest::newRow("short ending in 4") << false << "000123454"
                                           << "7" << 1 << "0001234547";
        QTest::newRow("short ending in 7") << false << "000123457"
                                           << "1" << 2 << "0001234571";
        QTest::newRow("short ending in 0") << false << "000123450"
                                           << "2" << 1 << "0001234502";
        QTest::newRow("long spouse") << true << "000123454"
                                     << "2" << 2 << "000123454";
        QTest::newRow("long titular") << true << "000123457"
                                      << "1" << 1 << "000123457";
    }
    void lifeTypeFromCertificate() {
        QFETCH(bool, isLong);
        QFETCH(QString, codseg);
        QFETCH(QString, digseg);
        QFETCH(int, tipo);
        QFETCH(QString, certific);
        Fixture f;
        f.writers(isLong ? Variant::Long : Variant::Short)
            .ATUALIZA_VIDAS(record<CPY_Vida>(
                kCode, "5", {{"CODSEG", codseg}, {"DIGSEG", digseg}, {"TPMOV", "1"}}));
        ResultSet r = f.inst.db.query(QStringLiteral("SELECT VIDA_TIPO, VIDA_CERTIFIC FROM VIDAS"));
        QVERIFY(r.next());
        QCOMPARE(r.integer("VIDA_TIPO"), tipo);
        QCOMPARE(r.text("VIDA_CERTIFIC"), certific);
    }

    // With identification type 1 the identifier is the CPF: "000012345678909" becomes 12345678909.
    // Invoice and re-invoice come from the record key, "004567"/"2", and are also stored in the
    // reception state. An all-zero document date is NULL, while "00/0000" for month/year of change
    // stays as text. Blank premium reads as zero, "0001234" as 12,34 and salary "00350050" as
    // 3.500,50; "05" in TP_MOV_MULT lands in VIDA_TP_MOV_ULT as 5.
    void lifeRow() {
        Fixture f;
        f.inst.session.parametros.SBG_TPIDENT = 1;
        f.writers().ATUALIZA_VIDAS(record<CPY_Vida>(kCode, "5",
                                                    {{"TPMOV", "6"},
                                                     {"CODSEG", "000123454"},
                                                     {"DIGSEG", "1"},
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
                                                     {"EMISS_DOC", "00/00/0000"},
                                                     {"MAINC", "12/2026"},
                                                     {"MAALT", "00/0000"},
                                                     {"CAP_COBERT_1", "00050000"},
                                                     {"CAP_COBERT_7", "0"},
                                                     {"PR_AP", ""},
                                                     {"PR_VGA", "0001234"},
                                                     {"PR_TOTAL", "0001234"},
                                                     {"IDTITCONJ", "0"},
                                                     {"ADMISSAO", "01/02/2025"},
                                                     {"SALARIO", "00350050"},
                                                     {"ULT_POS", "S"},
                                                     {"SEQ_MOV", "002"},
                                                     {"TP_MOV_MULT", "05"},
                                                     {"QM", "1"}},
                                                    QStringLiteral("004567"), QStringLiteral("2")));
        ResultSet r = f.inst.db.query(QStringLiteral("SELECT * FROM VIDAS"));
        QVERIFY(r.next());
        QCOMPARE(r.text("VIDA_CODSBG"), kCode);
        QCOMPARE(r.integer("VIDA_FATURA"), 4567);
        QCOMPARE(r.integer("VIDA_REFAT"), 2);
        QCOMPARE(r.integer("VIDA_IDENT"), 12345678909LL);
        QCOMPARE(r.integer("VIDA_CPF"), 12345678909LL);
        QCOMPARE(r.integer("VIDA_PIS"), 12345678901LL);
        QCOMPARE(r.integer("VIDA_MATRICULA"), 1234);
        QCOMPARE(r.text("VIDA_NOME"), QStringLiteral("JOANA D'ÁVILA"));
        QCOMPARE(r.text("VIDA_DTNASC"), QStringLiteral("1980-02-01"));
        QVERIFY(r.isNull("VIDA_DOCTO_EMISS"));
        QCOMPARE(r.text("VIDA_MA_ALTER"), QStringLiteral("00/0000"));
        QCOMPARE(r.integer("VIDA_CAP_COBERT_1"), 50000);
        QCOMPARE(r.money("VIDA_PREMIO_AP"), Money());
        QCOMPARE(r.money("VIDA_PREMIO_VG"), Money::fromCents(1234));
        QCOMPARE(r.value("VIDA_PREMIO_TOTAL").toDouble(), 12.34);
        QCOMPARE(r.money("VIDA_SALARIO"), Money::fromCents(350050));
        QCOMPARE(r.text("VIDA_ADMISSAO"), QStringLiteral("2025-02-01"));
        QCOMPARE(r.integer("VIDA_TPMOV"), 6);
        QCOMPARE(r.integer("VIDA_SEQ_MOV"), 2);
        QCOMPARE(r.integer("VIDA_TP_MOV_ULT"), 5);
        QCOMPARE(f.estado.numeroFatura, 4567);
        QCOMPARE(f.estado.numeroRefatura, qint16(2));
    }

    // Identification type 1 takes the CPF, 2 the registration number and 3 the PIS, while VIDA_CPF
    // holds the CPF in every row.
    void identificationByType_data() {
        QTest::addColumn<int>("tpident");
        QTest::addColumn<qint64>("ident");
        QTest::newRow("cpf") << 1 << qint64(12345678909);
        QTest::newRow("matricula") << 2 << qint64(1234);
        QTest::newRow("pis") << 3 << qint64(99988877766);
        // a CPF that does not fill its 15 columns keeps every digit
    }
    void identificationByType() {
        QFETCH(int, tpident);
        QFETCH(qint64, ident);
        Fixture f;
        f.inst.session.parametros.SBG_TPIDENT = tpident;
        f.writers().ATUALIZA_VIDAS(record<CPY_Vida>(kCode, "5",
                                                    {{"CODSEG", "1"},
                                                     {"DIGSEG", "1"},
                                                     {"TPMOV", "1"},
                                                     {"CPF", "12345678909"},
                                                     {"MATRICULA", "0001234"},
                                                     {"PIS", "99988877766"}}));
        QCOMPARE(f.cell(QStringLiteral("SELECT VIDA_IDENT FROM VIDAS")).toLongLong(), ident);
        QCOMPARE(f.cell(QStringLiteral("SELECT VIDA_CPF FROM VIDAS")).toLongLong(), 12345678909LL);
    }

    // Numeric fields: the common zero-padded form, blanks and the longest
    // numbers read alike whichever way they are parsed; a sign is no digit,
    // in this field as in a CPF.
    void receivedNumbers_data() {
        // Both `numero` and `centavos` are tried on each text: the second reads the same digits as
        // cents, so "0000012345" gives 123,45. Nineteen digits still fit a 64-bit integer and
        // twenty do not.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<qint64>("value");
        QTest::newRow("padded") << "0000012345" << true << qint64(12345);
        QTest::newRow("spaces around") << "  42 " << true << qint64(42);
        QTest::newRow("blank") << "     " << true << qint64(0);
        QTest::newRow("empty") << "" << true << qint64(0);
        QTest::newRow("plus") << "+5" << false << qint64(0);
        QTest::newRow("minus") << " -7" << false << qint64(0);
        QTest::newRow("18 digits") << "999999999999999999" << true << qint64(999999999999999999);
        QTest::newRow("19 digits") << "1234567890123456789" << true << qint64(1234567890123456789);
        QTest::newRow("overflow") << "99999999999999999999" << false << qint64(0);
        QTest::newRow("letter") << "12A" << false << qint64(0);
        QTest::newRow("inner space") << "1 2" << false << qint64(0);
    }
    void receivedNumbers() {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(qint64, value);
        // A throw counts as a refusal; returning counts as acceptance, and each must match the
        // row's expectation.
        try {
            const QVariant n = valores::numero(text);
            QVERIFY2(accepted, "a number that is not one was accepted");
            QCOMPARE(n.toLongLong(), value);
            if (qAbs(value) < 1000000000000LL)  // money stays within a double's cents
                QCOMPARE(valores::centavos(text).toDouble(), double(value) / 100.0);
        } catch (const Error&) {
            QVERIFY2(!accepted, "a number was refused");
        }
    }

    // Dates: slashes or dots, padding, no date, an impossible one.
    void receivedDates_data() {
        // No date is a null QVariant typed as a string, so an accepted empty date must be null and
        // read as empty text, while a real one reads as ISO text. The stored value of refused rows
        // is never read.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QVariant>("stored");
        const QVariant noDate(QMetaType(QMetaType::QString));
        const QVariant march9(QStringLiteral("2026-03-09"));
        QTest::newRow("slashes") << "09/03/2026" << true << march9;
        QTest::newRow("dots") << "09.03.2026" << true << march9;
        QTest::newRow("mixed") << "09/03.2026" << true << march9;
        QTest::newRow("padded") << " 09/03/2026 " << true << march9;
        QTest::newRow("zeros") << "00/00/0000" << true << noDate;
        QTest::newRow("blank") << "          " << true << noDate;
        QTest::newRow("impossible") << "31/02/2026" << false << QVariant();
        QTest::newRow("year zero") << "09/03/0000" << false << QVariant();
        QTest::newRow("letter") << "0a/03/2026" << false << QVariant();
    }
    void receivedDates() {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(QVariant, stored);
        try {
            const QVariant d = valores::data(text);
            QVERIFY2(accepted, "an impossible date was accepted");
            QCOMPARE(d.isNull(), stored.isNull());
            QCOMPARE(d.toString(), stored.toString());
        } catch (const Error&) {
            QVERIFY2(!accepted, "a date was refused");
        }
    }

    // The letter is caught while converting, before any insert, so VIDAS stays empty. The error
    // names the writer and table, and carries the user-error number.
    void badNumberStopsWithWriterSource() {
        Fixture f;
        try {
            f.writers().ATUALIZA_VIDAS(
                record<CPY_Vida>(kCode, "5", {{"CODSEG", "1"}, {"PR_AP", "12A"}}));
            QFAIL("accepted a letter in a premium");
        } catch (const Error& e) {
            QCOMPARE(e.source(), QStringLiteral("ATUALIZACAO - VIDAS"));
            QCOMPARE(e.number(), kUserError);
        }
        QCOMPARE(f.inst.db.count(QStringLiteral("SELECT COUNT(*) FROM VIDAS")), 0);
    }

    // Only a short-layout file with a slip fills the bank columns, and only there the due and
    // emission dates come from the slip (21/01 and 11/12) instead of the totals (20/01 and 12/12).
    // Otherwise text columns hold a single space and numbers zero. The totals columns are the same
    // in every layout, and issue order and grouping come from the reception state set below, not
    // from the record.
    void invoiceSlipColumnsFollowTheLayout_data() {
        QTest::addColumn<bool>("isLong");
        QTest::addColumn<bool>("withSlip");
        QTest::newRow("short with slip") << false << true;
        QTest::newRow("short without slip") << false << false;
        // a long file's slip object never fills the invoice row
        QTest::newRow("long with slip key set") << true << true;
    }
    void invoiceSlipColumnsFollowTheLayout() {
        QFETCH(bool, isLong);
        QFETCH(bool, withSlip);
        Fixture f;
        f.estado.ordemEmissao = QStringLiteral("3");
        f.estado.agrupamento = QStringLiteral("MENSAL");
        const auto total = record<CPY_Totalizador>(kCode, "9",
                                                   {{"QTD_VIDAS", "00010"},
                                                    {"QTD_INC", "00002"},
                                                    {"DT_INICVIG", "01/12/2026"},
                                                    {"DT_TERMVIG", "31/12/2026"},
                                                    {"TOT_PR_AP", "0000001000"},
                                                    {"TOT_PR_VGA", ""},
                                                    {"TOT_PR_TOTAL", "0000123456"},
                                                    {"TOT_CAP_COBERT_1", "00500000"},
                                                    {"TOT_IOF", "00000038"},
                                                    {"VALOR_TOTAL", "0000123494"},
                                                    {"DTVENCTO", "20/01/2027"},
                                                    {"DTEMISS", "12/12/2026"},
                                                    {"FLAG_IOF", "1"},
                                                    {"LIT_QUIT_COMPL", isLong ? " " : "QUITAÇÃO"},
                                                    {"RENOVACAO", " "},
                                                    {"LANC_FINANC", isLong ? "12345678901" : " "},
                                                    {"RET_IMPOSTO", "0"},
                                                    {"NUMERO_FAC", "42"},
                                                    {"VAL_SIAPE", "0000000700"},
                                                    {"VAL_ABERTO", "0"}});
        std::optional<CPY_Boleto> slip;
        if (withSlip) {
            slip = record<CPY_Boleto>(kCode, "8",
                                      {{"SUBGRUPO", kCode},
                                       {"NOME_BCO", "BANCO ALFA"},
                                       {"QTDE_MOEDA", "000000000001"},
                                       {"PREMIO_TOT", "000000123494"},
                                       {"PROLOBORE", "000000100"},
                                       {"IRPROLABORE", ""},
                                       {"DTVCTO", "21/01/2027"},
                                       {"DTEMIS", "11/12/2026"},
                                       {"CODIGO_BARRA", "2379"},
                                       {"DESCRICAO_4", "D4"},
                                       {"DESCR_PREST_QUIT", "ÚNICA"}});
        }
        f.writers(isLong ? Variant::Long : Variant::Short).ATUALIZA_FATURA(total, slip);
        ResultSet r = f.inst.db.query(QStringLiteral("SELECT * FROM FATURA"));
        QVERIFY(r.next());
        QCOMPARE(r.text("FAT_CODSBG"), kCode);
        // 123 comes from the default invoice "000123" in the record key.
        QCOMPARE(r.integer("FAT_FATURA"), 123);
        const bool fromSlip = !isLong && withSlip;
        QCOMPARE(r.text("FAT_NOME_BANCO"),
                 fromSlip ? QStringLiteral("BANCO ALFA") : QStringLiteral(" "));
        QCOMPARE(r.text("FAT_BARRAS"), fromSlip ? QStringLiteral("2379") : QStringLiteral(" "));
        QCOMPARE(r.text("FAT_DESCR_4"), fromSlip ? QStringLiteral("D4") : QStringLiteral(" "));
        QCOMPARE(r.text("FAT_DESCR_QUIT"),
                 fromSlip ? QStringLiteral("ÚNICA") : QStringLiteral(" "));
        QCOMPARE(r.integer("FAT_QTDE"), fromSlip ? 1 : 0);
        QCOMPARE(r.money("FAT_VALOR"), fromSlip ? Money::fromCents(123494) : Money());
        QCOMPARE(r.money("FAT_VL_PROLABORE"), fromSlip ? Money::fromCents(100) : Money());
        QCOMPARE(r.text("FAT_DTVENCTO"),
                 fromSlip ? QStringLiteral("2027-01-21") : QStringLiteral("2027-01-20"));
        QCOMPARE(r.text("FAT_DTEMISS"),
                 fromSlip ? QStringLiteral("2026-12-11") : QStringLiteral("2026-12-12"));
        // from the totals in every layout
        QCOMPARE(r.money("FAT_PREMIO_AP"), Money::fromCents(1000));
        QCOMPARE(r.money("FAT_PREMIO_VG"), Money());
        QCOMPARE(r.money("FAT_PREMIO_TOT"), Money::fromCents(123456));
        QCOMPARE(r.money("FAT_IOF"), Money::fromCents(38));
        QCOMPARE(r.money("FAT_VL_TOTAL"), Money::fromCents(123494));
        QCOMPARE(r.money("FAT_SIAPE"), Money::fromCents(700));
        QCOMPARE(r.integer("FAT_CAP_COBERT_1"), 500000);
        QCOMPARE(r.integer("FAT_CAP_COBERT_9"), 0);
        QCOMPARE(r.integer("FAT_VIDAS_TOT"), 10);
        QCOMPARE(r.integer("FAT_VIDAS_ALTER"), 0);
        QCOMPARE(r.text("FAT_DTINICVIG"), QStringLiteral("2026-12-01"));
        QCOMPARE(r.integer("FAT_FLAG_IOF"), 1);
        QCOMPARE(r.integer("FAT_NUMERO_FAC"), 42);
        QCOMPARE(r.text("FAT_EMISSAO"), QStringLiteral("3"));
        QCOMPARE(r.text("FAT_AGRUP"), QStringLiteral("MENSAL"));
        QCOMPARE(r.text("FAT_LIT_QUIT"), isLong ? QStringLiteral(" ") : QStringLiteral("QUITAÇÃO"));
    }

    // The slip columns written here are checked as the received text, zero-padding and slashed
    // dates included, unlike the parsed columns of the other tables; the loop adds the nine
    // description lines.
    void slipOfTheLifeCompany() {
        Fixture f;
        QList<QPair<QString, QString>> fields = {{"PRODUTO_ntv", "0993"},
                                                 {"COD_BCO_ntv", "999-9"},
                                                 {"DTVCTO_ntv", "20/12/2026"},
                                                 {"OBS_VCTO_ntv", "NÃO RECEBER"},
                                                 {"VAL_ACRESC_ntv", "0000000000010"},
                                                 {"VAL_TOTAL_ntv", "0000000123456"},
                                                 {"REF_CLI_ntv", "REF"},
                                                 {"QTDE_MOEDA_ntv", ""},
                                                 {"CODIGO_BARRA_ntv", "2379"},
                                                 {"COD_BARRA_ntv", "1111"},
                                                 {"LANCAM_FINANC_ntv", "77"},
                                                 {"LOCPGTO2_ntv", "LOCAL 2"}};
        for (int i = 1; i <= 9; ++i)
            fields.append(
                {QStringLiteral("DESCR%1_ntv").arg(i), QStringLiteral("LINHA %1").arg(i)});
        f.writers().ATUALIZA_BOLETO_NTV(record<CPY_Bol_ntv>(kCode, "6", fields, "000777", "1"));
        ResultSet r = f.inst.db.query(QStringLiteral("SELECT * FROM BOLETO"));
        QVERIFY(r.next());
        QCOMPARE(r.integer("BOL_FATURA"), 777);
        QCOMPARE(r.integer("BOL_REFATURA"), 1);
        QCOMPARE(r.text("BOL_PRODUTO"), QStringLiteral("0993"));
        QCOMPARE(r.text("BOL_DTVENCTO"), QStringLiteral("20/12/2026"));  // text, as printed
        QCOMPARE(r.text("BOL_OBS_VENCTO"), QStringLiteral("NÃO RECEBER"));
        QCOMPARE(r.text("BOL_VAL_ACRES"), QStringLiteral("0000000000010"));
        QCOMPARE(r.text("BOL_VAL_TOTAL"), QStringLiteral("0000000123456"));
        QCOMPARE(r.text("BOL_NUMREFCLI"), QStringLiteral("REF"));
        QCOMPARE(r.text("BOL_BARRAS"), QStringLiteral("2379"));
        QCOMPARE(r.text("BOL_COD_BARRAS"), QStringLiteral("1111"));
        QCOMPARE(r.text("BOL_LANCAM_FINAN"), QStringLiteral("77"));
        QCOMPARE(r.text("BOL_LOCPGTO_2"), QStringLiteral("LOCAL 2"));
        QCOMPARE(r.text("BOL_DESCR_1"), QStringLiteral("LINHA 1"));
        QCOMPARE(r.text("BOL_DESCR_9"), QStringLiteral("LINHA 9"));
    }

    // In transfer mode the session still has kCode selected, but the layout goes under the code
    // the record carries, kOther.
    void layoutReplacedUnderTheRecordsCode_data() {
        QTest::addColumn<ModoRecepcao>("modo");
        QTest::addColumn<QString>("code");
        QTest::newRow("invoice") << ModoRecepcao::Novo << kCode;
        QTest::newRow("transfer to the new code") << ModoRecepcao::Transferencia << kOther;
    }
    void layoutReplacedUnderTheRecordsCode() {
        QFETCH(ModoRecepcao, modo);
        QFETCH(QString, code);
        Fixture f(modo);
        const QString untouched = code == kCode ? kOther : kCode;
        // One preset row sits under the other code and one under the record's code, so the test
        // sees both the replacement and that only the record's code is touched.
        test::insertRow(f.inst.db, QStringLiteral("LAYOUT"),
                        {{"LAY_CODSBG", untouched},
                         {"LAY_POS_NOMSEG", 9},
                         {"LAY_POS_TITCJ", 0},
                         {"LAY_FOR_TITCJ", 0}});
        test::insertRow(f.inst.db, QStringLiteral("LAYOUT"),
                        {{"LAY_CODSBG", code},
                         {"LAY_POS_NOMSEG", 8},
                         {"LAY_POS_TITCJ", 0},
                         {"LAY_FOR_TITCJ", 0}});
        const auto lay = record<CPY_LAYOUT>(code, "4",
                                            {{"LAY_POS_NOMSEG", "0002"},
                                             {"LAY_TAM_NOMSEG", "30"},
                                             {"LAY_TIP_SEXO", "L"},
                                             {"LAY_LIT_MASCULINO", "M"},
                                             {"LAY_LIT_ACRE", " "},
                                             {"LAY_DEC_VALOR", "02"},
                                             {"LAY_POS_TITCJ", "0122"},
                                             {"LAY_FOR_TITCJ", "1"},
                                             {"LAY_POS_UFEMI", ""}});
        // Written twice on purpose: the second write must replace the first, leaving one row.
        f.writers().ATUALIZA_LAYOUT(lay);
        f.writers().ATUALIZA_LAYOUT(lay);
        QCOMPARE(f.inst.db.count(QStringLiteral("SELECT COUNT(*) FROM LAYOUT WHERE LAY_CODSBG = ?"),
                                 {code}),
                 1);
        QCOMPARE(f.cell(QStringLiteral("SELECT LAY_POS_NOMSEG FROM LAYOUT WHERE LAY_CODSBG = ?"),
                        {untouched})
                     .toInt(),
                 9);
        ResultSet r =
            f.inst.db.query(QStringLiteral("SELECT * FROM LAYOUT WHERE LAY_CODSBG = ?"), {code});
        QVERIFY(r.next());
        QCOMPARE(r.integer("LAY_POS_NOMSEG"), 2);
        QCOMPARE(r.integer("LAY_DEC_VALOR"), 2);
        QCOMPARE(r.text("LAY_TIP_SEXO"), QStringLiteral("L"));
        QCOMPARE(r.text("LAY_LIT_ACRE"), QStringLiteral(" "));
        QCOMPARE(r.integer("LAY_POS_TITCJ"), 122);
        QCOMPARE(r.value("LAY_POS_UFEMI"), QVariant(qint64(0)));
    }

    // The import layout is written field by field: every column of the
    // LAYOUT table but the code is one field, and no field is left over.
    void layoutFieldsAreTheLayoutColumns() {
        // Every LAYOUT column name minus the subgroup code, which comes from the record key; the
        // QVERIFY also fails if that column were missing. Comparing the two sets fails on a column
        // with no field as well as on a field with no column.
        QSet<QString> columns;
        for (const db::ColumnDef& col : db::table(QLatin1String(db::LAYOUT)).columns)
            columns.insert(QLatin1String(col.name));
        QVERIFY(columns.remove(QLatin1String(db::LAY_CODSBG)));
        QSet<QString> fields;
        for (const Campo& c : recebido::leiaute::kCampos)
            fields.insert(QLatin1String(c.nome));
        QCOMPARE(fields, columns);
    }

    // The tests name fields by text: a misspelt one stops the test instead
    // of reading empty.
    void unknownFieldNameRefused() {
        // "NOMSEG" is a misspelling of NOMESEG, and both reading and writing it must throw rather
        // than read or write an empty value.
        CPY_Vida v;
        v.setByName(QStringLiteral("NOMESEG"), QStringLiteral("A"));
        QCOMPARE(v.value(recebido::tipo5::NOMESEG), QStringLiteral("A"));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, v.valueByName(QStringLiteral("NOMSEG")));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 v.setByName(QStringLiteral("NOMSEG"), QStringLiteral("B")));
    }

    // Outside transfer mode a file whose code differs from the selected subgroup is refused at the
    // key record, before anything is written.
    void fileOfAnotherSubgroupRefused() {
        Fixture f;
        try {
            f.writers().MESTRE_0(record<CPY_Chave>(kOther, "0", {}));
            QFAIL("accepted another subgroup's file");
        } catch (const Error& e) {
            QCOMPARE(e.source(), QStringLiteral("ATUALIZACAO - MESTRE_0"));
            QCOMPARE(e.description(),
                     QStringLiteral("Arquivo recebido não pertence a subgrupo selecionado"));
        }
        // a transfer carries its own codes: no check at all
        Fixture p(ModoRecepcao::Transferencia);
        p.writers().MESTRE_0(record<CPY_Chave>(kOther, "0", {}));
    }

    // MESTRE_0 stores the invoice and re-invoice in the reception state. After the FATURA row for
    // 123/1 exists, the same key must be refused, and the parameter row written before it must be
    // neither duplicated nor changed. A later re-invoice of the same invoice is accepted.
    void sameInvoiceTwiceRefusedWithParametersKept() {
        Fixture f;
        // One writer is kept across the calls, so the second MESTRE_0 runs with the state left by
        // the first.
        ATUALIZACAO w = f.writers();
        const auto chave =
            record<CPY_Chave>(kCode, "0", {}, QStringLiteral("000123"), QStringLiteral("1"));
        w.MESTRE_0(chave);
        QCOMPARE(f.estado.numeroFatura, 123);
        QCOMPARE(f.estado.numeroRefatura, qint16(1));
        w.ATUALIZA_PARAMETRO(mestre(kCode));
        // Totals with only key fields, enough to leave a FATURA row for invoice 123, re-invoice 1.
        w.ATUALIZA_FATURA(
            record<CPY_Totalizador>(kCode, "9", {}, QStringLiteral("000123"), QStringLiteral("1")),
            std::nullopt);
        const QString before =
            f.cell(QStringLiteral("SELECT SBG_NOME FROM PARAMETRO WHERE SBG_CODSBG = ?"), {kCode})
                .toString();
        try {
            w.MESTRE_0(chave);
            QFAIL("the same invoice was accepted twice");
        } catch (const Error& e) {
            QCOMPARE(e.description(), QStringLiteral("Fatura recebida processada anteriormente"));
            QCOMPARE(e.source(), QStringLiteral("ATUALIZACAO - MESTRE_0"));
        }
        QCOMPARE(
            f.inst.db.count(QStringLiteral("SELECT COUNT(*) FROM PARAMETRO WHERE SBG_CODSBG = ?"),
                            {kCode}),
            1);
        QCOMPARE(
            f.cell(QStringLiteral("SELECT SBG_NOME FROM PARAMETRO WHERE SBG_CODSBG = ?"), {kCode})
                .toString(),
            before);
        // another re-invoice of the same invoice is new
        w.MESTRE_0(
            record<CPY_Chave>(kCode, "0", {}, QStringLiteral("000123"), QStringLiteral("2")));
    }

    // The writers open no transaction of their own: they write inside the caller's, so leaving the
    // block without a commit undoes the parameter, layout and life writes together.
    void writersJoinTheReceptionsTransaction() {
        Fixture f;
        {
            Transaction reception(f.inst.db);
            ATUALIZACAO w = f.writers();
            w.ATUALIZA_PARAMETRO(mestre(kCode));
            w.ATUALIZA_LAYOUT(record<CPY_LAYOUT>(kCode, "4", {}));
            w.ATUALIZA_VIDAS(record<CPY_Vida>(kCode, "5", {{"CODSEG", "2"}}));
            QVERIFY(f.inst.db.inTransaction());
            QCOMPARE(f.cell(QStringLiteral("SELECT SBG_NOME FROM PARAMETRO")).toString(),
                     QStringLiteral("CASA D'ÁGUA LTDA"));
            // not committed: the reception failed later on
        }
        QVERIFY(!f.inst.db.inTransaction());
        QCOMPARE(f.cell(QStringLiteral("SELECT SBG_NOME FROM PARAMETRO")).toString(),
                 QStringLiteral("ANTIGO NOME"));
        QCOMPARE(f.inst.db.count(QStringLiteral("SELECT COUNT(*) FROM LAYOUT")), 0);
        QCOMPARE(f.inst.db.count(QStringLiteral("SELECT COUNT(*) FROM VIDAS")), 0);
    }

    // The impossible start date fails the write, and the old name is still seen while the
    // reception's transaction is open, so the failed write leaves no change visible even before a
    // rollback.
    void failedParameterWriteKeepsTheOldRow() {
        Fixture f;
        Transaction reception(f.inst.db);
        QVERIFY_THROWS_EXCEPTION(
            Error, f.writers().ATUALIZA_PARAMETRO(mestre(kCode, {{"INICVIG", "31/02/2026"}})));
        QCOMPARE(f.cell(QStringLiteral("SELECT SBG_NOME FROM PARAMETRO")).toString(),
                 QStringLiteral("ANTIGO NOME"));
    }
};

QTEST_GUILESS_MAIN(TestAtualizacao)
#include "tst_atualizacao.moc"
