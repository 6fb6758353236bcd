/*
 * Runs the quorvel-cli pdf command as a child process against a prepared test installation, then
 * checks its exit code, the paths it prints on standard output and the messages it writes to
 * standard error. Each test builds its own installation, fills it through the test support helpers
 * and closes the database before cli() starts the child. The PDFs written are then read back with
 * the pdftotext, pdffonts, pdftoppm and zbarimg command-line tools through output(). The
 * assertions treat exit code 0 as success, 1 as a failure while working and 2 as a usage error.
 */
#include <QProcess>
#include <QtTest>

#include "../documents/StatementFixture.h"
#include "insurer/ReceivedFileWriter.h"
#include "support/TestSupport.h"

using namespace quorvel;

// quorvel-cli pdf: the statement PDF without a display.
class TestCliPdf : public QObject {
    Q_OBJECT
private slots:
    void writesTheStatementAndPrintsItsPath();
    void summaryLeavesOutTheLivesWithoutMovement();
    void folderThatCannotBeWrittenFails();
    void badArgumentsAreUsageErrors();
    // Supplies the longa column that simulatorSlipsReadBack fetches; Qt Test runs that test once
    // per row, once in the short layout and once in the long one.
    void simulatorSlipsReadBack_data();
    void simulatorSlipsReadBack();
    void digitsThatDoNotHoldWarnAndStillSucceed();
};

