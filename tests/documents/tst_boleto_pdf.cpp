/*
 * End-to-end tests that write the slip and the statement as real PDF files through
 * SalvarBoletoEFaturaPdf, or print the slip through a PrinterDevice onto a QPrinter that writes a
 * PDF. The output is checked by external tools run as processes: pdftoppm renders page one,
 * zbarimg reads its bar code, and pdftotext and pdfinfo check the text and page count. These
 * programs must be found by name when QProcess starts them. The tests also check file names and
 * order, file permissions, and the sequence of ui messages.
 */
#include <QPrinter>
#include <QProcess>
#include <QtTest>

#include "SlipFixture.h"
#include "common/Error.h"
#include "documents/Boletos.h"
#include "documents/PrinterDevice.h"
#include "session/Sessao.h"

using namespace quorvel;
using namespace quorvel::documents;

// The slips written as real files, rendered by poppler and read back by a
// bar-code reader, and the PDF run of slip and statement.
class TestBoletoPdf : public QObject {
    Q_OBJECT
private slots:
    void fileNameFromTheRow();
    void runWritesTheSlipThenTheStatement();
    void lifeCompanySlipReadsBack();
    void oddCodeHasNoBarsToRead();
    void printedElsewhereWritesTheStatementAlone();
    void statementThatFailsLeavesNoSlipBehind();
    void paperPrinterGetsAReadableSlip();
};

namespace {

const QString kSucesso = QStringLiteral("Geração do Boleto/Fatura em PDF Gerados c/ Sucesso!!");

// Exit code and standard output of one external program; standard error is not kept.
struct Out {
    int code;
    QString text;
};

// Waits up to 120 seconds for the program to finish before reading its exit code and output.
Out run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput())};
}

// The bar codes zbarimg finds on PDF's first page rendered at 300 dpi.
Out barcodes(const QString& pdf) {
    // With -singlefile, pdftoppm writes to this root plus ".png". A failed render gives -1, so any
    // test expecting 0 or 4 fails.
    const QString png = pdf + QStringLiteral("-pagina");
    const Out r = run(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-f"),
                       QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                       QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, png});
    if (r.code != 0)
        return {-1, {}};
    Out z = run(QStringLiteral("zbarimg"),
                {QStringLiteral("--raw"), QStringLiteral("-q"), png + QStringLiteral(".png")});
    // The image is removed after reading, so the PDF folder holds only the files under test.
    QFile::remove(png + QStringLiteral(".png"));
    return z;
}

EntradaFatura entrada() {
    return EntradaFatura{test::kCodigo, test::kFatura, test::kRefatura, false};
}

QString pdfDir(test::Installation& inst) {
    return inst.paths().pdfDir();
}

// Built from the subgroup code, the invoice, the refatura and the cover start date 2026-12-01,
// written as ddMMyyyy: "01122026".
const QString kBoleto = QStringLiteral("Boleto 12345678901 ref.fat.4711 0 vigência 01122026.PDF");
const QString kFatura = QStringLiteral("Fatura 12345678901 n.4711 0 vigência 01122026.PDF");

}  // namespace

void TestBoletoPdf::fileNameFromTheRow() {
    QCOMPARE(nomePdfBoleto(QStringLiteral("12345678901"), 123456, 1, QDate(2006, 1, 1)),
             QStringLiteral("Boleto 12345678901 ref.fat.123456 1 vigência 01012006.PDF"));
}

