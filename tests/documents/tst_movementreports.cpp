/*
 * Tests the movement lists and the health declarations that ImpressaoMovimento prints: the per-row
 * texts, how each OpcaoImpressao chooses and orders its rows, how the rows fill the pages, where
 * each column lands, and what each form holds. Each test builds its own test::Installation,
 * selects the subgroup through useSubgroup, inserts MOVIMENTO rows and prints to a DestinoGravado.
 * It then finds the recorded items by text, page and coordinates on that destination's
 * RecordingDevice. Other tests cover when declaration rows get their flag changed, what happens
 * when nothing is due, on cancel and on a failed end, and that the busy state and event pumping
 * are balanced.
 */
#include <QSettings>
#include <QtTest>

#include "ReportFixture.h"
#include "common/Error.h"
#include "documents/DeclarationFrames.h"
#include "documents/Fonts.h"
#include "documents/ImpressaoMovimento.h"
#include "documents/RecordingDevice.h"
#include "documents/TextosLinha.h"
#include "movement/MovimentoValores.h"

using namespace quorvel;
using namespace quorvel::documents;
using Item = RecordingDevice::Item;
using Resultado = ImpressaoMovimento::Resultado;

class TestMovementReports : public QObject {
    Q_OBJECT
private slots:
    void rowTexts_data();
    void rowTexts();
    void certificate_data();
    void certificate();
    void listPages_data();
    void listPages();
    void listRowColumnsAndMarks();
    void listOptionsChooseTheirRows();
    void noOptionPrintsEveryRowWithoutTitle();
    void declarationsMarkedOnlyAfterTheDocumentEnded_data();
    void declarationsMarkedOnlyAfterTheDocumentEnded();
    void nothingDueIsNoJob();
    void capital_data();
    void capital();
    void declarationFormByMigration();
    void declarationFramesAndValues();
    void failureEndsTheDocumentWithTheScreensSource();
    void longListLetsEventsRun();
};

namespace {

// A destination the test answers: the recording device, or a cancel.
struct DestinoGravado : DestinoImpressao {
    // Counts the calls to abrir, so a test can prove that no device was asked for when nothing was
    // due.
    RecordingDevice device;
    bool cancelar = false;
    int aberturas = 0;
    PrintDevice* abrir() override {
        ++aberturas;
        // A null device is how a cancel is simulated; imprimir then reports Resultado::Cancelado
        // and prints nothing.
        return cancelar ? nullptr : &device;
    }
};

// QCOMPARE inside this helper returns only from the helper, so the calling test still goes on
// after a failed selection, and its own checks fail instead.
void useSubgroup(test::Installation& inst, const QVariantMap& fields = {}) {
    test::insertSubgroup(inst.db, test::kSubgrupo, QStringLiteral("METALÚRGICA AURORA"), fields);
    QCOMPARE(inst.session.SelecionarSubgrupo(test::kSubgrupo), Sessao::Selecao::Selecionado);
}

}  // namespace