namespace {

// Outcome of one child run: its exit code and both streams decoded as UTF-8. The tests read the
// written paths from out and the messages from err.
struct Run {
    int code;
    QString out;
    QString err;
};

// Starts quorvel-cli with ARGS, waits up to 120000 ms and returns what the child reported. When
// withoutPlatform is set, the three variables below are removed from a copy of the system
// environment, so the child starts with no platform and no display to fall back on.
Run cli(const QStringList& args, bool withoutPlatform = false) {
    QProcess p;
    if (withoutPlatform) {
        // No platform named and no display: the command picks offscreen.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        p.setProcessEnvironment(env);
    }
    p.start(test::binary(QStringLiteral("quorvel-cli")), args);
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Runs an external tool and keeps only its standard output; the exit code is not looked at, so a
// tool that fails or is absent yields empty text and the callers' content checks fail instead.
QString output(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Adds one invoice and two blocks of lives through insertLives with different arguments, which the
// summary test later tells apart. It then closes the database so the child process has it to
// itself, and returns the folder that is passed as --home.
QString prepared(test::Installation& inst) {
    test::insertInvoice(inst.db);
    test::insertLives(inst.db, 1, 5, 0);
    test::insertLives(inst.db, 50, 2, 1);
    inst.db.close();
    return inst.root();
}

// Success line the command writes to standard error; tests check it is present on success and
// absent on failure.
const QString kSucesso = QStringLiteral("Geração do Boleto/Fatura em PDF Gerados c/ Sucesso!!");

}  // namespace

// Runs with no platform and no display in the environment, so a pass also shows that the command
// picks a platform on its own.
void TestCliPdf::writesTheStatementAndPrintsItsPath() {
    test::Installation inst;
    const QString root = prepared(inst);
    const Run r = cli({QStringLiteral("--home"), root, QStringLiteral("pdf"), test::kCodigo,
                       QStringLiteral("4711"), QStringLiteral("0")},
                      true);
    QCOMPARE(r.code, 0);
    const QString path = QDir(root).filePath(
        QStringLiteral("PDF/Fatura 12345678901 n.4711 0 vigência 01122026.PDF"));
    // Standard output is exactly the statement's path and one newline, so a script can use it as
    // it is; the file name carries the code, the 4711 and 0 given as arguments, and a date stamp.
    QCOMPARE(r.out, path + QLatin1Char('\n'));
    QVERIFY(r.err.contains(kSucesso));
    // The invoice names no bank: its slip is printed elsewhere.
    QVERIFY(r.err.indexOf(QStringLiteral("Boleto impresso por outra filial")) >= 0);
    // The notice must come before the success line, not merely somewhere in err.
    QVERIFY(r.err.indexOf(QStringLiteral("Boleto impresso por outra filial")) <
            r.err.indexOf(kSucesso));
    QVERIFY(r.err.contains(QStringLiteral("Os Arquivos Encontram-se no Diretório ") +
                           QDir(root).filePath(QStringLiteral("PDF"))));

    // -layout keeps the columns in place; the trailing - sends the text to standard output, where
    // output() collects it.
    const QString text =
        output(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // Each fragment is checked on its own and named in the failure message, so a missing field is
    // identified directly.
    for (const char* expected : {"004711.0", "METALÚRGICA AURORA", "CAMPINAS", "13015.904",
                                 "012.345.678/0001-95", "CORRETORA SOL", "12345.6", "1.23.45",
                                 "05/12/2026", "20/12/2026", "1234,56", "VIDA 0001", "INCLUÍDOS"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);

    // mid(2) drops pdffonts' two header lines (column titles and dashes), leaving one line per
    // font.
    const QStringList fonts = output(QStringLiteral("pdffonts"), {path})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                  .mid(2);
    // Without this check an empty font list would let the loop below pass vacuously.
    QVERIFY(!fonts.isEmpty());
    for (const QString& line : fonts) {
        const QStringList cols = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The first column is the font name; every font in the PDF must be from the Liberation
        // family.
        QVERIFY2(cols.first().contains(QStringLiteral("Liberation")), qPrintable(line));
        // The emb column is found as the first token reading yes or no rather than at a fixed
        // index, because font types can span several words. indexOf gives -1 when no such token
        // exists, and emb > 0 rules that out along with the name column.
        const int emb = int(cols.indexOf(QRegularExpression(QStringLiteral("^(yes|no)$"))));
        QVERIFY2(emb > 0 && cols.at(emb) == QStringLiteral("yes"), qPrintable(line));
    }
}

// The full statement is written first and its path kept. The summary run must then produce its own
// file that leaves out VIDA 0001 but keeps VIDA 0050, while the full statement still lists VIDA
// 0001.
void TestCliPdf::summaryLeavesOutTheLivesWithoutMovement() {
    test::Installation inst;
    const QString root = prepared(inst);
    const Run full = cli({QStringLiteral("--home"), root, QStringLiteral("pdf"), test::kCodigo,
                          QStringLiteral("4711"), QStringLiteral("0")});
    QCOMPARE(full.code, 0);
    // Takes the last non-blank line of the output as the path, trimming both the whole output and
    // that line.
    const QString statement = full.out.trimmed().split(QLatin1Char('\n')).last().trimmed();
    const Run r = cli({QStringLiteral("--home"), root, QStringLiteral("pdf"), test::kCodigo,
                       QStringLiteral("4711"), QStringLiteral("0"), QStringLiteral("--summary")});
    QCOMPARE(r.code, 0);
    // Its own name: the full statement stays as it was.
    QCOMPARE(QFileInfo(r.out.trimmed()).fileName(),
             QStringLiteral("Fatura Resumida 12345678901 n.4711 0 vigência 01122026.PDF"));
    const QString text =
        output(QStringLiteral("pdftotext"), {r.out.trimmed(), QStringLiteral("-")});
    QVERIFY(!text.contains(QStringLiteral("VIDA 0001")));
    QVERIFY(text.contains(QStringLiteral("VIDA 0050")));
    const QString fullText = output(QStringLiteral("pdftotext"), {statement, QStringLiteral("-")});
    QVERIFY2(fullText.contains(QStringLiteral("VIDA 0001")), qPrintable(statement));
}

void TestCliPdf::folderThatCannotBeWrittenFails() {
    // The file's place in PDF/ is taken by a folder: the statement cannot be
    // put there, whoever runs this (permissions do not stop root).
    test::Installation inst;
    const QString root = prepared(inst);
    const QString taken = QDir(root).filePath(
        QStringLiteral("PDF/Fatura 12345678901 n.4711 0 vigência 01122026.PDF"));
    // mkpath of taken/x makes the statement's own path a folder that is not empty, so the command
    // cannot put a file there.
    QVERIFY(QDir().mkpath(taken + QStringLiteral("/x")));
    const Run r = cli({QStringLiteral("--home"), root, QStringLiteral("pdf"), test::kCodigo,
                       QStringLiteral("4711"), QStringLiteral("0")});
    // A working failure: exit 1, nothing on standard output, no success line, and the error names
    // the printing class.
    QCOMPARE(r.code, 1);
    QVERIFY(r.out.isEmpty());
    QVERIFY(!r.err.contains(kSucesso));
    QVERIFY2(r.err.contains(QStringLiteral("Classe Imprime Fatura -IMPR_FATURA")),
             qPrintable(r.err));
    // No partial or stray file may be left in PDF/; it holds only the blocking folder.
    QCOMPARE(QDir(QDir(root).filePath(QStringLiteral("PDF"))).entryList(QDir::Files),
             QStringList());
}

void TestCliPdf::badArgumentsAreUsageErrors() {
    test::Installation inst;
    const QString root = prepared(inst);
    // Each list exits with 2: one with the third argument missing, one with a non-numeric invoice
    // and one with a negative last number.
    for (const QStringList& a :
         {QStringList{test::kCodigo, QStringLiteral("4711")},
          QStringList{test::kCodigo, QStringLiteral("x"), QStringLiteral("0")},
          QStringList{test::kCodigo, QStringLiteral("4711"), QStringLiteral("-1")}}) {
        const Run r = cli(QStringList{QStringLiteral("--home"), root, QStringLiteral("pdf")} + a);
        QCOMPARE(r.code, 2);
    }
    // An invoice that is well formed but not in the database is a working failure (1), not a usage
    // error, and no PDF is written for it.
    const Run missing = cli({QStringLiteral("--home"), root, QStringLiteral("pdf"), test::kCodigo,
                             QStringLiteral("4712"), QStringLiteral("0")});
    QCOMPARE(missing.code, 1);
    QVERIFY(missing.err.contains(QStringLiteral("Fatura/boleto não encontrado")));
    QVERIFY(!QFileInfo::exists(QDir(root).filePath(
        QStringLiteral("PDF/Fatura 12345678901 n.4712 0 vigência 01122026.PDF"))));
}

void TestCliPdf::simulatorSlipsReadBack_data() {
    QTest::addColumn<bool>("longa");
    QTest::newRow("invoice slip") << false;
    QTest::newRow("life-company slip") << true;
}

void TestCliPdf::simulatorSlipsReadBack() {
    // What the demo receives: the simulator's initial load and invoice,
    // received and printed through the command line, the slip read back
    // by a bar-code reader.
    QFETCH(bool, longa);
    // The installation starts without an invoice here; its database is closed before the first
    // child run.
    test::Installation inst;
    const QString root = inst.root();
    inst.db.close();
    QTemporaryDir in;
    // The initial load is always the old system's; a migrated subgroup then
    // receives its invoices in the long layout.
    const auto file = [&](QChar kind) {
        insurer::FileRequest req;
        req.kind = kind;
        req.variant =
            longa && kind == QLatin1Char('M') ? exchange::Variant::Long : exchange::Variant::Short;
        req.code = test::kCodigo;
        req.seed = 5;
        req.lives = 4;
        req.invoice = 321;
        req.today = QDate(2026, 12, 12);
        const QString path = in.filePath(QStringLiteral("%1.txt").arg(kind));
        insurer::writeReceivedFile(
            path, insurer::encodeFile(insurer::layOut(insurer::buildRecords(req), req.variant)));
        return path;
    };
    // The C file goes in first with --initial-load; the M file is received after it.
    Run r = cli({QStringLiteral("--home"), root, QStringLiteral("receive-file"), test::kCodigo,
                 file(QLatin1Char('C')), QStringLiteral("--initial-load")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // In the longa row the subgroup is marked migrated directly in PARAMETRO before the M file
    // comes, to match the long layout that file is written in.
    if (longa) {
        Database db(QStringLiteral("migrate"));
        QVERIFY(db.open(root + QStringLiteral("/quorvel.db")));
        db.exec(QStringLiteral("UPDATE PARAMETRO SET SBG_MIGR_NTV = 'S'"));
    }
    r = cli({QStringLiteral("--home"), root, QStringLiteral("receive-file"), test::kCodigo,
             file(QLatin1Char('M'))});
    QVERIFY2(r.code == 0, qPrintable(r.err));

    Database db(QStringLiteral("check"));
    QVERIFY(db.open(root + QStringLiteral("/quorvel.db")));
    // FAT_REFATURA is read back and passed as the command's last argument, so the test does not
    // assume its value.
    const QVariant refat = db.scalar(QStringLiteral("SELECT FAT_REFATURA FROM FATURA"));
    // The long layout stores its bar code in BOLETO, the short one in FATURA; either way it must
    // be 44 characters long.
    const QString code = db.scalar(longa ? QStringLiteral("SELECT BOL_COD_BARRAS FROM BOLETO")
                                         : QStringLiteral("SELECT FAT_COD_BARRAS FROM FATURA"))
                             .toString()
                             .trimmed();
    db.close();
    QCOMPARE(code.size(), 44);

    r = cli({QStringLiteral("--home"), root, QStringLiteral("pdf"), test::kCodigo,
             QStringLiteral("321"), refat.toString()});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // Both rows print two paths, the slip first and then the statement.
    const QStringList paths = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(paths.size(), 2);
    QVERIFY(QFileInfo(paths.at(0)).fileName().startsWith(QStringLiteral("Boleto ")));
    QVERIFY(QFileInfo(paths.at(1)).fileName().startsWith(QStringLiteral("Fatura ")));
    // Valid digits: no warning.
    QVERIFY2(!r.err.contains(QStringLiteral("não conferem")), qPrintable(r.err));

    // pdftoppm at 300 dpi with -singlefile writes slip.png from the slip's first page. zbarimg
    // --raw -q prints only the decoded data, which must equal the stored bar code.
    const QString png = in.filePath(QStringLiteral("slip"));
    output(QStringLiteral("pdftoppm"),
           {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-singlefile"),
            QStringLiteral("-png"), paths.at(0), png});
    QCOMPARE(output(QStringLiteral("zbarimg"),
                    {QStringLiteral("--raw"), QStringLiteral("-q"), png + QStringLiteral(".png")})
                 .trimmed(),
             code);
}

// Builds the invoice with a bank and a bar code whose typed line does not match it. The command
// must warn once about the mismatch and still write both files with exit 0.
void TestCliPdf::digitsThatDoNotHoldWarnAndStillSucceed() {
    test::Installation inst;
    // A typed line that belongs to another bar code.
    test::insertInvoice(
        inst.db, {},
        {{QStringLiteral("FAT_COD_BANCO"), QStringLiteral("001-9")},
         {QStringLiteral("FAT_COD_BARRAS"),
          QStringLiteral("00193373700000001000500940144816060680935031")},
         {QStringLiteral("FAT_BARRAS"),
          QStringLiteral("00190.00009 02345.678904 00000.017186 1 16660000010000")}});
    const QString root = inst.root();
    inst.db.close();
    const Run r = cli({QStringLiteral("--home"), root, QStringLiteral("pdf"), test::kCodigo,
                       QStringLiteral("4711"), QStringLiteral("0")});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 2);
    QVERIFY2(r.err.contains(QStringLiteral("a linha digitável e o código de barras não trazem os "
                                           "mesmos dígitos")),
             qPrintable(r.err));
    // Exactly one mismatch warning; any more would also fail.
    QCOMPARE(r.err.count(QStringLiteral("não conferem")), 1);
    QVERIFY(r.err.contains(kSucesso));
}

QTEST_MAIN(TestCliPdf)
#include "tst_cli_pdf.moc"