void TestBoletoPdf::runWritesTheSlipThenTheStatement() {
    test::Installation inst;
    inst.session.SelecionarSubgrupo(test::kCodigo);
    test::insertSlipInvoice(inst.db);
    test::insertLives(inst.db, 1, 3, 0);
    // Paths come back slip first, then statement.
    const QStringList paths = SalvarBoletoEFaturaPdf(inst.session, entrada());
    const QDir dir(pdfDir(inst));
    QCOMPARE(paths, (QStringList{dir.filePath(kBoleto), dir.filePath(kFatura)}));
    QCOMPARE(dir.entryList(QDir::Files), (QStringList{kBoleto, kFatura}));
    // Neither file may be readable by group or others.
    for (const QString& p : paths)
        QCOMPARE(QFile(p).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());

    const Out read = barcodes(paths.first());
    QCOMPARE(read.code, 0);
    // Proves the drawn bars are readable by a real decoder and hold the whole code.
    QCOMPARE(read.text.trimmed(), test::kCodigoBarras);

    const Out text = run(QStringLiteral("pdftotext"),
                         {QStringLiteral("-layout"), paths.first(), QStringLiteral("-")});
    for (const QString& expected :
         {test::kLinha, QStringLiteral("RECIBO DO SACADO"), QStringLiteral("TREVALINOS S/A"),
          QStringLiteral("FAT.N. 4711/0"), QStringLiteral("1234,56")})
        QVERIFY2(text.text.contains(expected), qPrintable(expected));
    const Out pages = run(QStringLiteral("pdfinfo"), {paths.first()});
    QVERIFY(pages.text.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\b"))));

    // Only the two success messages, once, after every file is in place.
    QCOMPARE(inst.ui.texts(),
             (QStringList{kSucesso, QStringLiteral("Os Arquivos Encontram-se no Diretório ") +
                                        pdfDir(inst)}));
}

void TestBoletoPdf::lifeCompanySlipReadsBack() {
    test::Installation inst;
    inst.session.SelecionarSubgrupo(test::kCodigo);
    test::insertLifeCompanySlip(inst.db);
    const QStringList paths = SalvarBoletoEFaturaPdf(inst.session, entrada());
    QCOMPARE(paths.size(), 2);
    QCOMPARE(QFileInfo(paths.first()).fileName(), kBoleto);
    const Out read = barcodes(paths.first());
    QCOMPARE(read.code, 0);
    QCOMPARE(read.text.trimmed(), test::kCodigoBarras);
    const Out text = run(QStringLiteral("pdftotext"), {paths.first(), QStringLiteral("-")});
    QVERIFY(text.text.contains(QStringLiteral("1234567890000000070112")));
    QVERIFY(text.text.contains(QStringLiteral("UNIBANCO")));
}

void TestBoletoPdf::oddCodeHasNoBarsToRead() {
    test::Installation inst;
    inst.session.SelecionarSubgrupo(test::kCodigo);
    test::insertSlipInvoice(inst.db,
                            {{QStringLiteral("FAT_COD_BARRAS"), test::kCodigoBarras.left(43)}});
    const QStringList paths = SalvarBoletoEFaturaPdf(inst.session, entrada());
    // An odd code still produces both files: the slip simply has no bars, so zbarimg finds
    // nothing.
    QCOMPARE(paths.size(), 2);
    const Out read = barcodes(paths.first());
    QCOMPARE(read.code, 4);  // zbarimg: no symbol found
    QVERIFY(read.text.isEmpty());
    QCOMPARE(inst.ui.texts().count(QStringLiteral("Erro na Quantidade de caracteres")), 1);
    QCOMPARE(inst.ui.texts().last(),
             QStringLiteral("Os Arquivos Encontram-se no Diretório ") + pdfDir(inst));
}

void TestBoletoPdf::printedElsewhereWritesTheStatementAlone() {
    test::Installation inst;
    inst.session.SelecionarSubgrupo(test::kCodigo);
    test::insertSlipInvoice(inst.db, {{QStringLiteral("FAT_COD_BANCO"), QStringLiteral(" ")}});
    const QStringList paths = SalvarBoletoEFaturaPdf(inst.session, entrada());
    // With a blank bank only the statement is written. The slip's notice comes before the two
    // success messages.
    QCOMPARE(paths, QStringList{QDir(pdfDir(inst)).filePath(kFatura)});
    QCOMPARE(QDir(pdfDir(inst)).entryList(QDir::Files), QStringList{kFatura});
    QCOMPARE(
        inst.ui.texts(),
        (QStringList{QStringLiteral("Boleto impresso por outra filial"), kSucesso,
                     QStringLiteral("Os Arquivos Encontram-se no Diretório ") + pdfDir(inst)}));
}

void TestBoletoPdf::statementThatFailsLeavesNoSlipBehind() {
    // The statement's place is taken by a folder: the run fails after the
    // slip was drawn, and the slip goes too.
    test::Installation inst;
    inst.session.SelecionarSubgrupo(test::kCodigo);
    test::insertSlipInvoice(inst.db);
    // A non-empty folder sits at the statement's path, so the statement cannot be written there.
    // After the error the folder must hold no files at all, and no success message is shown.
    QVERIFY(QDir().mkpath(QDir(pdfDir(inst)).filePath(kFatura + QStringLiteral("/x"))));
    try {
        SalvarBoletoEFaturaPdf(inst.session, entrada());
        QFAIL("no error");
    } catch (const Error& e) {
        QCOMPARE(e.source(), QStringLiteral("Classe Imprime Fatura -IMPR_FATURA"));
    }
    QCOMPARE(QDir(pdfDir(inst)).entryList(QDir::Files), QStringList());
    QVERIFY(!inst.ui.hasText(kSucesso));
}

void TestBoletoPdf::paperPrinterGetsAReadableSlip() {
    // The paper road through the printer device; the printer writes a PDF
    // file so that the page can be read back without a printer.
    test::Installation inst;
    inst.session.SelecionarSubgrupo(test::kCodigo);
    // Bank "409-0" makes the 7744-5 code appear, which checks that text also reaches the printer
    // route.
    test::insertSlipInvoice(inst.db, {{QStringLiteral("FAT_COD_BANCO"), QStringLiteral("409-0")}});
    const QString out = QDir(inst.root()).filePath(QStringLiteral("papel.pdf"));
    // HighResolution sets the printer to a high device resolution for the page that is read back.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(out);
    PrinterDevice device(printer);
    QVERIFY(ImprimirBoleto(inst.session, entrada(), device));
    const Out read = barcodes(out);
    QCOMPARE(read.code, 0);
    QCOMPARE(read.text.trimmed(), test::kCodigoBarras);
    const Out text = run(QStringLiteral("pdftotext"), {out, QStringLiteral("-")});
    QVERIFY(text.text.contains(QStringLiteral("COD.TRANS. CVT: 7744-5")));
    QVERIFY(inst.ui.shown.empty());
}

QTEST_MAIN(TestBoletoPdf)
#include "tst_boleto_pdf.moc"
