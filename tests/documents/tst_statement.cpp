/*
 * Checks how IMPRIME_FATURA lays an invoice statement out on a page: where lives, headings, the
 * totals line and the box fall, and when a new page starts. It also covers how values are
 * formatted and aligned, which layout a subgroup gets and how failures surface. Each test seeds a
 * test::Installation with the fixture's invoice and lives, runs IMPR_FATURA through a Page over a
 * RecordingDevice, then looks up the recorded items by text, page and position. Positions are in
 * twips: lives start at y 3500 and step by 200, 61 lives fit on a page, and the frame ends at
 * 15700. The printer's EstadoImpressao is kept so the page counter can be read afterwards.
 */
#include <QtTest>
#include <memory>

#include "StatementFixture.h"
#include "common/Error.h"
#include "documents/CompanyLines.h"
#include "documents/Fonts.h"
#include "documents/IMPRIME_FATURA.h"
#include "documents/MovementLetter.h"
#include "documents/RecordingDevice.h"
#include "documents/StatementFormats.h"

using namespace quorvel;
using namespace quorvel::documents;
using Item = RecordingDevice::Item;

class TestStatement : public QObject {
    Q_OBJECT
private slots:
    void sixtyOneLivesFillAPage();
    void headingStartsAPageAbove55Lines_data();
    void headingStartsAPageAbove55Lines();
    void boxStartsAPageAbove50Lines_data();
    void boxStartsAPageAbove50Lines();
    void onlyTypeZeroHasNoHeadings();
    void lastGroupSevenTotalsOnceBeforeTheExcluded();
    void typeAboveSevenTotalsOnce_data();
    void typeAboveSevenTotalsOnce();
    void totalsLineAfterAFullPageOpensTheNext_data();
    void totalsLineAfterAFullPageOpensTheNext();
    void summaryOfOnlyTypeZeroPrintsNoLives();
    void invoiceWithoutLivesStillHasItsPage();
    void formats_data();
    void formats();
    void rightAlignedValuesEndAtTheirColumn();
    void accentedNamesInPortugueseOrder();
    void typeSixLetterFromTheSharedTable();
    void standardLayoutNamesTypesFourToSix();
    void migratedWithoutFinancialEntryKeepsTheStandardLayout();
    void noticesAndCompanyLines();
    void deviceThatCannotFinishIsReported();
    void facesResolveToTheirTwins();
    void longListLetsEventsRun();
};

namespace {

// Result of one print. The device sits behind a pointer, so returning the Run by value moves only
// the pointer and the recorded items keep their address. ok holds the result of IMPR_FATURA.
struct Run {
    std::unique_ptr<RecordingDevice> dev = std::make_unique<RecordingDevice>();
    EstadoImpressao estado;
    bool ok = false;
};

// Fixed company lines. The maker's address, phone and CNPJ appear in the standard footer, and the
// insurer's address and CNPJ in the migrated financial one (see noticesAndCompanyLines).
LinhasEmpresa empresa() {
    LinhasEmpresa l;
    l.seguradoraEndereco = QStringLiteral("Av. Norte, 1, Recife - PE");
    l.seguradoraCnpj = QStringLiteral("11.111.111/0001-11");
    l.fabricanteEndereco = QStringLiteral("Rua Sul, 2, Santos - SP");
    l.fabricanteTelefone = QStringLiteral("(13) 3333-3333");
    l.fabricanteCnpj = QStringLiteral("22.222.222/0001-22");
    return l;
}

// Prints the fixture invoice once; resumido sets the summary flag of EntradaFatura. The Page ends
// with this call, while its items stay in the returned device.
Run imprimir(Database& db, bool resumido = false) {
    Run r;
    Page page(*r.dev);
    EntradaFatura e{test::kCodigo, test::kFatura, test::kRefatura, resumido};
    IMPRIME_FATURA f(db, page, r.estado, e, empresa());
    r.ok = f.IMPR_FATURA();
    return r;
}

// Page of the first text equal to TEXT; 0 when absent.
int pageOf(const RecordingDevice& d, const QString& text) {
    const Item* i = d.find(text);
    return i ? i->page : 0;
}

// The totals line, printed at x 500, and a label of the box at the foot of the statement, which
// sits at y 13850 on whichever page holds it.
const QString kTotais = QStringLiteral("******* TOTAIS DE COBERTURAS E PREMIOS");
const QString kIncluidosBox = QStringLiteral("Incluídos:");

}  // namespace

