/*
 * Runs quorvel-cli's report command as a separate program against a fresh installation per test,
 * then checks the PDF through pdftotext and pdfinfo, along with the exit code and messages. Each
 * test seeds a subgroup and movement or declaration rows into the installation's database and
 * closes it so the program can open the file. It then calls report with the subgroup, an option
 * and an output path. The flags helper reopens the database afterwards to read the marks the run
 * left, so a test can tell which reports change stored state. Exit code 0 means a written report,
 * 1 a refused run, and 2 bad arguments.
 */
#include <QtTest>

#include "../documents/ReportFixture.h"
#include "support/Programs.h"
#include "support/TestSupport.h"

using namespace quorvel;

// quorvel-cli report: the movement lists and the declarations as PDF.
class TestCliReport : public QObject {
    Q_OBJECT
private slots:
    void listOfEachOption_data();
    void listOfEachOption();
    void declarationsAreMarkedOnceTheFileIsComplete();
    void nothingToPrintExitsOne();
    void unwritableFileMarksNothing();
    void badArgumentsAreUsageErrors();
};

namespace {

using Run = test::ProgramRun;

// The caller passes every argument, --home included; the result carries the exit code and the
// captured standard output and error.
Run cli(const QStringList& args) {
    return test::runProgram(QStringLiteral("quorvel-cli"), args);
}

// Arguments go in this order: data root, report, the fixed test subgroup, the option, then the
// output path.
Run report(const QString& root, const QString& option, const QString& file) {
    return cli(
        {QStringLiteral("--home"), root, QStringLiteral("report"), test::kSubgrupo, option, file});
}

// Uses its own named connection on the root's quorvel.db and returns the flag of each declaration
// row. An empty list when the file will not open makes any later comparison fail instead of
// reading garbage.
QStringList flags(const QString& root) {
    Database db(QStringLiteral("check"));
    if (!db.open(QDir(root).filePath(QStringLiteral("quorvel.db"))))
        return {};
    return test::flagsOfDeclarationRows(db);
}

}  // namespace

// Each row pairs an option with the title it must print and the names in the order they must
// appear. erros keeps only VIDA 3, alfabetica sorts by name, and movimento puts VIDA 2 before VIDA
// 1.
void TestCliReport::listOfEachOption_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("completa") << "completa"
                              << "Relação dos Movimentos do Subgrupo:  12345678901"
                              << QStringList{"VIDA 1", "VIDA 3"};
    QTest::newRow("erros") << "erros"
                           << "Relação dos Erros do Subgrupo:  12345678901"
                           << QStringList{"VIDA 3"};
    QTest::newRow("alfabetica") << "alfabetica"
                                << "Relação Completa do Subgrupo:  12345678901"
                                << QStringList{"VIDA 1", "VIDA 2", "VIDA 3"};
    QTest::newRow("movimento") << "movimento"
                               << "Relação Completa do Subgrupo:  12345678901"
                               << QStringList{"VIDA 2", "VIDA 1", "VIDA 3"};
}

