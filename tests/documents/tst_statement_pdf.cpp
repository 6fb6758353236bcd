/*
 * Tests the PDF statement: first the file name built from a subgroup code, invoice number,
 * re-invoice number and a date, then a real save whose output is read back through the poppler
 * command-line tools, then a save into a folder that cannot be created. Each test builds its own
 * `test::Installation`, so the database, user-interface recorder and paths are fresh every time.
 * The saving test checks the file itself (name, location, permissions, text, page count, fonts)
 * and also the messages shown to the user. The failing test checks that an `Error` is raised, no
 * PDF is left anywhere under the root, and nothing is shown.
 */
#include <QProcess>
#include <QtTest>

#include "StatementFixture.h"
#include "common/Error.h"
#include "documents/StatementPdf.h"

using namespace quorvel;
using namespace quorvel::documents;

// The statement written to a real PDF file and read back with poppler.
class TestStatementPdf : public QObject {
    Q_OBJECT
private slots:
    void fileNameFromTheRow();
    void pdfHoldsTheHeaderAndOnlyLiberationFaces();
    void folderThatCannotBeWrittenLeavesNoFile();
};

namespace {

// Starts the tool, waits up to a minute and returns only its standard output as UTF-8; if the tool
// cannot be started the result is empty text, so the checks on it fail instead of the test
// hanging.
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

void TestStatementPdf::fileNameFromTheRow() {
    // The date is written day, month, year with no separators, 1 January 2006 giving "01012006";
    // the invoice and re-invoice numbers are written unpadded.
    QCOMPARE(nomePdfFatura(QStringLiteral("12345678901"), 123456, 1, QDate(2006, 1, 1)),
             QStringLiteral("Fatura 12345678901 n.123456 1 vigência 01012006.PDF"));
    // A seven-digit invoice and a two-digit re-invoice number are kept whole, so the name has no
    // fixed width.
    QCOMPARE(nomePdfFatura(QStringLiteral("12345678901"), 1234567, 12, QDate(2026, 12, 1)),
             QStringLiteral("Fatura 12345678901 n.1234567 12 vigência 01122026.PDF"));
}

void TestStatementPdf::pdfHoldsTheHeaderAndOnlyLiberationFaces() {
    test::Installation inst;
    // Two batches of lives, 70 and 3, together the 73 lives counted near the end of this test.
    test::insertInvoice(inst.db);
    test::insertLives(inst.db, 1, 70, 0);
    test::insertLives(inst.db, 100, 3, 1);
    const EntradaFatura e{test::kCodigo, test::kFatura, test::kRefatura, false};
    const QString path = SalvarFaturaPdf(inst.db, inst.ui, inst.paths(), e);
    QCOMPARE(path,
             QDir(inst.paths().pdfDir())
                 .filePath(QStringLiteral("Fatura 12345678901 n.4711 0 vigência 01122026.PDF")));
    QVERIFY(QFile::exists(path));
    // The folder must hold exactly this one file, so no temporary or partial file is left beside
    // it.
    QCOMPARE(QDir(inst.paths().pdfDir()).entryList(QDir::Files),
             QStringList{QFileInfo(path).fileName()});
    // Neither the group nor others may read the statement, so only the owner's bits may be set.
    QCOMPARE(QFile(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
             QFileDevice::Permissions());

    // With -layout, words printed on the same line stay together in the extracted text, which the
    // multi-word expectations below rely on.
    const QString text =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    for (const char* expected : {"FATURA", "004711.0", "METALÚRGICA AURORA", "RUA DAS FLORES, 12",
                                 "012.345.678/0001-95", "123456.78.90.1", "Página: 2", "INCLUÍDOS",
                                 "VIDA 0070", "1234,56", "TOTAIS DE COBERTURAS"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    // The word boundary keeps a report such as "Pages: 20" from matching.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b"))), qPrintable(info));

    // mid(2) drops the two header lines pdffonts prints before its one line per font.
    const QStringList fonts =
        run(QStringLiteral("pdffonts"), {path}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    // Without this, an empty font list would pass the loop below without checking anything.
    QVERIFY(!fonts.isEmpty());
    for (const QString& line : fonts) {
        QVERIFY2(line.contains(QStringLiteral("Liberation")), qPrintable(line));
        // name type encoding emb sub uni object: "emb" is the first yes/no.
        const QStringList cols = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The font name is column 0 and the type may span two words, so the embedded flag is
        // located as the first yes/no column rather than by a fixed position; it must come after
        // the name.
        const int emb = int(cols.indexOf(QRegularExpression(QStringLiteral("^(yes|no)$"))));
        QVERIFY2(emb > 0 && cols.at(emb) == QStringLiteral("yes"), qPrintable(line));
    }

    QCOMPARE(inst.ui.keepAliveCalls, 0);  // 73 lives: under one stretch of 500
    // Exactly two messages: the success notice, with a warning icon, then the folder where the
    // files went.
    QCOMPARE(inst.ui.shown.size(), size_t(2));
    QCOMPARE(inst.ui.shown.at(0).text,
             QStringLiteral("Geração do Boleto/Fatura em PDF Gerados c/ Sucesso!!"));
    QCOMPARE(inst.ui.shown.at(1).text,
             QStringLiteral("Os Arquivos Encontram-se no Diretório ") + inst.paths().pdfDir());
    QCOMPARE(inst.ui.shown.at(0).icon, Icon::Warning);
}

void TestStatementPdf::folderThatCannotBeWrittenLeavesNoFile() {
    // PDF/ taken by a file: nothing can be written there, whoever runs this.
    test::Installation inst;
    test::insertInvoice(inst.db);
    const QString pdf = inst.paths().pdfDir();
    // The PDF folder is removed and a plain file put at its path, so creating the folder fails for
    // any user, root included.
    QDir(pdf).removeRecursively();
    QFile blocker(pdf);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const EntradaFatura e{test::kCodigo, test::kFatura, test::kRefatura, false};
    try {
        SalvarFaturaPdf(inst.db, inst.ui, inst.paths(), e);
        QFAIL("no error");
    } catch (const Error& err) {
        QCOMPARE(err.source(), QStringLiteral("Classe Imprime Fatura -IMPR_FATURA"));
    }
    QVERIFY(QFileInfo(pdf).isFile());
    // The pattern also catches names with a suffix after .PDF, so a leftover temporary file fails
    // the test too.
    QCOMPARE(QDir(inst.root()).entryList({QStringLiteral("*.PDF*")}, QDir::Files), QStringList());
    QVERIFY(inst.ui.shown.empty());
}

QTEST_MAIN(TestStatementPdf)
#include "tst_statement_pdf.moc"