// With 62 lives of type 0, the 61st sits at 3500 + 60 × 200 = 15500 on page 1 and the 62nd opens
// page 2 at 3500.
void TestStatement::sixtyOneLivesFillAPage() {
    test::Installation inst;
    test::insertInvoice(inst.db);
    test::insertLives(inst.db, 1, 62, 0);
    const Run r = imprimir(inst.db);
    QVERIFY(r.ok);
    // begins counts document starts; one print begins once, however many pages follow.
    QCOMPARE(r.dev->begins, 1);
    QCOMPARE(pageOf(*r.dev, QStringLiteral("VIDA 0001")), 1);
    QCOMPARE(r.dev->find(QStringLiteral("VIDA 0001"))->y, 3500);
    QCOMPARE(pageOf(*r.dev, QStringLiteral("VIDA 0061")), 1);
    QCOMPARE(r.dev->find(QStringLiteral("VIDA 0061"))->y, 3500 + 60 * 200);
    QCOMPARE(pageOf(*r.dev, QStringLiteral("VIDA 0062")), 2);
    QCOMPARE(r.dev->find(QStringLiteral("VIDA 0062"))->y, 3500);
    QCOMPARE(pageOf(*r.dev, QStringLiteral("Página: 1")), 1);
    QCOMPARE(pageOf(*r.dev, QStringLiteral("Página: 2")), 2);
    int titles = 0;  // the title, once a page
    for (const Item& i : r.dev->texts())
        titles += i.text == QStringLiteral("FATURA") && i.x == 3500 && i.y == 300 ? 1 : 0;
    QCOMPARE(titles, 2);
    QVERIFY(!r.dev->find(QStringLiteral("Página: 3")));
    // The totals and the box fit after the 62nd life, so there is no third page.
    QCOMPARE(r.dev->pages, 2);
    // The first page's items come before any break: page 1 begins the document.
    QCOMPARE(r.dev->items.first().page, 1);
}

// Lives of type 0 fill the given number of lines, then one type 1 life brings the INCLUÍDOS
// heading.
void TestStatement::headingStartsAPageAbove55Lines_data() {
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("headingPage");
    QTest::newRow("55 used lines") << 55 << 1;
    QTest::newRow("56 used lines") << 56 << 2;
}

void TestStatement::headingStartsAPageAbove55Lines() {
    QFETCH(int, before);
    QFETCH(int, headingPage);
    test::Installation inst;
    test::insertInvoice(inst.db);
    test::insertLives(inst.db, 1, before, 0);
    test::insertLives(inst.db, 1000, 1, 1);
    const Run r = imprimir(inst.db);
    const Item* h = r.dev->find(QStringLiteral("INCLUÍDOS"));
    QVERIFY(h);
    QCOMPARE(h->page, headingPage);
    QCOMPARE(h->x, 1300);
    QCOMPARE(h->font.points, 8.0);
    QCOMPARE(h->font.face, QStringLiteral("Tahoma"));
    // On page 1 a blank line comes before the heading: with 55 lives the last one sits at 14300
    // and the heading at 14700. With 56 lives the heading moves to page 2, one line below the top
    // at 3700.
    const int expectedY = headingPage == 1 ? 3500 + before * 200 + 200 : 3500 + 200;
    QCOMPARE(h->y, expectedY);
    // The included life follows its heading by 200 twips.
    QCOMPARE(r.dev->find(QStringLiteral("VIDA 1000"))->y, expectedY + 200);
}

// The totals line stays on page 1 in both rows. Only the box moves, and then it alone makes the
// second page.
void TestStatement::boxStartsAPageAbove50Lines_data() {
    QTest::addColumn<int>("lives");
    QTest::addColumn<int>("boxPage");
    QTest::newRow("47 lives") << 47 << 1;
    QTest::newRow("48 lives") << 48 << 2;
}

void TestStatement::boxStartsAPageAbove50Lines() {
    QFETCH(int, lives);
    QFETCH(int, boxPage);
    test::Installation inst;
    test::insertInvoice(inst.db);
    test::insertLives(inst.db, 1, lives, 0);
    const Run r = imprimir(inst.db);
    // The totals line sits at 3500 + lives × 200 + 200. That gives 13100 for 47 lives and 13300
    // for 48, the count at which the box moves to page 2.
    QCOMPARE(pageOf(*r.dev, kTotais), 1);
    QCOMPARE(pageOf(*r.dev, kIncluidosBox), boxPage);
    QCOMPARE(r.dev->pages, boxPage);
    // The box keeps its y on whichever page holds it.
    QCOMPARE(r.dev->find(kIncluidosBox)->y, 13850);
    QCOMPARE(pageOf(*r.dev, QStringLiteral("Página: %1").arg(boxPage)), boxPage);
}