// Each row names one field of TextosLinha in "which". Any value other than the four named fields
// compares tipo and sexo joined by a space. Movement types 5 and 9 and marital state 9 print as
// empty text, and marital states 4 and 5 change their text with migrado.
void TestMovementReports::rowTexts_data() {
    QTest::addColumn<QVariantMap>("fields");
    QTest::addColumn<bool>("migrado");
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("expected");
    const auto m = [](int v) { return QVariantMap{{QStringLiteral("MOV_TPMOV"), v}}; };
    QTest::newRow("mov 0") << m(0) << false << "movimento"
                           << "S/Alt";
    QTest::newRow("mov 1") << m(1) << false << "movimento"
                           << "Inc";
    QTest::newRow("mov 2") << m(2) << false << "movimento"
                           << "Alt";
    QTest::newRow("mov 7") << m(7) << false << "movimento"
                           << "Exc";
    QTest::newRow("mov 5") << m(5) << false << "movimento"
                           << "";
    const auto ec = [](int v) { return QVariantMap{{QStringLiteral("MOV_ESTCIVIL"), v}}; };
    QTest::newRow("ec 4 native") << ec(4) << false << "estadoCivil"
                                 << "Desquitado";
    QTest::newRow("ec 4 migrated") << ec(4) << true << "estadoCivil"
                                   << "Desq/Div";
    QTest::newRow("ec 5 native") << ec(5) << false << "estadoCivil"
                                 << "Divorciado";
    QTest::newRow("ec 5 migrated") << ec(5) << true << "estadoCivil"
                                   << "Outros";
    QTest::newRow("ec 9 native") << ec(9) << false << "estadoCivil"
                                 << "";
    QTest::newRow("ec 9 migrated") << ec(9) << true << "estadoCivil"
                                   << "";
    QTest::newRow("ec 3") << ec(3) << false << "estadoCivil"
                          << "Viúvo";
    const auto cpf = [](qint64 v) { return QVariantMap{{QStringLiteral("MOV_CPF"), v}}; };
    QTest::newRow("cpf 0") << cpf(0) << false << "cpf"
                           << "0";
    // A CPF is padded to eleven digits and grouped 3.3.3-2: 1234567890 becomes 01234567890, that
    // is 012.345.678-90. Zero is the one value printed bare, as "0".
    QTest::newRow("cpf 10 digits") << cpf(1234567890) << false << "cpf"
                                   << "012.345.678-90";
    QTest::newRow("cpf 11 digits") << cpf(12345678909) << false << "cpf"
                                   << "123.456.789-09";
    QTest::newRow("cpf 1 digit") << cpf(7) << false << "cpf"
                                 << "000.000.000-07";
    QTest::newRow("cpf 3 digits") << cpf(123) << false << "cpf"
                                  << "000.000.001-23";
    QTest::newRow("spouse, female")
        << QVariantMap{{QStringLiteral("MOV_TIPO"), 2}, {QStringLiteral("MOV_SEXO"), 2}} << false
        << "tipoSexo"
        << "Conj Fem";
    // With no fields set, the fixture's defaults print as titular and male.
    QTest::newRow("titular, male") << QVariantMap{} << false << "tipoSexo"
                                   << "Tit Masc";
    // The 18 blanks are the 13 of the number, a separator, the empty organ, a separator, the 2 of
    // the UF and a final separator; the emission date follows as stored.
    QTest::newRow("document with blanks")
        << QVariantMap{{QStringLiteral("MOV_DOCTO_NUM"), QStringLiteral("             ")},
                       {QStringLiteral("MOV_DOCTO_ORGAO"), QString()},
                       {QStringLiteral("MOV_DOCTO_UF"), QStringLiteral("  ")},
                       {QStringLiteral("MOV_DOCTO_EMISS"), QStringLiteral("00/00/0000")}}
        << false << "documento" << QString(18, u' ') + QStringLiteral("00/00/0000");
    QTest::newRow("document") << QVariantMap{} << false << "documento"
                              << "000001234567X SSP SP 01/02/2000";
}

// The row is read back with SELECT *, so MovimentoValores::fromRow sees the values as the database
// stored them, not as the test wrote them.
void TestMovementReports::rowTexts() {
    QFETCH(QVariantMap, fields);
    QFETCH(bool, migrado);
    QFETCH(QString, which);
    QFETCH(QString, expected);
    test::Installation inst;
    test::insertMovement(inst.db, 1, 1, 1, QStringLiteral("S"), fields);
    ResultSet r = inst.db.query(QStringLiteral("SELECT * FROM MOVIMENTO"));
    QVERIFY(r.next());
    const TextosLinha t = TextosLinha::de(MovimentoValores::fromRow(r), migrado);
    const QString got = which == QLatin1String("movimento")     ? t.movimento
                        : which == QLatin1String("estadoCivil") ? t.estadoCivil
                        : which == QLatin1String("cpf")         ? t.cpf
                        : which == QLatin1String("documento")   ? t.documento
                                                                : t.tipo + u' ' + t.sexo;
    QCOMPARE(got, expected);
}

// A ten- or eleven-character certificate prints as its first nine characters, a point and the
// tenth; the eleventh is dropped. Blanks around it are trimmed first, so " 1234567890 " prints
// like "1234567890". "0" prints as empty text, and other lengths print as stored.
void TestMovementReports::certificate_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << "0"
                          << "";
    QTest::newRow("ten characters") << "1234567890"
                                    << "123456789.0";
    QTest::newRow("eleven characters") << "12345678901"
                                       << "123456789.0";
    QTest::newRow("six characters: as stored") << "123456"
                                               << "123456";
    QTest::newRow("padded") << " 1234567890 "
                            << "123456789.0";
    QTest::newRow("one character") << "5"
                                   << "5";
}

void TestMovementReports::certificate() {
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    QCOMPARE(textoCertificado(stored), expected);
}

// Thirty-four rows fit on a page: 35 rows give pages of 34 and 1, and 69 give 34, 34 and 1.
void TestMovementReports::listPages_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("perPage");
    QTest::newRow("1") << 1 << QList<int>{1};
    QTest::newRow("34") << 34 << QList<int>{34};
    QTest::newRow("35") << 35 << QList<int>{34, 1};
    QTest::newRow("69") << 69 << QList<int>{34, 34, 1};
}

