/*
 * Prints each document onto a RecordingDevice and passes the recorded items to the layout checker,
 * which returns one text per fault; an empty list means the layout passes. Each document test
 * builds its own test::Installation, fills it with the largest amounts and the widest texts, runs
 * that document's printer and checks the faults against the document's frames, given as
 * LayoutAreas. checkSeesEachFault first shows on a hand-made page that the checker reports each
 * kind of fault, so the empty lists of the other tests carry weight. Each data-driven slot reads
 * the columns that its _data function adds.
 */
#include <QtTest>

#include "LayoutCheck.h"
#include "ReportFixture.h"
#include "SlipFixture.h"
#include "documents/Boletos.h"
#include "documents/CompanyLines.h"
#include "documents/IMPRIME_FATURA.h"
#include "documents/ImpressaoMovimento.h"
#include "documents/RecordingDevice.h"
#include "session/Sessao.h"

using namespace quorvel;
using namespace quorvel::documents;

// Every document as its reader sees it: no text on another, on a rule, on
// the bars or a logo, outside its frame or the printable area, whatever the
// amounts and however many lives.
class TestLayout : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs private slots in declaration order, so the checker's own test runs before any
    // document test relies on an empty fault list.
    void checkSeesEachFault();
    void statement_data();
    void statement();
    void statementOfTenThousandLives();
    void slips_data();
    void slips();
    void lists_data();
    void lists();
    void declarations_data();
    void declarations();
};

namespace {

// Eight integer digits and two decimals, the widest amount any field gets here; kCapitalMaximo has
// the same width without cents and is used for the coverage capitals.
constexpr double kMaximo = 99999999.99;
constexpr qint64 kCapitalMaximo = 99999999;

// The statement's frame and the band above it.
const test::LayoutAreas kAreasFatura{{QRect(0, 0, 11180, 770), QRect(390, 770, 10395, 14930)}};

// Fixed company lines passed to IMPRIME_FATURA; every statement test prints the same ones.
LinhasEmpresa empresa() {
    LinhasEmpresa l;
    l.seguradoraEndereco = QStringLiteral("Av. Norte, 1000, Recife - PE");
    l.seguradoraCnpj = QStringLiteral("11.111.111/0001-11");
    l.fabricanteEndereco = QStringLiteral("Rua Sul, 2000, Santos - SP");
    l.fabricanteTelefone = QStringLiteral("(13) 3333-3333");
    l.fabricanteCnpj = QStringLiteral("22.222.222/0001-22");
    return l;
}

// Every amount of the invoice at its largest, every text at its widest.
QVariantMap faturaMaxima() {
    QVariantMap m;
    // Every money field of the invoice gets kMaximo, so each amount column has to hold its widest
    // text at once.
    for (const char* c : {"FAT_VL_TOTAL", "FAT_PREMIO_VG", "FAT_PREMIO_AP", "FAT_PREMIO_TOT",
                          "FAT_PG_ANTECIP", "FAT_IOF", "FAT_RET_IMPOSTO", "FAT_PRO_LABORE",
                          "FAT_ACERTO_COBR", "FAT_ACERTO_DEVOL", "FAT_VALOR", "FAT_SIAPE"})
        m[QLatin1String(c)] = kMaximo;
    // Six coverage capitals, FAT_CAP_COBERT_1 to FAT_CAP_COBERT_6, each at kCapitalMaximo.
    for (int i = 1; i <= 6; ++i)
        m[QStringLiteral("FAT_CAP_COBERT_%1").arg(i)] = kCapitalMaximo;
    // Life counts of six digits.
    for (const char* c : {"FAT_VIDAS_TOT", "FAT_VIDAS_INCL", "FAT_VIDAS_ALTER", "FAT_VIDAS_EXCL"})
        m[QLatin1String(c)] = 999999;
    m[QStringLiteral("FAT_FLAG_IOF")] = 2;
    // A nine-digit number, the widest value this field gets in these tests.
    m[QStringLiteral("FAT_NUMERO_FAC")] = 999999999;
    m[QStringLiteral("FAT_EMISSAO")] = QStringLiteral("MENSAL");
    m[QStringLiteral("FAT_AGRUP")] = QStringLiteral("UNICA");
    return m;
}

// One life with every capital and premium at its largest and a ten-character certificate;
// inserirVidas gives the same values to every life.
QVariantMap vidaMaxima() {
    QVariantMap m;
    for (int i = 1; i <= 6; ++i)
        m[QStringLiteral("VIDA_CAP_COBERT_%1").arg(i)] = kCapitalMaximo;
    for (const char* c : {"VIDA_PREMIO_AP", "VIDA_PREMIO_VG", "VIDA_PREMIO_TOTAL"})
        m[QLatin1String(c)] = kMaximo;
    m[QStringLiteral("VIDA_CERTIFIC")] = QStringLiteral("9999999999");
    m[QStringLiteral("VIDA_QM")] = 99;
    m[QStringLiteral("VIDA_TP_MOV_ULT")] = 6;
    return m;
}

// Long, plain names: the printed 25 characters of a long name.
QString nome(int i) {
    // The number is zero-padded to five digits in base 10, so nome(7) ends in "00007" and every
    // name has the same length, whatever the count.
    return QStringLiteral("MAXIMILIANO AUGUSTO DE MORAES %1").arg(i, 5, 10, QLatin1Char('0'));
}

// Lives are numbered from 1 to n, and their types cycle through tipos: with {0, 1}, life 1 gets 0,
// life 2 gets 1 and life 3 gets 0 again. tipos must not be empty, because the index is taken
// modulo its size. All the inserts share one transaction, which is committed after the last one.
void inserirVidas(Database& db, int n, const QList<int>& tipos) {
    Transaction t(db);
    for (int i = 0; i < n; ++i)
        test::insertLife(db, i + 1, tipos.at(i % tipos.size()), nome(i + 1), vidaMaxima());
    t.commit();
}

// Prints the statement of the invoice set by the test constants onto a fresh device, with no
// refaturamento flag, and returns that device so its items can be checked.
RecordingDevice imprimirFatura(Database& db) {
    RecordingDevice dev;
    Page page(dev);
    EstadoImpressao estado;
    IMPRIME_FATURA f(db, page, estado,
                     EntradaFatura{test::kCodigo, test::kFatura, test::kRefatura, false},
                     empresa());
    f.IMPR_FATURA();
    return dev;
}

// Joins the faults one per line, for the failure message of QVERIFY2.
QString listed(const QStringList& faults) {
    return faults.join(QLatin1Char('\n'));
}

}  // namespace