// Lives of type 0 print without any group heading.
void TestStatement::onlyTypeZeroHasNoHeadings() {
    test::Installation inst;
    test::insertInvoice(inst.db);
    test::insertLives(inst.db, 1, 3, 0);
    const Run r = imprimir(inst.db);
    QCOMPARE(r.dev->count(kTotais), 1);
    QCOMPARE(r.dev->count(QStringLiteral("EXCLUÍDOS")), 0);
    QCOMPARE(r.dev->count(QStringLiteral("INCLUÍDOS")), 0);
    // Three lives at 3500, 3700, 3900; the totals line 200 below the last.
    QCOMPARE(r.dev->find(QStringLiteral("VIDA 0003"))->y, 3900);
    QCOMPARE(r.dev->find(kTotais)->y, 4300);
    QCOMPARE(r.dev->find(kTotais)->x, 500);
    QCOMPARE(pageOf(*r.dev, kIncluidosBox), 1);
}

// Types 0, 1 and 7 give one totals line, placed after the type 1 life and before the type 7 group,
// which comes under EXCLUÍDOS.
void TestStatement::lastGroupSevenTotalsOnceBeforeTheExcluded() {
    test::Installation inst;
    test::insertInvoice(inst.db);
    test::insertLives(inst.db, 1, 2, 0);
    test::insertLives(inst.db, 10, 1, 1);
    test::insertLives(inst.db, 20, 2, 7);
    const Run r = imprimir(inst.db);
    QCOMPARE(r.dev->count(kTotais), 1);
    QCOMPARE(r.dev->count(QStringLiteral("EXCLUÍDOS")), 1);
    const int totals = r.dev->find(kTotais)->y;
    const int heading = r.dev->find(QStringLiteral("EXCLUÍDOS"))->y;
    const int first = r.dev->find(QStringLiteral("VIDA 0020"))->y;
    // totals, +400 the heading, +200 the first excluded life.
    QVERIFY(totals > r.dev->find(QStringLiteral("VIDA 0010"))->y);
    QCOMPARE(heading, totals + 400);
    QCOMPARE(first, heading + 200);
    QCOMPARE(r.dev->find(QStringLiteral("VIDA 0021"))->y, first + 200);
}

void TestStatement::typeAboveSevenTotalsOnce_data() {
    QTest::addColumn<QList<int>>("tipos");
    QTest::newRow("7 then 8") << QList<int>{0, 7, 8};
    QTest::newRow("8 without 7") << QList<int>{0, 8};
    QTest::newRow("9 after 7") << QList<int>{1, 7, 9};
}

// Two lives per type, numbered from 10, 20 and 30. None of these mixes of type 7 and higher types
// may print a second totals line.
void TestStatement::typeAboveSevenTotalsOnce() {
    QFETCH(QList<int>, tipos);
    test::Installation inst;
    test::insertInvoice(inst.db);
    for (int i = 0; i < tipos.size(); ++i)
        test::insertLives(inst.db, 10 * (i + 1), 2, tipos.at(i));
    const Run r = imprimir(inst.db);
    QCOMPARE(r.dev->count(kTotais), 1);
}

// The totals line goes 400 below the last life and needs 200 more inside the frame. With 59 lives
// it lands at 15500 on page 1. With 60 lives it would land at 15700 and end at 15900, past the
// frame, so it moves to page 2.
void TestStatement::totalsLineAfterAFullPageOpensTheNext_data() {
    QTest::addColumn<int>("lives");
    QTest::addColumn<int>("page");
    QTest::newRow("59: under the last life") << 59 << 1;
    QTest::newRow("60: next page") << 60 << 2;
    QTest::newRow("61: next page") << 61 << 2;
    QTest::newRow("62: under the life of page 2") << 62 << 2;
}

void TestStatement::totalsLineAfterAFullPageOpensTheNext() {
    QFETCH(int, lives);
    QFETCH(int, page);
    test::Installation inst;
    test::insertInvoice(inst.db);
    test::insertLives(inst.db, 1, lives, 0);
    const Run r = imprimir(inst.db);
    const Item* totals = r.dev->find(kTotais);
    QVERIFY(totals);
    QCOMPARE(totals->page, page);
    // Inside the frame, whose bottom is at 15700.
    QVERIFY(totals->y + 200 <= 15700);
    QVERIFY(totals->y > r.dev->texts(page).at(0).y);
}

// In the summary, 70 lives of type 0 print no life line. Everything then fits on one page, and the
// totals take the empty-list position 3700.
void TestStatement::summaryOfOnlyTypeZeroPrintsNoLives() {
    test::Installation inst;
    test::insertInvoice(inst.db);
    test::insertLives(inst.db, 1, 70, 0);
    const Run r = imprimir(inst.db, true);
    QVERIFY(r.ok);
    QCOMPARE(r.dev->count(QStringLiteral("VIDA 0001")), 0);
    QCOMPARE(r.dev->count(QStringLiteral("VIDA 0070")), 0);
    QCOMPARE(r.dev->pages, 1);
    QCOMPARE(r.dev->find(kTotais)->y, 3700);
    QCOMPARE(pageOf(*r.dev, kIncluidosBox), 1);
    // The fixture's subgroup name still prints on the page.
    QCOMPARE(pageOf(*r.dev, QStringLiteral("METALÚRGICA AURORA")), 1);
}

