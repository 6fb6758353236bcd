#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "common/Error.h"
#include "documents/Page.h"
#include "documents/PdfDevice.h"
#include "documents/PrintDialog.h"
#include "documents/PrinterDevice.h"
#include "documents/RecordingDevice.h"
#include "support/ScriptedPrintDialog.h"

using namespace quorvel;
using namespace quorvel::documents;

// The page model over its devices.
class TestPage : public QObject {
    Q_OBJECT
private slots:
    void pagesStartOnlyWhenDrawnOn();
    void rightAlignedEndsAtItsColumn();
    void pdfPlacesTwipsFromThePrintableCorner();
    void printerPlacesTwipsFromThePrintableCorner();
    void pdfThatCannotBeWrittenFailsToBegin();
    void printDialogForcesA4PortraitAndKeepsCopies();
};

namespace {

// Left and top of WORD in the PDF, in points from the page's corner.
QPointF wordAt(const QString& pdf, const QString& word) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    const QRegularExpression re(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>%1</word>").arg(word));
    const QRegularExpressionMatch m = re.match(html);
    if (!m.hasMatch())
        return {-1, -1};
    return {m.captured(1).toDouble(), m.captured(2).toDouble()};
}

void drawProbe(Page& page) {
    page.setFontName(QStringLiteral("Arial"));
    page.setFontSize(10);
    // One inch right and two inches down from the printable corner.
    page.Imprime_Em(2880, 1440, QStringLiteral("SONDA"));
    page.line(0, 0, 1440, 0, LineStyle::Dotted);
    page.newPage();
    page.Imprime_Em(0, 0, QStringLiteral("SEGUNDA"));
    page.newPage();  // nothing follows: no third page
}

}  // namespace

void TestPage::pagesStartOnlyWhenDrawnOn() {
    RecordingDevice dev;
    {
        Page page(dev);
        page.newPage();  // before anything: no break
        page.setFontName(QStringLiteral("Tahoma"));
        page.setFontSize(5);
        page.Imprime_Em(100, 200, QStringLiteral("um"));
        page.newPage();
        page.newPage();  // two breaks in a row make one page
        page.line(0, 10, 100, 10, LineStyle::Double);
        page.newPage();
        QVERIFY(page.end());
    }
    QCOMPARE(dev.begins, 1);
    QCOMPARE(dev.pages, 2);
    QVERIFY(dev.ended);
    QCOMPARE(dev.items.size(), 2);
    QCOMPARE(dev.items.at(0).page, 1);
    QCOMPARE(QPoint(dev.items.at(0).x, dev.items.at(0).y), QPoint(200, 100));
    QCOMPARE(dev.items.at(0).font.face, QStringLiteral("Tahoma"));
    QCOMPARE(dev.items.at(1).page, 2);
    QCOMPARE(dev.items.at(1).style, LineStyle::Double);

    // An unknown face fails before anything is drawn.
    RecordingDevice other;
    Page bad(other);
    bad.setFontName(QStringLiteral("Wingdings"));
    QVERIFY_THROWS_EXCEPTION(Error, bad.Imprime_Em(0, 0, QStringLiteral("x")));
    QCOMPARE(other.begins, 0);
}

void TestPage::rightAlignedEndsAtItsColumn() {
    RecordingDevice dev;
    Page page(dev);
    page.setFontName(QStringLiteral("Arial"));
    page.setFontSize(8);
    const int w = page.textWidth(QStringLiteral("1234,56"));
    // Liberation Sans digits are 0.556 em: seven characters at 160 twips.
    QVERIFY(w > 500 && w < 700);
    page.rightAligned(10000, 2400, QStringLiteral("1234,56"));
    QCOMPARE(dev.items.at(0).x, 10000 - w);
    QCOMPARE(dev.items.at(0).y, 2400);
}

void TestPage::pdfPlacesTwipsFromThePrintableCorner() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sonda.pdf"));
    PdfDevice dev(path, QStringLiteral("sonda"));
    Page page(dev);
    drawProbe(page);
    // A4 is 595 x 842 points in PDF: 11900 twips less two margins.
    QCOMPARE(page.printableWidth(), 11900 - 720);
    QCOMPARE(page.printableHeight(), 16840 - 720);
    QVERIFY(page.end());
    // 360-twip margins are 18 points; 1440 twips are 72 points.
    const QPointF at = wordAt(path, QStringLiteral("SONDA"));
    QVERIFY2(qAbs(at.x() - 90.0) < 1.5, qPrintable(QString::number(at.x())));
    QVERIFY2(qAbs(at.y() - 162.0) < 2.5, qPrintable(QString::number(at.y())));
    const QPointF second = wordAt(path, QStringLiteral("SEGUNDA"));
    QVERIFY(qAbs(second.x() - 18.0) < 1.5);
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    info.waitForFinished(60000);
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    QVERIFY2(out.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b"))), qPrintable(out));
    QVERIFY(out.contains(QStringLiteral("A4")));
}

void TestPage::printerPlacesTwipsFromThePrintableCorner() {
    // The paper device drawn into the printer's own PDF output: its scale
    // from the printer's dots to twips must land where the PDF writer does.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("papel.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Point);
    PrinterDevice dev(printer);
    Page page(dev);
    drawProbe(page);
    QVERIFY(page.end());
    QCOMPARE(printer.pageLayout().pageSize().id(), QPageSize::A4);
    const QPointF at = wordAt(path, QStringLiteral("SONDA"));
    QVERIFY2(qAbs(at.x() - 90.0) < 1.5, qPrintable(QString::number(at.x())));
    QVERIFY2(qAbs(at.y() - 162.0) < 2.5, qPrintable(QString::number(at.y())));
}

void TestPage::pdfThatCannotBeWrittenFailsToBegin() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("no/such/folder/x.pdf"));
    PdfDevice dev(path, QStringLiteral("x"));
    Page page(dev);
    page.setFontName(QStringLiteral("Arial"));
    QVERIFY_THROWS_EXCEPTION(Error, page.Imprime_Em(0, 0, QStringLiteral("x")));
    QVERIFY(!QFile::exists(path));
}

void TestPage::printDialogForcesA4PortraitAndKeepsCopies() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A5));
    test::ScriptedPrintDialog dialog;

    // Cancel: nothing chosen, the printer as it was.
    dialog.accept = false;
    QVERIFY(!choosePrinter(dialog, printer, QString(), nullptr));
    QCOMPARE(dialog.shown, 1);
    QCOMPARE(printer.pageLayout().pageSize().id(), QPageSize::A5);

    // OK after choosing Letter, landscape, two copies and duplex.
    dialog.accept = true;
    // A printer without duplex (the PDF writer here) answers its own value;
    // whatever it answered must survive the forcing.
    QPrinter::DuplexMode chosenDuplex = QPrinter::DuplexNone;
    dialog.setup = [&chosenDuplex](QPrinter& p) {
        p.setPageSize(QPageSize(QPageSize::Letter));
        p.setPageOrientation(QPageLayout::Landscape);
        p.setCopyCount(2);
        p.setDuplex(QPrinter::DuplexLongSide);
        chosenDuplex = p.duplex();
    };
    QVERIFY(choosePrinter(dialog, printer, QString(), nullptr));
    QCOMPARE(printer.pageLayout().pageSize().id(), QPageSize::A4);
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Portrait);
    QCOMPARE(printer.copyCount(), 2);
    QCOMPARE(printer.duplex(), chosenDuplex);
}

QTEST_MAIN(TestPage)
#include "tst_page.moc"