void TestMovementReports::listPages() {
    QFETCH(int, rows);
    QFETCH(QList<int>, perPage);
    test::Installation inst;
    useSubgroup(inst);
    for (int i = 1; i <= rows; ++i)
        test::insertMovement(inst.db, i, 1, 1, QStringLiteral("S"));
    ImpressaoMovimento run(inst.session);
    DestinoGravado d;
    QCOMPARE(run.imprimir(OpcaoImpressao::Completa, d), Resultado::Impresso);
    const RecordingDevice& dev = d.device;
    QCOMPARE(dev.orientation, Orientation::Landscape);
    // Both the device's page count and the printer's own count must match.
    QCOMPARE(dev.pages, perPage.size());
    QCOMPARE(run.paginas(), perPage.size());
    QVERIFY(dev.ended);
    for (int p = 1; p <= perPage.size(); ++p) {
        const QString date =
            QString(15, u' ') + QStringLiteral("Data: 12/12/2026   Página: ") + QString::number(p);
        const Item* header = dev.find(date, p);
        QVERIFY2(header, qPrintable(date));
        QCOMPARE(header->y, 720);
        // Right-aligned to the printable width.
        const int width = textWidth(resolveFont(header->font), date);
        // The right edge of the heading may differ from the printable width by one unit at most,
        // to allow for rounding in textWidth.
        QVERIFY(qAbs(header->x + width - dev.printableSize().width()) <= 1);
        QCOMPARE(dev.find(QStringLiteral("Relação dos Movimentos do Subgrupo:  12345678901"), p)->x,
                 4000);
        // The rows of the page: the identification column from Y 1680 in
        // steps of 240.
        QList<int> ys;
        for (const Item& t : dev.texts(p)) {
            if (t.x == 240 && t.y >= 1680)
                ys << t.y;
        }
        // Rows are found by their identification column at X 240. With 34 rows the last one lands
        // at 1680 + 240 × 33 = 9600, which is the bound checked below.
        QCOMPARE(ys.size(), perPage.at(p - 1));
        QCOMPARE(ys.first(), 1680);
        QCOMPARE(ys.last(), 1680 + 240 * (perPage.at(p - 1) - 1));
        QVERIFY(ys.last() <= 9600);
    }
    // The column headings are printed again on every page.
    QCOMPARE(dev.count(QStringLiteral("Identif")), perPage.size());
}

// Three rows with flags X, N and S and types 1, 2 and 7, in a migrated salary subgroup. ANA's row
// sets every column to a known value; texts not set here come from the fixture's defaults.
void TestMovementReports::listRowColumnsAndMarks() {
    test::Installation inst;
    useSubgroup(inst, {{QStringLiteral("SBG_TPVALOR"), 1}, {QStringLiteral("SBG_MIGR_NTV"), "S"}});
    test::insertMovement(inst.db, 11, 1, 1, QStringLiteral("X"),
                         {{QStringLiteral("MOV_NOME"), QStringLiteral("  ANA  ")},
                          {QStringLiteral("MOV_VALOR"), 1234.5},
                          {QStringLiteral("MOV_ESTCIVIL"), 4},
                          {QStringLiteral("MOV_PIS"), 12345678901LL},
                          {QStringLiteral("MOV_CERTIFIC"), QStringLiteral("1234567890")}});
    test::insertMovement(inst.db, 12, 1, 2, QStringLiteral("N"),
                         {{QStringLiteral("MOV_NOME"), QStringLiteral("BIA")}});
    test::insertMovement(inst.db, 13, 1, 7, QStringLiteral("S"),
                         {{QStringLiteral("MOV_NOME"), QStringLiteral("CAIO")}});
    ImpressaoMovimento run(inst.session);
    DestinoGravado d;
    QCOMPARE(run.imprimir(OpcaoImpressao::Completa, d), Resultado::Impresso);
    const RecordingDevice& dev = d.device;
    // Headings: size 8 bold; the value's by SBG_TPVALOR, right-aligned to 16000.
    const Item* salario = dev.find(QStringLiteral("Salário"));
    QVERIFY(salario);
    QCOMPARE(salario->y, 1440);
    QVERIFY(salario->font.bold);
    QCOMPARE(salario->font.points, 8.0);
    // At 16000 the mark "**" at 16050 would pass the printable width: the
    // value column and the mark move left as far as that needs.
    const int fim = salario->x + textWidth(resolveFont(salario->font), QStringLiteral("Salário"));
    const Item* marca = dev.find(QStringLiteral("**"));
    QVERIFY(marca);
    QCOMPARE(marca->x + textWidth(resolveFont(marca->font), QStringLiteral("**")),
             dev.printableSize().width());
    // The value column's right edge, which is the end of its heading, sits 12 units to the left of
    // the mark.
    QCOMPARE(fim, marca->x - 12);
    const struct {
        int x;
        const char* text;
    } expected[] = {{240, "11"},
                    {1680, "Tit"},
                    {2040, "ANA"},
                    {4680, "10/05/1980"},
                    {5640, "Masc"},
                    {6120, "Desq/Div"},
                    {7000, "Inc"},
                    {7500, "000001234567X SSP SP 01/02/2000"},
                    {10500, "123.456.789-09"},
                    {11800, "12345678901"},
                    {13200, "77"},
                    {14000, "1234567890"},
                    {marca->x, "**"}};
    // Every column of the first row is on Y 1680, in 7-point Courier New, not bold; the headings
    // above are 8-point bold.
    for (const auto& e : expected) {
        const Item* t = dev.find(QString::fromUtf8(e.text));
        QVERIFY2(t, e.text);
        QCOMPARE(t->x, e.x);
        QCOMPARE(t->y, 1680);
        QCOMPARE(t->font.face, QStringLiteral("Courier New"));
        QCOMPARE(t->font.points, 7.0);
        QVERIFY(!t->font.bold);
    }
    // 1234.5 is printed with a dot between thousands and a comma before two decimals,
    // right-aligned to the heading's end.
    const Item* valor = dev.find(QStringLiteral("1.234,50"));
    QVERIFY(valor);
    QCOMPARE(valor->x + textWidth(resolveFont(valor->font), QStringLiteral("1.234,50")), fim);
    // The single mark "*" is BIA's, on the second row, 240 below the first. It is found only
    // because dev.find matches whole texts, so "**" does not count.
    QCOMPARE(dev.find(QStringLiteral("*"))->y, 1920);  // BIA, due
    int marks = 0;
    // Items are counted by the marks' X: only the rows flagged X and N have one, so the row
    // flagged S has none.
    for (const Item& t : dev.texts())
        marks += t.x == marca->x ? 1 : 0;
    QCOMPARE(marks, 2);  // CAIO has none
}

