/*
 * Checks the list export from start to finish. sample fills a Tabela with screen texts, and
 * exportOf turns it into an ExportList with one kind per column. exportList then writes a workbook
 * or a semicolon-separated text, chosen by the file's extension. The workbook is read back through
 * test::readXlsx as tab-separated facts and compared cell by cell, and the text file is compared
 * byte by byte. Other tests cover stopping from the progress callback, a failed write, file names,
 * and how exportAmount and exportInteger read a cell.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "common/ListExport.h"
#include "common/Tabela.h"
#include "support/XlsxReadBack.h"

using namespace quorvel;

// A list written to a spreadsheet reads back cell by cell: identifications
// as text with their leading zeros, amounts and counts as numbers, dates as
// dates; a file cut short is never left.
class TestListExport : public QObject {
    Q_OBJECT
private slots:
    void xlsxReadsBackCellByCell();
    void csvIsByteExact();
    void stoppedOrFailedLeavesNoFile_data();
    void stoppedOrFailedLeavesNoFile();
    void namesAndFormats();
    void readsCellsAsShown_data();
    void readsCellsAsShown();

private:
    // Fills the Tabela it is given. Each caller keeps that Tabela in scope while the returned list
    // is written.
    static ExportList sample(Tabela& t);
    // Temporary directory shared by the tests of this object and removed with it.
    QTemporaryDir m_dir;
};

// Texts as a screen shows them, and values as a model holds them.
ExportList TestListExport::sample(Tabela& t) {
    t.titulos = {QStringLiteral("CPF"), QStringLiteral("Nome"), QStringLiteral("Valor"),
                 QStringLiteral("Nascim"), QStringLiteral("Vidas")};
    // Rows follow the kinds given to exportOf by position. "1.234.567,89" becomes the number
    // 1234567.89. "05/03/1980" and "2000-02-29" both become dates, so a date column accepts either
    // layout. "1.234" becomes the count 1234.
    t.linhas = {
        {QStringLiteral("01234567890"), QStringLiteral("Conceição; \"Zé\" Araújo"),
         QStringLiteral("1.234.567,89"), QStringLiteral("05/03/1980"), QStringLiteral("1.234")},
        {QStringLiteral("00000000191"), QStringLiteral("Ana\nMaria"), QStringLiteral("-0,05"),
         QStringLiteral("2000-02-29"), QStringLiteral("7")},
        // Cells that do not read as their column's kind stay as text.
        // A dot never stands for the decimal point: 1500.5 is not 15.005,00.
        // A text of spaces only is an empty cell in the workbook.
        {QStringLiteral("007"), QStringLiteral("   "), QStringLiteral("1500.5"),
         QStringLiteral("sem data"), QStringLiteral("12.34")},
    };
    return exportOf(QStringLiteral("Consulta"), t,
                    {ColumnKind::Text, ColumnKind::Text, ColumnKind::Amount, ColumnKind::Date,
                     ColumnKind::Integer});
}

void TestListExport::xlsxReadsBackCellByCell() {
    Tabela t;
    // A file name in the form exportFileName builds, with spaces, is written as it is.
    const QString path = m_dir.filePath(QStringLiteral("Consulta 12345678901 2026-12-13.xlsx"));
    const ExportResult r = exportList(sample(t), path);
    QVERIFY2(r.ok, qPrintable(r.error));
    // The file may be read and written by its owner, with nothing set for group or others.
    QCOMPARE(QFile::permissions(path),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    QVERIFY(!QFile::exists(path + QStringLiteral(".parcial")));

    // Widths are taken apart from the other facts and checked loosely below, because only their
    // count and order are fixed here.
    QStringList facts = test::readXlsx(path);
    QStringList widths;
    for (const QString& f : facts) {
        if (f.startsWith(QLatin1String("width\t")))
            widths << f;
    }
    facts.removeIf([](const QString& f) { return f.startsWith(QLatin1String("width\t")); });
    // Each fact holds the cell, its type (s text, n number, d date), the value, the number format
    // and a last field that is 1 on the header row and 0 elsewhere. B4 is missing because a cell
    // of spaces only is left empty. The newline in the name reads back as an escaped \n.
    const QStringList expected = {
        QStringLiteral("sheet\tConsulta"),
        QStringLiteral("freeze\tA2"),
        QStringLiteral("filter\tA1:E4"),
        QStringLiteral("cell\tA1\ts\tCPF\tGeneral\t1"),
        QStringLiteral("cell\tB1\ts\tNome\tGeneral\t1"),
        QStringLiteral("cell\tC1\ts\tValor\tGeneral\t1"),
        QStringLiteral("cell\tD1\ts\tNascim\tGeneral\t1"),
        QStringLiteral("cell\tE1\ts\tVidas\tGeneral\t1"),
        QStringLiteral("cell\tA2\ts\t01234567890\tGeneral\t0"),
        QStringLiteral("cell\tB2\ts\tConceição; \"Zé\" Araújo\tGeneral\t0"),
        QStringLiteral("cell\tC2\tn\t1234567.89\t#,##0.00\t0"),
        QStringLiteral("cell\tD2\td\t1980-03-05\tdd/mm/yyyy\t0"),
        QStringLiteral("cell\tE2\tn\t1234\tGeneral\t0"),
        QStringLiteral("cell\tA3\ts\t00000000191\tGeneral\t0"),
        QStringLiteral("cell\tB3\ts\tAna\\nMaria\tGeneral\t0"),
        QStringLiteral("cell\tC3\tn\t-0.05\t#,##0.00\t0"),
        QStringLiteral("cell\tD3\td\t2000-02-29\tdd/mm/yyyy\t0"),
        QStringLiteral("cell\tE3\tn\t7\tGeneral\t0"),
        QStringLiteral("cell\tA4\ts\t007\tGeneral\t0"),
        QStringLiteral("cell\tC4\ts\t1500.5\tGeneral\t0"),
        QStringLiteral("cell\tD4\ts\tsem data\tGeneral\t0"),
        QStringLiteral("cell\tE4\ts\t12.34\tGeneral\t0"),
    };
    QCOMPARE(facts, expected);
    // Every column sized to its widest content: the name wider than the CPF.
    QCOMPARE(widths.size(), 5);
    // The second column holds a longer name than the first column's eleven-digit texts. The first
    // column is at least 11 wide, enough for those digits.
    QVERIFY(widths.at(1).section(u'\t', 2).toDouble() > widths.at(0).section(u'\t', 2).toDouble());
    QVERIFY(widths.at(0).section(u'\t', 2).toDouble() >= 11);
}

void TestListExport::csvIsByteExact() {
    Tabela t;
    // The extension in upper case still picks the semicolon-separated format.
    const QString path = m_dir.filePath(QStringLiteral("lista.CSV"));
    const ExportResult r = exportList(sample(t), path);
    QVERIFY2(r.ok, qPrintable(r.error));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Rows end in CR LF and fields are split by semicolons. A field holding a semicolon, quote or
    // newline is quoted, with inner quotes doubled and the newline kept raw. Amounts lose their
    // grouping points but keep the comma. The ISO date is rewritten as day/month/year. Unlike the
    // workbook, the cell of spaces keeps its spaces, and the unreadable cells stay as text.
    const QByteArray expected =
        "\xEF\xBB\xBF"
        "CPF;Nome;Valor;Nascim;Vidas\r\n"
        "01234567890;\"Concei\xC3\xA7\xC3\xA3o; \"\"Z\xC3\xA9\"\" Ara\xC3\xBAjo\";1234567,89;"
        "05/03/1980;1234\r\n"
        "00000000191;\"Ana\nMaria\";-0,05;29/02/2000;7\r\n"
        "007;   ;1500.5;sem data;12.34\r\n";
    QCOMPARE(f.readAll(), expected);
    QCOMPARE(f.permissions(),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

// Each format gets two cases: stopping from the progress callback, and a folder in place of the
// target file.
void TestListExport::stoppedOrFailedLeavesNoFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("stop");
    QTest::addColumn<bool>("folderInTheWay");
    for (const char* ext : {"xlsx", "csv"}) {
        const QString e = QString::fromLatin1(ext);
        QTest::newRow(qPrintable(e + QStringLiteral(" stopped"))) << e << true << false;
        QTest::newRow(qPrintable(e + QStringLiteral(" folder in the way"))) << e << false << true;
    }
}

void TestListExport::stoppedOrFailedLeavesNoFile() {
    QFETCH(QString, name);
    QFETCH(bool, stop);
    QFETCH(bool, folderInTheWay);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lista.") + name);
    // With no folder in the way, an older file already holds the target name and must survive the
    // failed export unchanged.
    if (folderInTheWay) {
        QVERIFY(QDir().mkdir(path));
    } else {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("anterior");
    }
    ExportList l;
    l.name = QStringLiteral("Lista");
    l.columns = {{QStringLiteral("Nome"), ColumnKind::Text}};
    // A thousand one-column rows, each cell holding its row number.
    l.rows = 1000;
    l.cell = [](qsizetype r, int) { return QVariant(QString::number(r)); };
    qsizetype seen = 0;
    // The callback receives a count of rows and answers whether to go on. With stop set, it first
    // answers false at 512, and the export is expected to stop right there, so seen ends at 512.
    // Without stop, it always answers true and the folder makes the write fail.
    const ExportResult r = exportList(l, path, [&seen, stop](qsizetype n) {
        seen = n;
        return !stop || n < 512;
    });
    QVERIFY(!r.ok);
    QCOMPARE(r.cancelled, stop);
    // A stop is reported as cancelled with no error text. A failure gives an error that names the
    // path.
    QCOMPARE(r.error.isEmpty(), stop);
    if (stop)
        QCOMPARE(seen, 512);
    QVERIFY(!QFile::exists(path + QStringLiteral(".parcial")));
    if (folderInTheWay) {
        QVERIFY(QFileInfo(path).isDir());
        QVERIFY(r.error.contains(path));
    } else {
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("anterior"));
    }
    // Exactly one entry is left: the older file or the folder, with nothing partial beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 1);
}

void TestListExport::namesAndFormats() {
    // The file name joins the list name, the identifier and the ISO date, with .xlsx by default. A
    // slash in the list name becomes a hyphen, and an empty identifier is left out along with its
    // space.
    QCOMPARE(exportFileName(QStringLiteral("Consulta"), QStringLiteral("12345678901"),
                            QDate(2026, 12, 13)),
             QStringLiteral("Consulta 12345678901 2026-12-13.xlsx"));
    QCOMPARE(exportFileName(QStringLiteral("Erros/Avisos"), QString(), QDate(2026, 1, 2),
                            ExportFormat::Csv),
             QStringLiteral("Erros-Avisos 2026-01-02.csv"));
    // The extension is matched without regard to case. ".xls", or a name with no dot before the
    // extension text, gives no format.
    QCOMPARE(exportFormatOf(QStringLiteral("a.XLSX")), ExportFormat::Xlsx);
    QCOMPARE(exportFormatOf(QStringLiteral("a.csv")), ExportFormat::Csv);
    QVERIFY(!exportFormatOf(QStringLiteral("a.xls")));
    QVERIFY(!exportFormatOf(QStringLiteral("xlsx")));
    // A name the extension does not tell is refused before anything is made.
    QTemporaryDir dir;
    ExportList l;
    // An empty ExportList with a .txt path is refused from its extension alone, and the directory
    // stays empty.
    const ExportResult r = exportList(l, dir.filePath(QStringLiteral("lista.txt")));
    QVERIFY(!r.ok);
    QVERIFY(r.error.startsWith(QStringLiteral("O arquivo deve terminar em .xlsx ou .csv")));
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestListExport::readsCellsAsShown_data() {
    QTest::addColumn<QVariant>("cell");
    QTest::addColumn<qint64>("cents");    // -1: not an amount
    QTest::addColumn<qint64>("integer");  // -1: not an integer
    // cents holds the amount in hundredths. A dot is read only as a thousands point with exactly
    // three digits after it, so "1.234" is both 1234,00 and the count 1234. "12.34", "12.3456",
    // ".123" and "1.234." are refused.
    QTest::newRow("grouped") << QVariant(QStringLiteral("1.234.567,89")) << qint64(123456789)
                             << qint64(-1);
    QTest::newRow("plain") << QVariant(QStringLiteral("1234,5")) << qint64(123450) << qint64(-1);
    QTest::newRow("negative") << QVariant(QStringLiteral("-0,05")) << qint64(-5) << qint64(-1);
    QTest::newRow("count") << QVariant(QStringLiteral("1.234")) << qint64(123400) << qint64(1234);
    QTest::newRow("whole") << QVariant(QStringLiteral("7")) << qint64(700) << qint64(7);
    // A stored double reads as an amount but not as a count, since it has a fraction. A stored
    // integer reads as both.
    QTest::newRow("stored double") << QVariant(1234.5) << qint64(123450) << qint64(-1);
    QTest::newRow("stored integer") << QVariant(qint64(42)) << qint64(4200) << qint64(42);
    // Texts refused as both: a misplaced point, more than one comma, a trailing comma, a doubled
    // sign, a space or a currency prefix, and the empty text.
    for (const char* bad : {"12.34", "1.23,00", "12.3456", ".123", "1.234.", "1,2,3", "", "1 234",
                            "--1", "1,", "R$ 1,00"})
        QTest::newRow(bad) << QVariant(QString::fromLatin1(bad)) << qint64(-1) << qint64(-1);
    QTest::newRow("null") << QVariant() << qint64(-1) << qint64(-1);
}

void TestListExport::readsCellsAsShown() {
    QFETCH(QVariant, cell);
    QFETCH(qint64, cents);
    QFETCH(qint64, integer);
    const std::optional<Money> m = exportAmount(cell);
    QCOMPARE(m ? m->cents() : qint64(-1), cents);
    const std::optional<qint64> n = exportInteger(cell);
    QCOMPARE(n ? *n : qint64(-1), integer);
}

QTEST_GUILESS_MAIN(TestListExport)
#include "tst_listexport.moc"
