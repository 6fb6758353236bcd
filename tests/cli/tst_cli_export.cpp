/*
 * Checks the --output option of quorvel-cli's list commands. Each command runs once to print
 * tab-separated rows and again to write a file, and the two results are compared. Spreadsheets are
 * read back through test::xlsxRows for cell text and through test::readXlsx for per-cell facts
 * such as type and number format. CSV files are compared byte for byte: byte order mark,
 * semicolons, CR LF ends and quoted fields. Columns whose shown text differs from the stored
 * value, such as amounts with a decimal comma, are left out of sameColumns and checked cell by
 * cell. Usage errors must exit 2, failures 1, and neither may leave a file behind.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "../documents/StatementFixture.h"
#include "support/TestSupport.h"
#include "support/XlsxReadBack.h"

using namespace quorvel;

// --output FILE on the list commands: the list the command prints, written
// as a spreadsheet (the extension chooses XLSX or CSV), row for row.
class TestCliExport : public QObject {
    Q_OBJECT
private slots:
    void consultWritesTheConsultation();
    void viewWritesTheGrid();
    void controlsAndInvoicesWriteTheirLists();
    void refusals();
};

namespace {

// Every run goes through test::runProgram with --home set to the installation root ahead of the
// command's own arguments.
test::ProgramRun cli(const QString& root, const QStringList& args) {
    return test::runProgram(QStringLiteral("quorvel-cli"),
                            QStringList{QStringLiteral("--home"), root} + args);
}

// The tab-separated lines of a command's list.
QList<QStringList> tabRows(const QString& out) {
    // An empty line is skipped. For example, "A\tB\nC\n" gives {{"A","B"},{"C"}}.
    QList<QStringList> rows;
    for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts))
        rows << line.split(u'\t');
    return rows;
}

// A missing or unreadable file gives an empty array, so the byte comparison fails instead of
// stopping the test.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The columns of two lists that must read the same.
void sameColumns(const QList<QStringList>& a, const QList<QStringList>& b,
                 const QList<int>& columns) {
    // A QCOMPARE failure returns only from this helper; the calling test carries on but is already
    // marked failed. value(c) yields an empty string for a short row instead of indexing out of
    // range.
    QCOMPARE(a.size(), b.size());
    for (qsizetype r = 0; r < a.size(); ++r) {
        for (int c : columns)
            QCOMPARE(a.at(r).value(c), b.at(r).value(c));
    }
}

// MOV_CPF repeats the identification. The certificate is the text "000123", so its leading zeros
// can be checked in the export.
void insertMovement(Database& db, qint64 ident, const QString& name, int tpmov, double valor) {
    test::insertRow(db, QStringLiteral("MOVIMENTO"),
                    {{QStringLiteral("MOV_CODSBG"), test::kCodigo},
                     {QStringLiteral("MOV_IDENT"), ident},
                     {QStringLiteral("MOV_TIPO"), 1},
                     {QStringLiteral("MOV_NOME"), name},
                     {QStringLiteral("MOV_DTNASC"), QStringLiteral("1980-05-10")},
                     {QStringLiteral("MOV_TPMOV"), tpmov},
                     {QStringLiteral("MOV_VALOR"), valor},
                     {QStringLiteral("MOV_CPF"), ident},
                     {QStringLiteral("MOV_CERTIFIC"), QStringLiteral("000123")},
                     {QStringLiteral("MOV_CERTIFIC_TIT"), 0}});
}

}  // namespace

void TestCliExport::consultWritesTheConsultation() {
    test::Installation inst;
    test::insertInvoice(inst.db);
    // The semicolon and quotes in the name test CSV quoting. The large value tests that no
    // thousands formatting reaches the spreadsheet.
    insertMovement(inst.db, 191, QStringLiteral("ÁGATA; \"A\""), 1, 1234567.89);
    insertMovement(inst.db, 12345678909, QStringLiteral("BRUNO"), 2, 10.5);
    insertMovement(inst.db, 98765432100, QStringLiteral("CAIO"), 7, 0);
    inst.db.close();
    QTemporaryDir out;

    const test::ProgramRun shown = cli(inst.root(), {QStringLiteral("consult"), test::kCodigo});
    QCOMPARE(shown.code, 0);
    const QList<QStringList> tela = tabRows(shown.out);
    // A header plus three movements, each with 14 columns.
    QCOMPARE(tela.size(), 4);
    QCOMPARE(tela.at(0).size(), 14);
    QCOMPARE(tela.at(1).at(2), QStringLiteral("ÁGATA; \"A\""));

    const QString xlsx = out.filePath(QStringLiteral("consulta.xlsx"));
    const test::ProgramRun w = cli(
        inst.root(), {QStringLiteral("consult"), test::kCodigo, QStringLiteral("--output"), xlsx});
    QCOMPARE(w.code, 0);
    QCOMPARE(w.out, xlsx + u'\n');
    const QList<QStringList> planilha = test::xlsxRows(xlsx);
    // Identification, type, name, movement, birth, CPF, certificate: as shown.
    sameColumns(planilha, tela, {0, 1, 2, 4, 5, 6, 9});
    // Column 3, the value, is left out of sameColumns. In the spreadsheet it reads back as a plain
    // number with a dot and no thousands separator: 1234567.89 and 10.5.
    QCOMPARE(planilha.at(1).at(3), QStringLiteral("1234567.89"));
    QCOMPARE(planilha.at(2).at(3), QStringLiteral("10.5"));
    // The certificate stays text, keeping the zeros that a number cell would drop.
    QCOMPARE(planilha.at(1).at(9), QStringLiteral("000123"));

    // The option and the name prefix choose the rows, as on the screen.
    const QString csv = out.filePath(QStringLiteral("excluidos.csv"));
    QCOMPARE(cli(inst.root(), {QStringLiteral("consult"), test::kCodigo, QStringLiteral("--option"),
                               QStringLiteral("Excluídos"), QStringLiteral("--name"),
                               QStringLiteral("c"), QStringLiteral("--output"), csv})
                 .code,
             0);
    const QByteArray bytes = bytesOf(csv);
    QVERIFY(bytes.startsWith("\xEF\xBB\xBFIdentifica\xC3\xA7\xC3\xA3o;Tipo;Nome;Valor;Mov;"));
    // Two CR LFs mean the header and one data row, CAIO's. So the lowercase prefix "c" matched a
    // name starting with a capital C.
    QCOMPARE(bytes.count("\r\n"), 2);
    // The CSV shows the zero amount with a decimal comma, as 0,00, and the birth date as
    // dd/MM/yyyy.
    QVERIFY(bytes.contains("\r\n98765432100;1;CAIO;0,00;7;10/05/1980;98765432100;"));
    // Two newlines are the header plus one row, so the accented prefix "Á" selects only ÁGATA.
    QCOMPARE(cli(inst.root(), {QStringLiteral("consult"), test::kCodigo, QStringLiteral("--name"),
                               QStringLiteral("Á")})
                 .out.count(u'\n'),
             2);
}

void TestCliExport::viewWritesTheGrid() {
    test::Installation inst;
    test::insertInvoice(inst.db);
    test::insertLife(inst.db, 1, 1, QStringLiteral("BIA"),
                     {{QStringLiteral("VIDA_PREMIO_VG"), 1234.5}});
    test::insertLife(inst.db, 2, 0, QStringLiteral("ÁGATA"));
    test::insertLives(inst.db, 10, 300, 0);
    inst.db.close();
    QTemporaryDir out;
    const QStringList view = {QStringLiteral("view"), test::kCodigo, QStringLiteral("4711"),
                              QStringLiteral("0")};
    const test::ProgramRun shown = cli(inst.root(), view);
    QCOMPARE(shown.code, 0);
    // The printed view is a header block, a blank line, then the grid. mid(blank + 2) skips both
    // newlines to reach the grid.
    const qsizetype blank = shown.out.indexOf(QStringLiteral("\n\n"));
    const QList<QStringList> tela = tabRows(shown.out.mid(blank + 2));
    // Two lives inserted one by one plus 300 from insertLives make 302 rows, and a header gives
    // 303.
    QCOMPARE(tela.size(), 303);

    const QString xlsx = out.filePath(QStringLiteral("fatura.xlsx"));
    const test::ProgramRun w =
        cli(inst.root(), view + QStringList{QStringLiteral("--output"), xlsx});
    QCOMPARE(w.code, 0);
    // The header and the totals as before; the file's path in the grid's place.
    QCOMPARE(w.out, shown.out.left(blank + 2) + xlsx + u'\n');
    const QList<QStringList> planilha = test::xlsxRows(xlsx);
    // Codes, certificate, name, birth date, months: as shown.
    sameColumns(planilha, tela, {0, 2, 3, 4, 5, 6});
    const QStringList facts = test::readXlsx(xlsx);
    QVERIFY(facts.contains(QStringLiteral("sheet\tFatura 4711-0")));
    QVERIFY(facts.contains(QStringLiteral("freeze\tA2")));
    // The filter range A1:P303 covers the 16 grid columns (A to P) and all 303 rows, header
    // included. freeze at A2 keeps the header row in view.
    QVERIFY(facts.contains(QStringLiteral("filter\tA1:P303")));
    // A capital as a whole number, the premiums as amounts.
    qsizetype bia = 0;
    // The row is found by name rather than assumed. The same index is valid in the spreadsheet
    // because sameColumns has shown that both hold the rows in the same order.
    while (bia < tela.size() && tela.at(bia).at(3) != QStringLiteral("BIA"))
        ++bia;
    QVERIFY(bia < tela.size());
    // The screen shows the premium as 1234,50. The spreadsheet holds the number 1234.5, and column
    // 7 reads back as a whole number.
    QCOMPARE(tela.at(bia).at(14), QStringLiteral("1234,50"));
    QCOMPARE(planilha.at(bia).at(14), QStringLiteral("1234.5"));
    QCOMPARE(planilha.at(bia).at(7), QStringLiteral("50000"));
}

void TestCliExport::controlsAndInvoicesWriteTheirLists() {
    test::Installation inst;
    test::insertInvoice(inst.db);
    // Each call adds one CONTROLES row for test::kCodigo at 10:00:00.
    const auto log = [&inst](const QString& data, int seq, int tipo, int status,
                             const QString& obs) {
        test::insertRow(inst.db, QStringLiteral("CONTROLES"),
                        {{QStringLiteral("LOG_CODSBG"), test::kCodigo},
                         {QStringLiteral("LOG_DATA"), data},
                         {QStringLiteral("LOG_HORA"), QStringLiteral("10:00:00")},
                         {QStringLiteral("LOG_SEQUENCIA"), seq},
                         {QStringLiteral("LOG_TIPO"), tipo},
                         {QStringLiteral("LOG_STATUS"), status},
                         {QStringLiteral("LOG_OBS"), obs}});
    };
    log(QStringLiteral("01/12/2026"), 1, 2, 1, QString());
    log(QStringLiteral("02/12/2026"), 1, 1, 3, QString());
    log(QStringLiteral("02/12/2026"), 2, 1, 3, QStringLiteral("Vida 0012; CPF \"inválido\""));
    inst.db.close();
    QTemporaryDir out;

    for (const QStringList& cmd :
         {QStringList{QStringLiteral("controls"), test::kCodigo},
          QStringList{QStringLiteral("controls"), test::kCodigo, QStringLiteral("--validation")}}) {
        const test::ProgramRun shown = cli(inst.root(), cmd);
        QCOMPARE(shown.code, 0);
        // Both lists write to the same path. The second run replaces the first file, which has
        // already been checked.
        const QString xlsx = out.filePath(QStringLiteral("controles.xlsx"));
        QCOMPARE(cli(inst.root(), cmd + QStringList{QStringLiteral("--output"), xlsx}).code, 0);
        // The read-back spreadsheet must equal the printed list cell for cell, header included.
        QCOMPARE(test::xlsxRows(xlsx), tabRows(shown.out));
        // Only the default list (two arguments) has to store its first date as a real date cell.
        // For the --validation run (three arguments) the check is skipped.
        QVERIFY(test::readXlsx(xlsx).contains(
                    QStringLiteral("cell\tA2\td\t2026-12-01\tdd/mm/yyyy\t0")) ||
                cmd.size() == 3);
    }
    const QString csv = out.filePath(QStringLiteral("validacao.csv"));
    QCOMPARE(cli(inst.root(), {QStringLiteral("controls"), test::kCodigo,
                               QStringLiteral("--validation"), QStringLiteral("--output"), csv})
                 .code,
             0);
    // An empty OBS becomes an empty field. The OBS holding a semicolon and quotes is wrapped in
    // quotes, with each inner quote doubled.
    QCOMPARE(bytesOf(csv),
             QByteArray("\xEF\xBB\xBF"
                        "Data;Hora;OBS\r\n"
                        "02/12/2026;10:00:00;\r\n"
                        "02/12/2026;10:00:00;\"Vida 0012; CPF \"\"inv\xC3\xA1lido\"\"\"\r\n"));

    const QString faturas = out.filePath(QStringLiteral("faturas.csv"));
    QCOMPARE(cli(inst.root(),
                 {QStringLiteral("invoices"), test::kCodigo, QStringLiteral("--output"), faturas})
                 .code,
             0);
    // The invoice list has a header and one row, with the invoice number printed zero-padded with
    // its suffix after the dot.
    QCOMPARE(bytesOf(faturas), QByteArray("\xEF\xBB\xBF"
                                          "Fatura;In\xC3\xAD"
                                          "cio;T\xC3\xA9rmino\r\n"
                                          "004711.0;01/12/2026;31/12/2026\r\n"));
}

void TestCliExport::refusals() {
    test::Installation inst;
    test::insertInvoice(inst.db);
    inst.db.close();
    QTemporaryDir out;
    const QString txt = out.filePath(QStringLiteral("lista.txt"));
    struct Case {
        QStringList args;
        int code;
    };
    // Code 2 covers misuse: --output with no value, a .txt extension, an unknown --option value,
    // --output on history's file list, or --output given twice. Code 1 covers a command that
    // starts but fails: a missing parent folder or an uninstalled subgroup.
    const QList<Case> cases = {
        {{QStringLiteral("controls"), test::kCodigo, QStringLiteral("--output")}, 2},
        {{QStringLiteral("controls"), test::kCodigo, QStringLiteral("--output"), txt}, 2},
        {{QStringLiteral("consult"), test::kCodigo, QStringLiteral("--output"), txt}, 2},
        {{QStringLiteral("consult"), test::kCodigo, QStringLiteral("--option"),
          QStringLiteral("Nenhum")},
         2},
        // The history's file list is no list of rows.
        {{QStringLiteral("history"), test::kCodigo, QStringLiteral("--output"),
          out.filePath(QStringLiteral("h.xlsx"))},
         2},
        {{QStringLiteral("invoices"), test::kCodigo, QStringLiteral("--output"),
          out.filePath(QStringLiteral("a.csv")), QStringLiteral("--output"),
          out.filePath(QStringLiteral("b.csv"))},
         2},
        // A folder that is not there: nothing written anywhere.
        {{QStringLiteral("invoices"), test::kCodigo, QStringLiteral("--output"),
          out.filePath(QStringLiteral("nada/faturas.xlsx"))},
         1},
        {{QStringLiteral("consult"), QStringLiteral("99999999999"), QStringLiteral("--output"),
          out.filePath(QStringLiteral("c.xlsx"))},
         1},
    };
    for (const Case& c : cases) {
        const test::ProgramRun r = cli(inst.root(), c.args);
        QVERIFY2(r.code == c.code, qPrintable(c.args.join(u' ') + QStringLiteral(": ") + r.err));
        // Every failure with code 1 must explain itself on standard error. A usage error may or
        // may not.
        QVERIFY(!r.err.isEmpty() || c.code == 2);
    }
    // No case may leave anything behind, not even the missing "nada" folder created on the way.
    QVERIFY(QDir(out.path()).isEmpty());
}

// QTEST_GUILESS_MAIN runs the cases under a QCoreApplication, without a display.
QTEST_GUILESS_MAIN(TestCliExport)
#include "tst_cli_export.moc"