// Complete leaves out the type 0 row and sorts by name, with accented capitals after plain
// letters. Alphabetical includes every row and sorts accented letters as plain ones. By-movement
// sorts by type and then by name. Errors keeps only flag X. The declaration option reads nothing
// here, because the only row flagged N is of type 7.
void TestMovementReports::listOptionsChooseTheirRows() {
    test::Installation inst;
    useSubgroup(inst);
    const struct {
        qint64 ident;
        int tpmov;
        const char* flag;
        const char* name;
    } rows[] = {{1, 0, "S", "ÉDER"},
                {2, 1, "X", "bruno"},
                {3, 7, "N", "Álvaro"},
                {4, 2, "S", "Carla"},
                {5, 1, "S", "ana"}};
    for (const auto& r : rows)
        test::insertMovement(inst.db, r.ident, 1, r.tpmov, QString::fromUtf8(r.flag),
                             {{QStringLiteral("MOV_NOME"), QString::fromUtf8(r.name)}});
    const auto names = [&](OpcaoImpressao o) {
        QStringList n;
        for (const MovimentoValores& v : ImpressaoMovimento(inst.session).ler(o))
            n << v.MOV_NOME;
        return n.join(u',');
    };
    QCOMPARE(names(OpcaoImpressao::Completa), QStringLiteral("ana,bruno,Carla,Álvaro"));
    QCOMPARE(names(OpcaoImpressao::Erros), QStringLiteral("bruno"));
    QCOMPARE(names(OpcaoImpressao::Alfabetica), QStringLiteral("Álvaro,ana,bruno,Carla,ÉDER"));
    QCOMPARE(names(OpcaoImpressao::Movimento), QStringLiteral("ÉDER,ana,bruno,Carla,Álvaro"));
    QCOMPARE(names(OpcaoImpressao::Declaracao), QString());
    // The alphabetical and by-movement lists reuse the complete list's title; only errors has a
    // title of its own.
    QCOMPARE(ImpressaoMovimento::titulo(OpcaoImpressao::Erros, test::kSubgrupo),
             QStringLiteral("Relação dos Erros do Subgrupo:  12345678901"));
    QCOMPARE(ImpressaoMovimento::titulo(OpcaoImpressao::Alfabetica, test::kSubgrupo),
             QStringLiteral("Relação Completa do Subgrupo:  12345678901"));
    QCOMPARE(ImpressaoMovimento::titulo(OpcaoImpressao::Movimento, test::kSubgrupo),
             QStringLiteral("Relação Completa do Subgrupo:  12345678901"));
    // Another subgroup's rows never show.
    test::insertSubgroup(inst.db, QStringLiteral("22222222222"), QStringLiteral("OUTRO"));
    QVariantMap outro{{QStringLiteral("MOV_CODSBG"), QStringLiteral("22222222222")}};
    // An X-flagged row of a second subgroup: if ler did not filter by the selected subgroup, it
    // would join the errors list.
    test::insertMovement(inst.db, 9, 1, 1, QStringLiteral("X"), outro);
    QCOMPARE(names(OpcaoImpressao::Erros), QStringLiteral("bruno"));
}