// The three movements differ in their third argument and flag, so each option selects or orders a
// different subset of the same data.
void TestCliReport::listOfEachOption() {
    QFETCH(QString, option);
    QFETCH(QString, title);
    QFETCH(QStringList, names);
    test::Installation inst;
    test::insertSubgroup(inst.db, test::kSubgrupo, QStringLiteral("ALFA"));
    test::insertMovement(inst.db, 1, 1, 1, QStringLiteral("N"));
    test::insertMovement(inst.db, 2, 1, 0, QStringLiteral("S"));
    test::insertMovement(inst.db, 3, 1, 2, QStringLiteral("X"));
    inst.db.close();
    const QString pdf = QDir(inst.root()).filePath(QStringLiteral("lista.pdf"));
    const Run r = report(inst.root(), option, pdf);
    QCOMPARE(r.code, 0);
    QVERIFY(r.out.startsWith(pdf));
    const QString text = test::outputOf(QStringLiteral("pdftotext"),
                                        {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // The layout squeezes runs of blanks.
    QVERIFY2(text.simplified().contains(title.simplified()), qPrintable(text));
    // Today from the clock.
    QVERIFY(text.contains(QStringLiteral("Data: ") +
                          QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
    // Starting at -1 makes a missing name fail too: its indexOf is -1, which is not greater than
    // -1.
    qsizetype at = -1;
    for (const QString& n : names) {
        // The trailing space keeps a name from matching as the prefix of a longer one.
        const qsizetype next = text.indexOf(n + QLatin1Char(' '));
        QVERIFY2(next > at, qPrintable(n));
        at = next;
    }
    // The ordering loop only proves the expected names are there; counting every "VIDA " also
    // rules out names the option should have left out.
    QCOMPARE(text.count(QStringLiteral("VIDA ")), names.size());
    QCOMPARE(flags(inst.root()).mid(0, 1), QStringList{"N"});  // lists mark nothing
}

// dsa marks its declarations only after the PDF is whole. The run reports two marked, leaves no
// .parcial file, and writes two pages, and the flags read S, N, S, N.
void TestCliReport::declarationsAreMarkedOnceTheFileIsComplete() {
    test::Installation inst;
    test::insertSubgroup(inst.db, test::kSubgrupo, QStringLiteral("ALFA"));
    test::insertDeclarationRows(inst.db);
    inst.db.close();
    const QString pdf = QDir(inst.root()).filePath(QStringLiteral("dsa.pdf"));
    const Run r = report(inst.root(), QStringLiteral("dsa"), pdf);
    QCOMPARE(r.code, 0);
    QVERIFY2(r.out.contains(QStringLiteral("2 declaração(ões) marcada(s)")), qPrintable(r.out));
    QVERIFY(!QFileInfo::exists(pdf + QStringLiteral(".parcial")));
    QVERIFY(test::outputOf(QStringLiteral("pdfinfo"), {pdf})
                .contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));
    QCOMPARE(flags(inst.root()), (QStringList{"S", "N", "S", "N"}));
    // Nothing is due any more.
    const Run again = report(inst.root(), QStringLiteral("dsa"), pdf);
    QCOMPARE(again.code, 1);
    QVERIFY(again.err.contains(QStringLiteral("Não há itens a imprimir")));
}

// A subgroup with a single movement and no declaration rows has nothing due for dsa, so the run
// exits 1 without creating the PDF.
void TestCliReport::nothingToPrintExitsOne() {
    test::Installation inst;
    test::insertSubgroup(inst.db, test::kSubgrupo, QStringLiteral("ALFA"));
    test::insertMovement(inst.db, 1, 1, 0, QStringLiteral("N"));
    inst.db.close();
    const QString pdf = QDir(inst.root()).filePath(QStringLiteral("dsa.pdf"));
    const Run r = report(inst.root(), QStringLiteral("dsa"), pdf);
    QCOMPARE(r.code, 1);
    QVERIFY(r.err.contains(QStringLiteral("Não há itens a imprimir")));
    QVERIFY(!QFileInfo::exists(pdf));
}

void TestCliReport::unwritableFileMarksNothing() {
    test::Installation inst;
    test::insertSubgroup(inst.db, test::kSubgrupo, QStringLiteral("ALFA"));
    test::insertDeclarationRows(inst.db);
    inst.db.close();
    // The folder falta is never created, so opening the output fails. Every flag stays N, which
    // shows that marking waits on a written file.
    const QString pdf = QDir(inst.root()).filePath(QStringLiteral("falta/dsa.pdf"));
    const Run r = report(inst.root(), QStringLiteral("dsa"), pdf);
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QStringLiteral("Form Imprimir - Iniciar Impressão")),
             qPrintable(r.err));
    QCOMPARE(flags(inst.root()), (QStringList{"N", "N", "N", "N"}));
}

void TestCliReport::badArgumentsAreUsageErrors() {
    test::Installation inst;
    test::insertSubgroup(inst.db, test::kSubgrupo, QStringLiteral("ALFA"));
    inst.db.close();
    const QString pdf = QDir(inst.root()).filePath(QStringLiteral("x.pdf"));
    // Code 2 covers an unknown option (todas), a missing file argument, and an empty path. The
    // malformed subgroup below gets 1 instead.
    QCOMPARE(report(inst.root(), QStringLiteral("todas"), pdf).code, 2);
    QCOMPARE(cli({QStringLiteral("--home"), inst.root(), QStringLiteral("report"), test::kSubgrupo,
                  QStringLiteral("dsa")})
                 .code,
             2);
    // A malformed or unknown subgroup is refused before anything is read.
    QCOMPARE(cli({QStringLiteral("--home"), inst.root(), QStringLiteral("report"),
                  QStringLiteral("1234' OR 1"), QStringLiteral("dsa"), pdf})
                 .code,
             1);
    // An empty path counts as a usage error, not as an unwritable file.
    QCOMPARE(report(inst.root(), QStringLiteral("dsa"), QString()).code, 2);
}

QTEST_MAIN(TestCliReport)
#include "tst_cli_report.moc"