// Imprime_Em takes Y before X, while line and fill take two corners as X1, Y1, X2, Y2. The
// expected faults are in sorted order, and the comparison is exact, so it also needs layoutFaults
// to return them in that order.
void TestLayout::checkSeesEachFault() {
    // A hand-made page with one of each fault, and one clean text.
    RecordingDevice dev;
    Page p(dev);
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(8);
    p.Imprime_Em(1000, 1000, QStringLiteral("Vr.Fatura:"));
    // Same line as the label and 300 units to its right, where the label's text still runs.
    p.Imprime_Em(1000, 1300, QStringLiteral("12345,67"));  // on the label
    p.line(500, 2060, 3000, 2060);
    p.Imprime_Em(2000, 1000, QStringLiteral("RISCADO"));  // the rule runs through it
    p.Imprime_Em(3000, 11000, QStringLiteral("FORA"));    // past the printable width
    p.line(500, 4000, 3000, 4000);
    // The fill is drawn after the rule, so it covers it. LIMPO is printed after the fill, so it is
    // not flagged: the rule under it is hidden.
    p.fill(400, 3900, 3100, 4100, Qt::white);  // hides the rule
    p.Imprime_Em(3950, 1000, QStringLiteral("LIMPO"));
    // A black fill 50 units wide and 500 tall. The rule at Y 5300 crosses it, and BARRA, printed
    // at Y 5200, both touches it and is crossed by that rule, which gives three faults.
    p.fill(1000, 5000, 1050, 5500, Qt::black);  // a bar
    p.line(500, 5300, 3000, 5300);
    p.Imprime_Em(5200, 1000, QStringLiteral("BARRA"));
    p.Imprime_Em(6650, 1000, QStringLiteral("COBERTO"));
    // This white fill comes after COBERTO, so it covers that text and gives the "hidden" fault.
    // Draw order decides it: compare LIMPO above.
    p.fill(900, 6600, 2500, 6950, Qt::white);
    // The image spans X 6000 to 7000 and Y 6000 to 6500; LOGO is printed inside it.
    p.image(6000, 6000, 1000, 500, QImage(10, 5, QImage::Format_RGB32));
    p.Imprime_Em(6100, 6500, QStringLiteral("LOGO"));
    p.Imprime_Em(8000, 500, QStringLiteral("SOLTO"));  // outside the one frame
    p.end();
    const QStringList expected{
        QStringLiteral("bars \"BARRA\""),
        QStringLiteral("bars | 500,5300-3000,5300"),
        QStringLiteral("frame \"SOLTO\""),
        QStringLiteral("hidden \"COBERTO\""),
        QStringLiteral("logo \"LOGO\""),
        QStringLiteral("margin \"FORA\""),
        QStringLiteral("overlap \"Vr.Fatura:\" | \"12345,67\""),
        QStringLiteral("rule \"BARRA\" | 500,5300-3000,5300"),
        QStringLiteral("rule \"RISCADO\" | 500,2060-3000,2060"),
    };
    // One frame of 12000 by 7000. SOLTO at Y 8000 lies below it. FORA at X 11000 is still inside
    // the frame, so it is reported only as a margin fault.
    const test::LayoutAreas areas{{QRect(0, 0, 12000, 7000)}};
    const QStringList faults = test::layoutFaults(dev, areas);
    QVERIFY2(faults == expected, qPrintable(listed(faults)));
}