void TestMovementReports::noOptionPrintsEveryRowWithoutTitle() {
    test::Installation inst;
    useSubgroup(inst);
    test::insertMovement(inst.db, 1, 1, 0, QStringLiteral("S"));
    test::insertMovement(inst.db, 2, 1, 1, QStringLiteral("S"));
    ImpressaoMovimento run(inst.session);
    DestinoGravado d;
    QCOMPARE(run.imprimir(OpcaoImpressao::Nenhuma, d), Resultado::Impresso);
    QVERIFY(d.device.find(QStringLiteral("S/Alt")));
    QVERIFY(d.device.find(QStringLiteral("Inc")));
    for (const Item& t : d.device.texts())
        QVERIFY(!(t.x == 4000 && t.y == 720) || t.text.isEmpty());
}

void TestMovementReports::declarationsMarkedOnlyAfterTheDocumentEnded_data() {
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QStringList>("flags");
    const QStringList unchanged{"N", "N", "N", "N"};
    // On success, the two due rows among the four become "S"; on a cancel or a failed end all four
    // stay "N". The flags change only after the document has ended without error.
    QTest::newRow("success") << "ok" << QStringList{"S", "N", "S", "N"};
    QTest::newRow("cancel") << "cancel" << unchanged;
    QTest::newRow("failure at the end") << "fail" << unchanged;
}

void TestMovementReports::declarationsMarkedOnlyAfterTheDocumentEnded() {
    QFETCH(QString, ending);
    QFETCH(QStringList, flags);
    test::Installation inst;
    useSubgroup(inst);
    test::insertDeclarationRows(inst.db);
    ImpressaoMovimento run(inst.session);
    DestinoGravado d;
    d.cancelar = ending == QLatin1String("cancel");
    d.device.failEnd = ending == QLatin1String("fail");
    if (ending == QLatin1String("fail")) {
        // failEnd makes the end of the document throw an Error after both pages were printed, and
        // the flags must still be unchanged.
        QVERIFY_THROWS_EXCEPTION(Error, run.imprimir(OpcaoImpressao::Declaracao, d));
        QVERIFY(d.device.pages == 2);
    } else if (ending == QLatin1String("cancel")) {
        QCOMPARE(run.imprimir(OpcaoImpressao::Declaracao, d), Resultado::Cancelado);
        QVERIFY(d.device.items.isEmpty());
    } else {
        QCOMPARE(run.imprimir(OpcaoImpressao::Declaracao, d), Resultado::Impresso);
        // Two pages, portrait, none blank after the last.
        QCOMPARE(d.device.orientation, Orientation::Portrait);
        QCOMPARE(d.device.pages, 2);
        QCOMPARE(d.device.count(QStringLiteral("DECLARAÇÃO DE SAÚDE E ATIVIDADE")), 2);
        QCOMPARE(d.device.find(QStringLiteral("Inc"))->page, 1);
        QCOMPARE(d.device.find(QStringLiteral("Alt"))->page, 2);
        // marcadas counts the rows whose flag was set by this run.
        QCOMPARE(run.marcadas(), 2);
    }
    // The destination is opened once, whatever the ending.
    QCOMPARE(d.aberturas, 1);
    QCOMPARE(test::flagsOfDeclarationRows(inst.db), flags);
    // A second run prints only what became due since.
    if (ending == QLatin1String("ok")) {
        DestinoGravado again;
        // The rows just marked are no longer due, so nothing is printed and no device is opened.
        QCOMPARE(ImpressaoMovimento(inst.session).imprimir(OpcaoImpressao::Declaracao, again),
                 Resultado::NadaAImprimir);
        QCOMPARE(again.aberturas, 0);
    }
}