// With no lives the statement still begins and prints its title, page number, totals at 3500 + 200
// and box on one page. The page counter ends at 1.
void TestStatement::invoiceWithoutLivesStillHasItsPage() {
    test::Installation inst;
    test::insertInvoice(inst.db);
    const Run r = imprimir(inst.db);
    QVERIFY(r.ok);
    QCOMPARE(r.dev->pages, 1);
    QCOMPARE(r.dev->count(QStringLiteral("Página: 1")), 1);
    QVERIFY(r.dev->find(QStringLiteral("FATURA"), 1));
    QCOMPARE(r.dev->count(kTotais), 1);
    QCOMPARE(r.dev->find(kTotais)->y, 3700);
    QCOMPARE(pageOf(*r.dev, kIncluidosBox), 1);
    QCOMPARE(r.estado.contadorPagina, 1);
}

// Each row seeds optional subgroup, invoice and life columns, then names a position on page 1 and
// a text that must be among those drawn there. For example, a 14-digit CGC is left-padded to 15
// and grouped 3.3.3/4-2, and a CEP splits 5.3. Values shorter than their pattern print unchanged.
void TestStatement::formats_data() {
    QTest::addColumn<QVariantMap>("subgroup");
    QTest::addColumn<QVariantMap>("invoice");
    QTest::addColumn<QVariantMap>("life");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QString>("text");
    const QVariantMap none;
    const QVariantMap fin{{QStringLiteral("FAT_LANC_FINANC"), QStringLiteral("98765")}};
    const QVariantMap migr{{QStringLiteral("SBG_MIGR_NTV"), QStringLiteral("S")}};
    // sbg builds a one-column map; with copies a map and adds a column to it, as in the financial
    // FCA row.
    auto sbg = [](const char* c, const QVariant& v) { return QVariantMap{{QLatin1String(c), v}}; };
    auto with = [](QVariantMap m, const char* c, const QVariant& v) {
        m[QLatin1String(c)] = v;
        return m;
    };
    QTest::newRow("CGC 14 digits") << sbg("SBG_CGC", "12345678000195") << none << none << 1500
                                   << 1650 << QStringLiteral("012.345.678/0001-95");
    QTest::newRow("CGC 15 digits") << sbg("SBG_CGC", "123456789000195") << none << none << 1500
                                   << 1650 << QStringLiteral("123.456.789/0001-95");
    QTest::newRow("CGC blank") << sbg("SBG_CGC", "") << none << none << 1500 << 1650 << QString();
    QTest::newRow("CGC short") << sbg("SBG_CGC", "1234") << none << none << 1500 << 1650
                               << QStringLiteral("1234");
    QTest::newRow("CEP") << sbg("SBG_CEP", "13015904") << none << none << 7700 << 1400
                         << QStringLiteral("13015.904");
    QTest::newRow("CEP short") << sbg("SBG_CEP", "130") << none << none << 7700 << 1400
                               << QStringLiteral("130");
    QTest::newRow("U.P.") << sbg("SBG_UP_COD", 12345) << none << none << 7700 << 2150
                          << QStringLiteral("1.23.45");
    QTest::newRow("U.P. short") << sbg("SBG_UP_COD", 12) << none << none << 7700 << 2150
                                << QStringLiteral("12");
    QTest::newRow("broker") << sbg("SBG_CORRETOR_COD", 123456) << none << none << 7700 << 1900
                            << QStringLiteral("12345.6");
    QTest::newRow("broker one digit")
        << sbg("SBG_CORRETOR_COD", 7) << none << none << 7700 << 1900 << QStringLiteral("7");
    QTest::newRow("code standard")
        << none << none << none << 7700 << 900 << QStringLiteral("123456.78.90.1");
    QTest::newRow("code financial")
        << migr << fin << none << 7700 << 900 << QStringLiteral("1234567.8901");
    QTest::newRow("code in the box")
        << none << none << none << 1500 << 14450 << QStringLiteral("123456.78.90.1");
    // Certificates keep their last digit after a dot, so 123456 gives 12345.6; a single digit
    // prints alone.
    QTest::newRow("certificate standard")
        << none << none << QVariantMap{{QStringLiteral("VIDA_CERTIFIC"), QStringLiteral("123456")}}
        << 500 << 3500 << QStringLiteral("12345.6");
    QTest::newRow("certificate standard short")
        << none << none << QVariantMap{{QStringLiteral("VIDA_CERTIFIC"), QStringLiteral("7")}}
        << 500 << 3500 << QStringLiteral("7");
    QTest::newRow("invoice display")
        << none << none << none << 5000 << 300 << QStringLiteral("004711.0");
    QTest::newRow("invoice type") << none << none << none << 5500 << 1650
                                  << QStringLiteral("FATURA");
    QTest::newRow("emission date")
        << none << none << none << 9700 << 1900 << QStringLiteral("05/12/2026");
    QTest::newRow("birth date") << none << none << none << 3300 << 3500
                                << QStringLiteral("15/03/1980");
    QTest::newRow("inclusion month")
        << none << none << none << 4000 << 3500 << QStringLiteral("01/2026");
    QTest::newRow("alteration month")
        << none << none << none << 4500 << 3500 << QStringLiteral("06/2026");
    QTest::newRow("months financial") << migr << fin << QVariantMap{{QStringLiteral("VIDA_QM"), 3}}
                                      << 4650 << 3500 << QStringLiteral("03");
    QTest::newRow("financial EV/EA/AA")
        << migr << fin << none << 1500 << 1900 << QStringLiteral("11/22/33");
    QTest::newRow("financial FCA")
        << migr << with(fin, "FAT_NUMERO_FAC", 77) << none << 5500 << 1650 << QStringLiteral("77");
    QTest::newRow("financial entry")
        << migr << fin << none << 9700 << 1650 << QStringLiteral("98765");
    QTest::newRow("financial UOP") << migr << fin << none << 7700 << 2150 << QStringLiteral("501");
    // Names are cut to their first 25 characters.
    QTest::newRow("name cut at 25")
        << none << none
        << QVariantMap{{QStringLiteral("VIDA_NOME"),
                        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZABCD")}}
        << 1300 << 3500 << QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY");
    QTest::newRow("start of term in the box")
        << none << none << none << 9700 << 13850 << QStringLiteral("01/12/2026");
    QTest::newRow("lives in the box")
        << none << none << none << 6600 << 14050 << QStringLiteral("3");
}

// Matches exact coordinates on page 1 only. On failure, the message lists every text found at that
// point, joined by |.
void TestStatement::formats() {
    QFETCH(QVariantMap, subgroup);
    QFETCH(QVariantMap, invoice);
    QFETCH(QVariantMap, life);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QString, text);
    test::Installation inst;
    test::insertInvoice(inst.db, subgroup, invoice);
    test::insertLife(inst.db, 1, 0, QStringLiteral("ANA"), life);
    const Run r = imprimir(inst.db);
    QStringList at;
    for (const Item& i : r.dev->texts(1)) {
        if (i.x == x && i.y == y)
            at << i.text;
    }
    QVERIFY2(at.contains(text), qPrintable(at.join(QLatin1Char('|'))));
}

void TestStatement::rightAlignedValuesEndAtTheirColumn() {
    test::Installation inst;
    // A capital of 1234567 and a premium of 0.05 on the life, and second capitals of 0 on both the
    // life and the invoice.
    test::insertInvoice(inst.db, {}, {{QStringLiteral("FAT_CAP_COBERT_2"), 0}});
    test::insertLife(inst.db, 1, 0, QStringLiteral("ANA"),
                     {{QStringLiteral("VIDA_CAP_COBERT_1"), 1234567},
                      {QStringLiteral("VIDA_CAP_COBERT_2"), 0},
                      {QStringLiteral("VIDA_PREMIO_AP"), 0.05}});
    RecordingDevice dev;
    Page page(dev);
    EstadoImpressao estado;
    IMPRIME_FATURA f(inst.db, page, estado, {test::kCodigo, test::kFatura, test::kRefatura, false},
                     empresa());
    QVERIFY(f.IMPR_FATURA());
    // Finds the last text item with that text on that line and checks its point size. It then
    // checks that the item starts one measured width left of the column's right edge, so a
    // right-aligned value ends exactly at its column.
    auto ending = [&](const QString& text, int y, int right, double points) {
        const Item* i = nullptr;
        for (const Item& it : dev.items) {
            if (it.kind == Item::Text && it.text == text && it.y == y)
                i = &it;
        }
        QVERIFY2(i, qPrintable(text));
        QCOMPARE(i->font.points, points);
        const int w = textWidth(resolveFont(i->font), text);
        QVERIFY(w > 0);
        QCOMPARE(i->x, right - w);
    };
    // Capitals show thousands dots (1234567 gives 1.234.567), and premiums show two decimals (0.05
    // gives 0,05).
    ending(QStringLiteral("1234,56"), 2400, 10000, 8);
    ending(QStringLiteral("1.234.567"), 3500, 5450, 5);
    ending(QStringLiteral("0,05"), 3500, 9350, 5);
    ending(QStringLiteral("11,50"), 3500, 10700, 5);
    ending(QStringLiteral("5.000.000"), 3900, 5450, 5);
    ending(QStringLiteral("1234,56"), 14450, 7300, 8);
    // Capital 0: an empty cell, on the life line and on the totals line.
    int emptyAt6150 = 0;
    for (const Item& it : dev.texts()) {
        if (it.x == 6150 && it.text.isEmpty())
            ++emptyAt6150;
    }
    QCOMPARE(emptyAt6150, 2);
}

void TestStatement::accentedNamesInPortugueseOrder() {
    test::Installation inst;
    test::insertInvoice(inst.db);
    // Six names stored out of order and in mixed case and accents.
    const QStringList stored{QStringLiteral("Émerson"), QStringLiteral("bruno"),
                             QStringLiteral("ÁLVARO"),  QStringLiteral("Ângela"),
                             QStringLiteral("ana"),     QStringLiteral("Zélia")};
    for (int i = 0; i < stored.size(); ++i)
        test::insertLife(inst.db, i + 1, 0, stored.at(i));
    const Run r = imprimir(inst.db);
    QStringList printed;
    // Only the name column at x 1300 is collected, from the first life line down.
    for (const Item& i : r.dev->texts()) {
        if (i.x == 1300 && i.y >= 3500 && stored.contains(i.text))
            printed << i.text;
    }
    // Sorted ignoring case and accents: ÁLVARO comes before ana because l precedes n, and ana
    // comes before Ângela because a precedes g.
    QCOMPARE(printed, (QStringList{QStringLiteral("ÁLVARO"), QStringLiteral("ana"),
                                   QStringLiteral("Ângela"), QStringLiteral("bruno"),
                                   QStringLiteral("Émerson"), QStringLiteral("Zélia")}));
}

void TestStatement::typeSixLetterFromTheSharedTable() {
    // In letraMovimento, 0 gives a space, 3 and 4 both give A, and 5, 6 and 11 all give E.
    const QList<QPair<int, QString>> table{{0, QStringLiteral(" ")}, {1, QStringLiteral("I")},
                                           {2, QStringLiteral("R")}, {3, QStringLiteral("A")},
                                           {4, QStringLiteral("A")}, {5, QStringLiteral("E")},
                                           {6, QStringLiteral("E")}, {11, QStringLiteral("E")}};
    for (const auto& [code, letter] : table)
        QCOMPARE(letraMovimento(code), letter);

    test::Installation inst;
    test::insertInvoice(inst.db);
    // Two lives with last movement 2, of types 1 and 6. Only the type 6 life prints a letter in
    // the column at x 1150, which is R, on its own line.
    test::insertLife(inst.db, 1, 1, QStringLiteral("INCLUIDA"),
                     {{QStringLiteral("VIDA_TP_MOV_ULT"), 2}});
    test::insertLife(inst.db, 2, 6, QStringLiteral("DIVERSA"),
                     {{QStringLiteral("VIDA_TP_MOV_ULT"), 2}});
    const Run r = imprimir(inst.db);
    QStringList letters;
    for (const Item& i : r.dev->texts()) {
        if (i.x == 1150)
            letters << i.text;
    }
    QCOMPARE(letters, QStringList{QStringLiteral("R")});
    QCOMPARE(r.dev->find(QStringLiteral("R"))->y, r.dev->find(QStringLiteral("DIVERSA"))->y);
}

// One life of each type from 3 to 6. The standard layout gives each group its heading;
// REABILITADOS belongs only to the migrated financial layout of the next test.
void TestStatement::standardLayoutNamesTypesFourToSix() {
    test::Installation inst;
    test::insertInvoice(inst.db);
    for (int t = 3; t <= 6; ++t)
        test::insertLife(inst.db, t, t, QStringLiteral("TIPO %1").arg(t));
    const Run r = imprimir(inst.db);
    QVERIFY(r.dev->find(QStringLiteral("COBRANCA DE PRÊMIOS POR INCLUSÕES RETROATIVAS")));
    QVERIFY(r.dev->find(QStringLiteral("ALT.C/RETRO")));
    QVERIFY(r.dev->find(QStringLiteral("EXCL.C/RETRO")));
    QVERIFY(r.dev->find(QStringLiteral("MOV.DIVERSAS")));
    QVERIFY(!r.dev->find(QStringLiteral("REABILITADOS")));
}

// For migrated subgroups, a blank FAT_LANC_FINANC keeps the standard layout. A non-blank one, 55,
// switches to the financial layout, which adds REABILITADOS, QM and DMH and drops Código: and Tipo
// de Fatura:.
void TestStatement::migratedWithoutFinancialEntryKeepsTheStandardLayout() {
    const QVariantMap migr{{QStringLiteral("SBG_MIGR_NTV"), QStringLiteral("S")}};
    for (const QString& entry : {QStringLiteral("  "), QStringLiteral("55")}) {
        test::Installation inst;
        test::insertInvoice(inst.db, migr, {{QStringLiteral("FAT_LANC_FINANC"), entry}});
        test::insertLife(inst.db, 3, 3, QStringLiteral("REAB"));
        const Run r = imprimir(inst.db);
        const bool fin = !entry.trimmed().isEmpty();
        QVERIFY(r.dev->find(QStringLiteral("Apol/Gr:")));
        // Código: shows only when there is no financial entry.
        QVERIFY(!r.dev->find(QStringLiteral("Código:")) == fin);
        QCOMPARE(bool(r.dev->find(QStringLiteral("REABILITADOS"))), fin);
        QCOMPARE(bool(r.dev->find(QStringLiteral("Tipo de Fatura:"))), !fin);
        QCOMPARE(bool(r.dev->find(QStringLiteral("  QM  "))), fin);
        QCOMPARE(bool(r.dev->find(QStringLiteral("DMH"))), fin);
        // No maker's logo on a migrated subgroup: the insurer's alone.
        int images = 0;
        for (const Item& i : r.dev->items) {
            if (i.kind == Item::Image) {
                ++images;
                QCOMPARE(i.area, QRect(9100, 1, 1700, 700));
            }
        }
        QCOMPARE(images, 1);
    }
}

// Three invoices: an IOF notice with the renewal text appended, the same with a long renewal text,
// and a migrated financial one.
void TestStatement::noticesAndCompanyLines() {
    {
        test::Installation inst;
        test::insertInvoice(inst.db, {},
                            {{QStringLiteral("FAT_FLAG_IOF"), 2},
                             {QStringLiteral("FAT_IOF"), 12.5},
                             {QStringLiteral("FAT_LIT_RENOV"), QStringLiteral(" RENOVADA")}});
        const Run r = imprimir(inst.db);
        // FAT_FLAG_IOF 2 builds the notice from FAT_IOF with a decimal comma (12.5 gives R$ 12,5)
        // and appends FAT_LIT_RENOV directly. It prints at 10 points, not bold.
        const Item* n = r.dev->find(QStringLiteral(
            "ATENÇÃO: Acrescimo de IOF (R$ 12,5) na Ficha de Compensação, artigo 1 Decreto "
            "N.5172. RENOVADA"));
        QVERIFY(n);
        QCOMPARE(QPoint(n->x, n->y), QPoint(600, 15100));
        QCOMPARE(n->font.points, 10.0);
        QVERIFY(!n->font.bold);
        // The standard footer's maker line joins the maker address, phone and CNPJ from empresa().
        const Item* c = r.dev->find(QStringLiteral(
            "TREVALINOS S/A - Rua Sul, 2, Santos - SP F.(13) 3333-3333   CNPJ 22.222.222/0001-22"));
        QVERIFY(c);
        QCOMPARE(QPoint(c->x, c->y), QPoint(2250, 14900));
        QVERIFY(r.dev->find(QStringLiteral(
            "QM=quantidade de meses   I=Inclusão   A=Alteração   E=Exclusão   R=Reabilitação")));
    }
    {
        // A long renewal text: smaller, at the same place, inside the box.
        const QString renov =
            QStringLiteral(" Renovação automática em 01/2027 nas mesmas condições.");
        test::Installation inst;
        test::insertInvoice(inst.db, {},
                            {{QStringLiteral("FAT_FLAG_IOF"), 2},
                             {QStringLiteral("FAT_IOF"), 12.5},
                             {QStringLiteral("FAT_LIT_RENOV"), renov}});
        const Run r = imprimir(inst.db);
        const Item* n = nullptr;
        // Keeps the last text item that ends with the renewal text.
        for (const Item& i : r.dev->items)
            n = i.kind == Item::Text && i.text.endsWith(renov) ? &i : n;
        QVERIFY(n);
        QCOMPARE(QPoint(n->x, n->y), QPoint(600, 15100));
        // The font is reduced, but not below 5 points, and the notice's right edge stays within
        // 10790.
        QVERIFY(n->font.points < 10);
        QVERIFY(n->font.points >= 5);
        QVERIFY(n->x + textWidth(resolveFont(n->font), n->text) <= 10790);
    }
    {
        test::Installation inst;
        test::insertInvoice(inst.db, {{QStringLiteral("SBG_MIGR_NTV"), QStringLiteral("S")}},
                            {{QStringLiteral("FAT_LANC_FINANC"), QStringLiteral("9")},
                             {QStringLiteral("FAT_FLAG_IOF"), 1},
                             {QStringLiteral("FAT_SIAPE"), 1.25}});
        const Run r = imprimir(inst.db);
        // FAT_FLAG_IOF 1 on a migrated financial invoice prints a bold 6-point notice instead.
        // FAT_SIAPE 1.25 adds a refund line at 15250.
        const Item* n = r.dev->find(
            QStringLiteral("ATENÇÃO: Prêmios individuais com IOF, artigo 1 Decreto N. 5172."));
        QVERIFY(n);
        QVERIFY(n->font.bold);
        QCOMPARE(n->font.points, 6.0);
        const Item* siape = r.dev->find(QStringLiteral(
            "Devolução de R$ 1,25 por segurado principal referente ao desconto SIAPE, de acordo "
            "com Decreto Lei nº 4961."));
        QVERIFY(siape);
        QCOMPARE(siape->y, 15250);
        // Here the company line is the insurer's address and CNPJ from empresa(), at x 1000.
        const Item* c = r.dev->find(QStringLiteral(
            "Nortavia Seguros de Vida e Previdência S/A - Av. Norte, 1, Recife - PE, CNPJ "
            "11.111.111/0001-11"));
        QVERIFY(c);
        QCOMPARE(c->x, 1000);
        QVERIFY(r.dev->find(QStringLiteral("Acerto Devol: ")));
    }
}

// A device whose end fails gives a false result, not an exception.
void TestStatement::deviceThatCannotFinishIsReported() {
    test::Installation inst;
    test::insertInvoice(inst.db);
    RecordingDevice dev;
    dev.failEnd = true;
    Page page(dev);
    EstadoImpressao estado;
    IMPRIME_FATURA f(inst.db, page, estado, {test::kCodigo, test::kFatura, test::kRefatura, false},
                     empresa());
    QVERIFY(!f.IMPR_FATURA());

    // An invoice that is not there: the error carries the statement's source
    // and nothing was begun.
    RecordingDevice dev2;
    Page page2(dev2);
    EstadoImpressao estado2;
    // Invoice 999 with refatura 0 is not in the fixture.
    IMPRIME_FATURA g(inst.db, page2, estado2, {test::kCodigo, 999, 0, false}, empresa());
    try {
        g.IMPR_FATURA();
        QFAIL("no error");
    } catch (const Error& e) {
        QCOMPARE(e.source(), QStringLiteral("Classe Imprime Fatura -IMPR_FATURA"));
        QCOMPARE(e.description(), QStringLiteral("Fatura/boleto não encontrado"));
    }
    QCOMPARE(dev2.begins, 0);
}

// Face names resolve to installed twin families, and an unknown face throws Error.
void TestStatement::facesResolveToTheirTwins() {
    QCOMPARE(resolveFont({QStringLiteral("Arial"), 8, false}).family(),
             QStringLiteral("Liberation Sans"));
    QCOMPARE(resolveFont({QStringLiteral("Tahoma"), 5, false}).family(),
             QStringLiteral("Liberation Sans"));
    QCOMPARE(resolveFont({QStringLiteral("Times New Roman"), 10, true}).family(),
             QStringLiteral("Liberation Serif"));
    QCOMPARE(resolveFont({QStringLiteral("Courier New"), 10, false}).family(),
             QStringLiteral("Liberation Mono"));
    QCOMPARE(resolveFont({QStringLiteral("Arial Narrow"), 10, false}).family(),
             QStringLiteral("Liberation Sans Narrow"));
    // A pixel size of 160 is 8 points at 20 twips per point, the unit the positions use.
    QCOMPARE(resolveFont({QStringLiteral("Arial"), 8, false}).pixelSize(), 160);
    QVERIFY_THROWS_EXCEPTION(Error, resolveFont({QStringLiteral("Comic Sans MS"), 8, false}));
}

// 1000 lives with the installation's interaction attached; IMPR_FATURA calls its keep-alive twice
// during the run.
void TestStatement::longListLetsEventsRun() {
    test::Installation inst;
    test::insertInvoice(inst.db);
    test::insertLives(inst.db, 1, 1000, 0);
    RecordingDevice dev;
    Page page(dev);
    EstadoImpressao estado;
    IMPRIME_FATURA f(inst.db, page, estado, {test::kCodigo, test::kFatura, test::kRefatura, false},
                     empresa());
    f.setInteraction(&inst.ui);
    QVERIFY(f.IMPR_FATURA());
    QCOMPARE(inst.ui.keepAliveCalls, 2);
    // 16 full pages of 61 and 24 lives on the 17th, which holds the box too.
    QCOMPARE(dev.pages, 17);
    QCOMPARE(estado.contadorPagina, 17);
    // 16 × 61 = 976, so life 976 ends page 16 and life 977 starts page 17.
    QCOMPARE(pageOf(dev, QStringLiteral("VIDA 0977")), 17);
    QCOMPARE(pageOf(dev, QStringLiteral("VIDA 0976")), 16);
    QCOMPARE(pageOf(dev, kIncluidosBox), 17);
}

QTEST_MAIN(TestStatement)
#include "tst_statement.moc"