// For both the standard and the financial statement: 1, 60, 61 and 62 lives of type 0, 61 lives
// cycling through every type, 62 lives of type 1 and 60 of type 7. That is seven rows per setting
// and fourteen in all.
void TestLayout::statement_data() {
    QTest::addColumn<bool>("financeiro");
    QTest::addColumn<int>("vidas");
    QTest::addColumn<QList<int>>("tipos");
    for (bool fin : {false, true}) {
        const char* l = fin ? "financial" : "standard";
        for (int n : {1, 60, 61, 62})
            QTest::addRow("%s, %d lives of type 0", l, n) << fin << n << QList<int>{0};
        QTest::addRow("%s, 61 lives of every type", l) << fin << 61 << QList<int>{0, 1, 2, 3, 6, 7};
        QTest::addRow("%s, 62 lives, last 1", l) << fin << 62 << QList<int>{1};
        QTest::addRow("%s, 60 lives, last 7", l) << fin << 60 << QList<int>{7};
    }
}

void TestLayout::statement() {
    QFETCH(bool, financeiro);
    QFETCH(int, vidas);
    QFETCH(QList<int>, tipos);
    test::Installation inst;
    QVariantMap fat = faturaMaxima();
    QVariantMap sbg{{QStringLiteral("SBG_NOME"), QStringLiteral("METALÚRGICA AURORA INDÚSTRIA E "
                                                                "COMÉRCIO DE PEÇAS LTDA")}};
    // The financial layout is chosen by SBG_MIGR_NTV "S" together with a financial entry number on
    // the invoice.
    if (financeiro) {
        sbg[QStringLiteral("SBG_MIGR_NTV")] = QStringLiteral("S");
        fat[QStringLiteral("FAT_LANC_FINANC")] = QStringLiteral("7700112345");
    }
    test::insertInvoice(inst.db, sbg, fat);
    inserirVidas(inst.db, vidas, tipos);
    const RecordingDevice dev = imprimirFatura(inst.db);
    // The document must have been ended, or its last page would not have been checked at all.
    QVERIFY(dev.ended);
    const QStringList faults = test::unexpectedFaults(dev, kAreasFatura, {});
    QVERIFY2(faults.isEmpty(), qPrintable(listed(faults)));
}

void TestLayout::statementOfTenThousandLives() {
    test::Installation inst;
    test::insertInvoice(inst.db, {}, faturaMaxima());
    // Types cycle 0, 0, 0, 1, 2, 7, so half of the 10000 lives are of type 0.
    inserirVidas(inst.db, 10000, {0, 0, 0, 1, 2, 7});
    const RecordingDevice dev = imprimirFatura(inst.db);
    // Shows that the statement really ran over many pages, so the empty fault list covers each
    // page break.
    QVERIFY(dev.pages > 160);
    const QStringList faults = test::unexpectedFaults(dev, kAreasFatura, {});
    QVERIFY2(faults.isEmpty(), qPrintable(listed(faults)));
}