void TestMovementReports::nothingDueIsNoJob() {
    test::Installation inst;
    useSubgroup(inst);
    // Due flags only on an unchanged row and an exclusion.
    test::insertMovement(inst.db, 1, 1, 0, QStringLiteral("N"));
    test::insertMovement(inst.db, 2, 1, 7, QStringLiteral("N"));
    test::insertMovement(inst.db, 3, 1, 1, QStringLiteral("S"));
    ImpressaoMovimento run(inst.session);
    DestinoGravado d;
    QCOMPARE(run.imprimir(OpcaoImpressao::Declaracao, d), Resultado::NadaAImprimir);
    QCOMPARE(d.aberturas, 0);
    // The nothing-to-print case shows exactly one warning, and the busy state it entered is left
    // again (depth 0).
    QCOMPARE(inst.ui.shown.size(), size_t(1));
    QCOMPARE(inst.ui.shown.front().text, QStringLiteral("Não há itens a imprimir"));
    QCOMPARE(inst.ui.shown.front().icon, Icon::Warning);
    QCOMPARE(inst.ui.shown.front().title,
             QStringLiteral("TREVALINOS - Movimentação Eletrônica de Segurados"));
    QCOMPARE(inst.ui.busyDepth, 0);
    // A list of a subgroup without rows says the same.
    inst.db.exec(QStringLiteral("DELETE FROM MOVIMENTO"));
    // The destination is reused here: with no rows, the alphabetical list also ends as
    // NadaAImprimir.
    QCOMPARE(run.imprimir(OpcaoImpressao::Alfabetica, d), Resultado::NadaAImprimir);
}

void TestMovementReports::capital_data() {
    QTest::addColumn<QVariantMap>("subgroup");
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("nascimento");
    QTest::addColumn<QString>("expected");
    // For salary subgroups the capital is salary × SBG_MULTSAL, raised to SBG_CAPMIN and capped by
    // the maximum of the holder's age tier. 1000 × 24 = 24000 is raised to 30000. 5000 × 24 =
    // 120000 is within the first tier's 200000. An older holder falls in the second tier, capped
    // at 60000.
    const QVariantMap salario{
        {QStringLiteral("SBG_TPVALOR"), 1},       {QStringLiteral("SBG_MULTSAL"), 24},
        {QStringLiteral("SBG_CAPMIN"), 30000},    {QStringLiteral("SBG_IDADE_MAX_1"), 50},
        {QStringLiteral("SBG_CAPMAX_1"), 200000}, {QStringLiteral("SBG_IDADE_MAX_2"), 70},
        {QStringLiteral("SBG_CAPMAX_2"), 60000}};
    QTest::newRow("salary below the minimum") << salario << 1000.0 << "1980-05-10"
                                              << "30.000";
    QTest::newRow("salary within its tier") << salario << 5000.0 << "1980-05-10"
                                            << "120.000";
    // 56 years old on 12/12/2026: the second tier caps it.
    QTest::newRow("salary limited by the age tier") << salario << 5000.0 << "1970-01-01"
                                                    << "60.000";
    // A capital subgroup prints the stored value; premium subgroups print no capital.
    QTest::newRow("capital subgroup")
        << QVariantMap{{QStringLiteral("SBG_TPVALOR"), 3}} << 45000.0 << "1980-05-10"
        << "45.000";
    QTest::newRow("premium") << QVariantMap{{QStringLiteral("SBG_TPVALOR"), 2}} << 45.5
                             << "1980-05-10"
                             << "";
    QTest::newRow("premium with IOF")
        << QVariantMap{{QStringLiteral("SBG_TPVALOR"), 4}} << 45.5 << "1980-05-10"
        << "";
}

void TestMovementReports::capital() {
    QFETCH(QVariantMap, subgroup);
    QFETCH(double, valor);
    QFETCH(QString, nascimento);
    QFETCH(QString, expected);
    test::Installation inst;
    useSubgroup(inst, subgroup);
    test::insertMovement(
        inst.db, 1, 1, 1, QStringLiteral("N"),
        {{QStringLiteral("MOV_VALOR"), valor}, {QStringLiteral("MOV_DTNASC"), nascimento}});
    ImpressaoMovimento run(inst.session);
    DestinoGravado d;
    QCOMPARE(run.imprimir(OpcaoImpressao::Declaracao, d), Resultado::Impresso);
    QString got;
    // The capital is the text at X 7000, Y 3400. If none is printed, got stays empty, which is
    // what the premium rows expect.
    for (const Item& t : d.device.texts()) {
        if (t.x == 7000 && t.y == 3400)
            got = t.text;
    }
    QCOMPARE(got, expected);
}

void TestMovementReports::declarationFormByMigration() {
    for (const bool migrado : {false, true}) {
        test::Installation inst;
        useSubgroup(inst, {{QStringLiteral("SBG_MIGR_NTV"), migrado ? "S" : "N"}});
        // The SUSEP process number is written to the installation's settings before printing,
        // where the migrated header reads it.
        QSettings(inst.paths().settings(), QSettings::IniFormat)
            .setValue(QStringLiteral("company/susepProcessVG"),
                      QStringLiteral("15414.000001/2001-01"));
        test::insertMovement(inst.db, 1, 1, 1, QStringLiteral("N"));
        test::insertMovement(inst.db, 2, 1, 2, QStringLiteral("N"));
        ImpressaoMovimento run(inst.session);
        DestinoGravado d;
        QCOMPARE(run.imprimir(OpcaoImpressao::Declaracao, d), Resultado::Impresso);
        const RecordingDevice& dev = d.device;
        // Two due rows give one declaration page each.
        QCOMPARE(dev.pages, 2);
        int logos = 0;
        for (const Item& i : dev.items)
            logos += i.kind == Item::Image && i.page == 1 ? 1 : 0;
        // On the first page, the migrated form carries one image and the native form two.
        QCOMPARE(logos, migrado ? 1 : 2);
        // No question line overprints another: each starts at least a line
        // of its 7-point face below the one above.
        QList<int> ys;
        for (const Item& t : dev.texts(1)) {
            if (t.x == 1000)
                ys << t.y;
        }
        std::sort(ys.begin(), ys.end());
        // Question lines start at X 1000; 140 units is one line of their 7-point face.
        QVERIFY(ys.size() >= (migrado ? 12 : 20));
        for (qsizetype i = 1; i < ys.size(); ++i)
            QVERIFY2(ys.at(i) - ys.at(i - 1) >= 140, qPrintable(QString::number(ys.at(i))));
        if (migrado) {
            // The insurer's header, in one face on every page.
            for (int p = 1; p <= 2; ++p) {
                const Item* vg =
                    dev.find(QStringLiteral("Processo SUSEP VG 15414.000001/2001-01"), p);
                QVERIFY(vg);
                QCOMPARE(vg->y, 800);
                QCOMPARE(vg->font.face, QStringLiteral("Arial"));
                QCOMPARE(vg->font.points, 7.0);
                const Item* cnpj = dev.find(QStringLiteral("CNPJ 00.000.000/0000-00"), p);
                QVERIFY(cnpj);
                QCOMPARE(cnpj->font.face, vg->font.face);
                QVERIFY(dev.find(QStringLiteral("Processo SUSEP AP 00000.000000/0000-00"), p));
            }
            QVERIFY(dev.find(QStringLiteral("DECLARAÇÃO DE ATIVIDADE")));
            QCOMPARE(dev.find(QStringLiteral("DECLARAÇÃO DE SAÚDE"))->font.face,
                     QStringLiteral("Times New Roman"));
            // The migrated questionnaire ends with item 8 at Y 8800, and has no item 14 and no
            // item description header.
            QCOMPARE(dev.find(QStringLiteral("8"))->y, 8800);
            QVERIFY(!dev.find(QStringLiteral("14")));
            QVERIFY(!dev.find(QStringLiteral("DESCRIÇÃO DOS ITENS")));
        } else {
            QVERIFY(!dev.find(QStringLiteral("Nortavia Seguros de Vida e Previdência")));
            QCOMPARE(dev.find(QStringLiteral("DESCRIÇÃO DOS ITENS"))->x, 3500);
            const Item* quatorze = dev.find(QStringLiteral("14"));
            QVERIFY(quatorze);
            QCOMPARE(quatorze->y, 10900);
            QCOMPARE(quatorze->x, 500);
            QCOMPARE(dev.find(QStringLiteral("ou outros. Caso afirmativo, esclareça ou anexe "
                                             "cópia dos exames."))
                         ->y,
                     11050);
            QVERIFY(!dev.find(QStringLiteral("DECLARAÇÃO DE ATIVIDADE")));
        }
    }
}