void TestLayout::slips_data() {
    QTest::addColumn<bool>("companhia");
    QTest::addColumn<QString>("banco");
    // Invoice slips for two bank codes and a life-company slip; the bank code goes into
    // FAT_COD_BANCO only for the invoice slips.
    QTest::newRow("invoice slip") << false << "001-9";
    QTest::newRow("invoice slip, bank 409-0") << false << "409-0";
    QTest::newRow("life-company slip") << true << "409-0";
}

void TestLayout::slips() {
    QFETCH(bool, companhia);
    QFETCH(QString, banco);
    test::Installation inst;
    // The life-company slip takes its texts and amounts as preformatted strings at their widest.
    // The invoice slip takes the raw amount and two instruction lines.
    if (companhia) {
        test::insertLifeCompanySlip(
            inst.db,
            {{QStringLiteral("BOL_LOCPGTO_2"), QStringLiteral("APÓS O VENCIMENTO SÓ NO BANCO")},
             {QStringLiteral("BOL_VAL_TOTAL"), QStringLiteral("99.999.999,99")},
             {QStringLiteral("BOL_VAL_DOCTO"), QStringLiteral("99.999.999,99")},
             {QStringLiteral("BOL_BAIXA_BCO"), QStringLiteral("409")}});
    } else {
        QVariantMap fat{{QStringLiteral("FAT_COD_BANCO"), banco},
                        {QStringLiteral("FAT_VALOR"), kMaximo},
                        {QStringLiteral("FAT_DESCR_2"), QStringLiteral("INSTRUÇÃO 2")},
                        {QStringLiteral("FAT_DESCR_3"), QStringLiteral("INSTRUÇÃO 3")}};
        test::insertSlipInvoice(inst.db, fat);
    }
    // ImprimirBoleto prints from the session, so the subgroup is selected before it runs.
    inst.session.SelecionarSubgrupo(test::kCodigo);
    RecordingDevice dev;
    QVERIFY(ImprimirBoleto(
        inst.session, EntradaFatura{test::kCodigo, test::kFatura, test::kRefatura, false}, dev));
    // The slip's frame: the receipt, the compensation part, and the band of
    // "Corte Aqui" below the second cut line.
    const test::LayoutAreas areas =
        companhia ? test::LayoutAreas{{QRect(0, 0, 11180, 8504), QRect(509, 8504, 10671, 300)}}
                  : test::LayoutAreas{{QRect(0, 0, 9945, 2864), QRect(390, 2864, 9555, 6090),
                                       QRect(390, 8954, 9555, 300)}};
    const QStringList faults = test::unexpectedFaults(dev, areas, {});
    QVERIFY2(faults.isEmpty(), qPrintable(listed(faults)));
}

namespace {

// Returns the same embedded RecordingDevice on each call to abrir, so the test can read what was
// printed after imprimir has returned.
struct Destino : DestinoImpressao {
    RecordingDevice device;
    PrintDevice* abrir() override { return &device; }
};

}  // namespace

// Each list option is paired with an SBG_TPVALOR from 1 to 4, so every value heading and value
// column is printed at least once.
void TestLayout::lists_data() {
    QTest::addColumn<int>("opcao");
    QTest::addColumn<int>("tpvalor");
    QTest::newRow("complete, salary") << int(OpcaoImpressao::Completa) << 1;
    QTest::newRow("errors, premium") << int(OpcaoImpressao::Erros) << 2;
    QTest::newRow("alphabetical, capital") << int(OpcaoImpressao::Alfabetica) << 3;
    QTest::newRow("by movement, premium with IOF") << int(OpcaoImpressao::Movimento) << 4;
    QTest::newRow("no option") << int(OpcaoImpressao::Nenhuma) << 1;
}