void TestMovementReports::declarationFramesAndValues() {
    test::Installation inst;
    useSubgroup(inst, {{QStringLiteral("SBG_UP_COD"), 4321},
                       {QStringLiteral("SBG_CORRETOR_COD"), 99},
                       {QStringLiteral("SBG_CORRETOR_NOME"), QStringLiteral("CORRETORA SOL")}});
    // The certificate prints through textoCertificado, CPF 5 is padded to eleven digits, and the
    // organ "SSP  " is trimmed to "SSP" in the document text.
    test::insertMovement(inst.db, 1, 2, 1, QStringLiteral("N"),
                         {{QStringLiteral("MOV_CERTIFIC"), QStringLiteral("1234567890")},
                          {QStringLiteral("MOV_CPF"), 5},
                          {QStringLiteral("MOV_SEXO"), 2},
                          {QStringLiteral("MOV_DOCTO_ORGAO"), QStringLiteral("SSP  ")}});
    ImpressaoMovimento run(inst.session);
    DestinoGravado d;
    QCOMPARE(run.imprimir(OpcaoImpressao::Declaracao, d), Resultado::Impresso);
    const RecordingDevice& dev = d.device;
    const struct {
        int x, y;
        const char* text;
    } values[] = {{100, 2050, "Inc"},
                  {2000, 2050, "4321"},
                  {3300, 2050, "12345678901"},
                  {5000, 2050, "METALÚRGICA AURORA"},
                  {100, 2850, "VIDA 1"},
                  {5000, 2850, "000001234567X SSP SP 01/02/2000"},
                  {8750, 2850, "77"},
                  {9850, 2850, "01/11/2026"},
                  {250, 3400, "10/05/1980"},
                  {2000, 3400, "000.000.000-05"},
                  {4250, 3400, "Fem"},
                  {5000, 3400, "Casado"},
                  {8750, 3400, "123456789.0"},
                  {500, 15400, "Corretor: 99 - CORRETORA SOL"},
                  {3900, 800, "DECLARAÇÃO DE SAÚDE E ATIVIDADE"}};
    for (const auto& v : values) {
        const Item* t = dev.find(QString::fromUtf8(v.text));
        QVERIFY2(t, v.text);
        QCOMPARE(QPoint(t->x, t->y), QPoint(v.x, v.y));
    }
    // The band is filled light yellow and the table has its fourteen rows.
    bool band = false;
    int questionRules = 0;
    bool doubleRule = false;
    for (const Item& i : dev.items) {
        // QRect::bottom() is top + height − 1, so a band filled down to kFaixaBase reports
        // kFaixaBase − 1.
        if (i.kind == Item::Fill && i.area.top() == moldura::kFaixaTopo &&
            i.area.bottom() == moldura::kFaixaBase - 1)
            band = true;
        // Horizontal rules from X 225 to 11110, in either direction, are the question table's
        // rules.
        if (i.kind == Item::Line && i.y == i.to.y() && std::min(i.x, i.to.x()) == 225 &&
            std::max(i.x, i.to.x()) == 11110)
            ++questionRules;
        if (i.kind == Item::Line && i.y == 3681 && i.style == LineStyle::Double)
            doubleRule = true;
    }
    QVERIFY(band);
    QVERIFY(doubleRule);
    QCOMPARE(questionRules, 14 + 2);  // the item rows and the box's top and bottom
    // The frames lie within the printable page.
    for (const Item& i : dev.items) {
        if (i.kind == Item::Line) {
            QVERIFY(std::max(i.x, i.to.x()) <= dev.printableSize().width());
            QVERIFY(std::max(i.y, i.to.y()) <= dev.printableSize().height());
        }
    }
}

void TestMovementReports::failureEndsTheDocumentWithTheScreensSource() {
    test::Installation inst;
    useSubgroup(inst);
    test::insertMovement(inst.db, 1, 1, 1, QStringLiteral("S"));
    ImpressaoMovimento run(inst.session);
    DestinoGravado d;
    d.device.failEnd = true;
    try {
        // The failed end must surface as an Error naming the screen as its source, with kUserError
        // as its number.
        run.imprimir(OpcaoImpressao::Alfabetica, d);
        QFAIL("no error");
    } catch (const Error& e) {
        QCOMPARE(e.source(), QStringLiteral("Form Imprimir - Iniciar Impressão"));
        QCOMPARE(e.number(), kUserError);
    }
    // The busy state is left even though imprimir ended with an exception.
    QCOMPARE(inst.ui.busyDepth, 0);
}

void TestMovementReports::longListLetsEventsRun() {
    test::Installation inst;
    useSubgroup(inst);
    {
        // One transaction for the thousand inserts.
        Transaction t(inst.db);
        for (int i = 1; i <= 1000; ++i)
            test::insertMovement(inst.db, i, 1, 1, QStringLiteral("S"));
        t.commit();
    }
    ImpressaoMovimento run(inst.session);
    DestinoGravado d;
    QCOMPARE(run.imprimir(OpcaoImpressao::Alfabetica, d), Resultado::Impresso);
    // 1000 = 29 × 34 + 14.
    QCOMPARE(d.device.pages, 30);  // 29 pages of 34 and one of 14
    // Twice while reading, twice while printing; never per row.
    QCOMPARE(inst.ui.keepAliveCalls, 4);
}

QTEST_MAIN(TestMovementReports)
#include "tst_movementreports.moc"