void TestLayout::lists() {
    QFETCH(int, opcao);
    QFETCH(int, tpvalor);
    test::Installation inst;
    test::insertSubgroup(inst.db, test::kSubgrupo, QStringLiteral("METALÚRGICA AURORA"),
                         {{QStringLiteral("SBG_TPVALOR"), tpvalor}});
    inst.session.SelecionarSubgrupo(test::kSubgrupo);
    const QString flags[] = {QStringLiteral("X"), QStringLiteral("N"), QStringLiteral("S")};
    // Forty movements with eleven-digit identifiers counting down from 99999999998. The second
    // field alternates between 1 and 2, the movement type cycles through 1, 2, 7 and 0, and the
    // flag through X, N and S. Names repeat every ten rows.
    for (int i = 1; i <= 40; ++i)
        test::insertMovement(inst.db, 99999999999LL - i, 1 + i % 2,
                             QList<int>{1, 2, 7, 0}.at(i % 4), flags[i % 3],
                             {{QStringLiteral("MOV_NOME"),
                               QStringLiteral("MAXIMILIANO AUGUSTO DE MORAES %1").arg(i % 10)},
                              {QStringLiteral("MOV_VALOR"), kMaximo},
                              {QStringLiteral("MOV_ESTCIVIL"), 4},
                              {QStringLiteral("MOV_PIS"), 99999999999LL},
                              {QStringLiteral("MOV_MATRICULA"), 999999999},
                              {QStringLiteral("MOV_CERTIFIC"), QStringLiteral("9999999999")},
                              {QStringLiteral("MOV_DOCTO_NUM"), QStringLiteral("9999999999999")},
                              {QStringLiteral("MOV_DOCTO_ORGAO"), QStringLiteral("SSP/SP")}});
    Destino d;
    QCOMPARE(ImpressaoMovimento(inst.session).imprimir(OpcaoImpressao(opcao), d),
             ImpressaoMovimento::Resultado::Impresso);
    // The lists are checked with no frame areas at all.
    const QStringList faults = test::unexpectedFaults(d.device, {}, {});
    QVERIFY2(faults.isEmpty(), qPrintable(listed(faults)));
}

void TestLayout::declarations_data() {
    QTest::addColumn<QString>("migrado");
    QTest::addColumn<int>("tpvalor");
    // The two rows choose the questionnaire through SBG_MIGR_NTV, paired with a salary or a
    // capital subgroup.
    QTest::newRow("maker's questionnaire, salary") << "N" << 1;
    QTest::newRow("insurer's questionnaire, capital") << "S" << 3;
}

void TestLayout::declarations() {
    QFETCH(QString, migrado);
    QFETCH(int, tpvalor);
    test::Installation inst;
    test::insertSubgroup(inst.db, test::kSubgrupo,
                         QStringLiteral("METALÚRGICA AURORA INDÚSTRIA E COMÉRCIO DE PEÇAS"),
                         {{QStringLiteral("SBG_TPVALOR"), tpvalor},
                          {QStringLiteral("SBG_MIGR_NTV"), migrado},
                          {QStringLiteral("SBG_MULTSAL"), 100},
                          {QStringLiteral("SBG_CORRETOR_NOME"), QStringLiteral("CORRETORA SOL")}});
    inst.session.SelecionarSubgrupo(test::kSubgrupo);
    // One due movement of type 1, flag "N", with its texts at their widest, is enough to print one
    // declaration.
    test::insertMovement(
        inst.db, 99999999999LL, 1, 1, QStringLiteral("N"),
        {{QStringLiteral("MOV_NOME"), QStringLiteral("MAXIMILIANO AUGUSTO DE MORAES")},
         {QStringLiteral("MOV_VALOR"), 999999.99},
         {QStringLiteral("MOV_MATRICULA"), 999999999},
         {QStringLiteral("MOV_CERTIFIC"), QStringLiteral("9999999999")},
         {QStringLiteral("MOV_DOCTO_ORGAO"), QStringLiteral("SSP/SP")}});
    Destino d;
    QCOMPARE(ImpressaoMovimento(inst.session).imprimir(OpcaoImpressao::Declaracao, d),
             ImpressaoMovimento::Resultado::Impresso);
    const QStringList faults = test::unexpectedFaults(d.device, {}, {});
    QVERIFY2(faults.isEmpty(), qPrintable(listed(faults)));
}

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
