/*
 * Runs quorvel-cli with --home pointing at a test installation and checks its invoices, view,
 * check and evolution subcommands. The checks cover exit codes (0 on success, 1 when a subgroup,
 * invoice or option is refused, 2 on bad usage, as these tests assert), the exact text printed,
 * and the xlsx files read back. Rows come from the TestSupport helpers, from the conferencia
 * fixture, or from a home built by running quorvel-demo-home. Each test closes the installation's
 * database before the child process opens it. The local run helper collects both streams as UTF-8
 * once the process ends, and grid cuts a view's output at its first blank line.
 */
#include <QProcess>
#include <QtTest>

#include "../documents/CheckFixture.h"
#include "../documents/StatementFixture.h"
#include "support/TestSupport.h"
#include "support/XlsxReadBack.h"

using namespace quorvel;

// quorvel-cli invoices and view: the invoice list and the viewer without a
// display, over hand-made rows and over the demo's received invoices.
class TestCliInvoices : public QObject {
    Q_OBJECT
private slots:
    void invoicesInTheListsOrder();
    void viewPrintsTotalsThenTheGrid();
    void viewFiltersByOptionAndName();
    void viewRefusals();
    void demoHomeHasAStandardAndAMigratedInvoice();
    void checkPrintsSectionsAndFailsWhenATotalIsOff();
    void evolutionPrintsTheTable();
    void checkAndEvolutionToSpreadsheets();
};

namespace {

struct Run {
    int code;
    QString out;
    QString err;
};

// Blocks for up to 120000 ms and only then reads both streams, so each field holds the whole
// output of the run.
Run run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(test::binary(program), args);
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// --home and its root always come before the subcommand and its arguments.
Run cli(const QString& root, const QStringList& args) {
    return run(QStringLiteral("quorvel-cli"), QStringList{QStringLiteral("--home"), root} + args);
}

// The grid's lines of a view's output: after the blank line.
QStringList grid(const QString& out) {
    // Keeps everything after the first "\n\n". For example, "A\tB\n\nMov\tx\nrow\n" gives
    // ["Mov\tx", "row"]. With no blank line the result is empty, so size checks fail instead of
    // indexing past the end.
    const qsizetype blank = out.indexOf(QStringLiteral("\n\n"));
    return blank < 0 ? QStringList() : out.mid(blank + 2).split(u'\n', Qt::SkipEmptyParts);
}

}  // namespace

void TestCliInvoices::invoicesInTheListsOrder() {
    test::Installation inst;
    test::insertInvoice(inst.db);
    test::insertRow(inst.db, QStringLiteral("FATURA"),
                    {{QStringLiteral("FAT_CODSBG"), test::kCodigo},
                     {QStringLiteral("FAT_FATURA"), 1234567},
                     {QStringLiteral("FAT_REFATURA"), 12},
                     {QStringLiteral("FAT_DTINICVIG"), QStringLiteral("2027-01-01")},
                     {QStringLiteral("FAT_DTTERMVIG"), QStringLiteral("2027-01-31")}});
    inst.db.close();
    const Run r = cli(inst.root(), {QStringLiteral("invoices"), test::kCodigo});
    QCOMPARE(r.code, 0);
    // The row inserted here prints before the one from insertInvoice. The invoice number is
    // zero-padded to six digits (4711 becomes 004711), the refatura follows after a dot, and the
    // dates print as dd/MM/yyyy.
    QCOMPARE(r.out, QStringLiteral("1234567.12 vigência 01/01/2027 à 31/01/2027\n"
                                   "004711.0 vigência 01/12/2026 à 31/12/2026\n"));
    // An unknown subgroup exits 1. A missing subgroup argument exits 2.
    QCOMPARE(cli(inst.root(), {QStringLiteral("invoices"), QStringLiteral("99")}).code, 1);
    QCOMPARE(cli(inst.root(), {QStringLiteral("invoices")}).code, 2);
}

void TestCliInvoices::viewPrintsTotalsThenTheGrid() {
    test::Installation inst;
    test::insertInvoice(inst.db);
    test::insertLife(inst.db, 1, 1, QStringLiteral("BIA"));
    test::insertLife(inst.db, 2, 0, QStringLiteral("ÁGATA"));
    inst.db.close();
    const Run r = cli(inst.root(), {QStringLiteral("view"), test::kCodigo, QStringLiteral("4711"),
                                    QStringLiteral("0")});
    QCOMPARE(r.code, 0);
    const QStringList lines = r.out.split(u'\n');
    // The subgroup code is printed with dot separators, followed by the subgroup's name.
    QCOMPARE(lines.at(0), QStringLiteral("Subgrupo\t123456.78.90.1\tMETALÚRGICA AURORA"));
    QCOMPARE(lines.at(1), QStringLiteral("Fatura\t4711/0"));
    QVERIFY(lines.contains(QStringLiteral("Valor Total\t1234,56")));
    QVERIFY(lines.contains(QStringLiteral("Incluídos:\t1")));
    QVERIFY(lines.contains(QStringLiteral("Prêmio AP:\t234,56")));
    QVERIFY(lines.contains(QStringLiteral("Empresa:\t123456.78.90.1")));
    const QStringList g = grid(r.out);
    // One header row plus one row per inserted life gives 3. Every row has 16 tab-separated
    // columns, and amounts use a decimal comma (11,50).
    QCOMPARE(g.size(), 3);
    QCOMPARE(g.at(0).split(u'\t').size(), 16);
    QVERIFY(g.at(0).startsWith(QStringLiteral("Mov\t \tCertificado\tSegurado\tNascimento")));
    QCOMPARE(g.at(1).split(u'\t').mid(0, 5),
             QStringList({"0", " ", "100002", "ÁGATA", "15/03/1980"}));
    QCOMPARE(g.at(2).split(u'\t').at(3), QStringLiteral("BIA"));
    QCOMPARE(g.at(2).split(u'\t').at(15), QStringLiteral("11,50"));
}

void TestCliInvoices::viewFiltersByOptionAndName() {
    test::Installation inst;
    test::insertInvoice(inst.db);
    test::insertLife(inst.db, 1, 1, QStringLiteral("D'ÁVILA"));
    test::insertLife(inst.db, 2, 3, QStringLiteral("DAVI"));
    test::insertLife(inst.db, 3, 7, QStringLiteral("DORA"));
    inst.db.close();
    const QStringList base = {QStringLiteral("view"), test::kCodigo, QStringLiteral("4711"),
                              QStringLiteral("0")};
    Run r = cli(inst.root(),
                base + QStringList{QStringLiteral("--option"), QStringLiteral("Incluídos")});
    QCOMPARE(r.code, 0);
    // The lives of types 1 and 3 (D'ÁVILA and DAVI) are kept, and DORA of type 7 is dropped. With
    // the header that makes 3 rows.
    QCOMPARE(grid(r.out).size(), 3);  // types 1 and 3 when not migrated
    r = cli(inst.root(), base + QStringList{QStringLiteral("--name"), QStringLiteral("d'a")});
    // "d'a" matches D'ÁVILA even though the query is lower case and has no accent. DAVI has no
    // apostrophe and does not match.
    QCOMPARE(grid(r.out).size(), 2);
    QCOMPARE(grid(r.out).at(1).split(u'\t').at(3), QStringLiteral("D'ÁVILA"));
    r = cli(inst.root(), base + QStringList{QStringLiteral("--name"), QStringLiteral("%")});
    // "%" is not taken as a wildcard. No life matches it, so only the header row remains.
    QCOMPARE(grid(r.out).size(), 1);
}

void TestCliInvoices::viewRefusals() {
    test::Installation inst;
    test::insertInvoice(inst.db);
    inst.db.close();
    const QStringList base = {QStringLiteral("view"), test::kCodigo, QStringLiteral("4711"),
                              QStringLiteral("0")};
    // Options a standard subgroup does not show, and unknown ones.
    Run r = cli(inst.root(),
                base + QStringList{QStringLiteral("--option"), QStringLiteral("Reabilitados")});
    // Reabilitados is a known option but is refused for a standard subgroup (1). An unknown
    // option, or --name with no value, is a usage error (2).
    QCOMPARE(r.code, 1);
    QCOMPARE(
        cli(inst.root(), base + QStringList{QStringLiteral("--option"), QStringLiteral("X")}).code,
        2);
    QCOMPARE(cli(inst.root(), base + QStringList{QStringLiteral("--name")}).code, 2);
    r = cli(inst.root(),
            {QStringLiteral("view"), test::kCodigo, QStringLiteral("4711"), QStringLiteral("5")});
    // An existing invoice with a refatura that does not exist is refused with the not-found
    // message. A non-numeric invoice number is a usage error instead.
    QCOMPARE(r.code, 1);
    QVERIFY(r.err.contains(QStringLiteral("Fatura/boleto não encontrado")));
    QCOMPARE(cli(inst.root(),
                 {QStringLiteral("view"), test::kCodigo, QStringLiteral("x"), QStringLiteral("0")})
                 .code,
             2);
}

void TestCliInvoices::demoHomeHasAStandardAndAMigratedInvoice() {
    QTemporaryDir home;
    const Run made = run(QStringLiteral("quorvel-demo-home"), {home.path()});
    QVERIFY2(made.code == 0, qPrintable(made.err));
    for (const QString& code : {QStringLiteral("34567890123"), QStringLiteral("45678901234")}) {
        const Run list = cli(home.path(), {QStringLiteral("invoices"), code});
        QCOMPARE(list.code, 0);
        const QStringList entries = list.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(entries.size(), 1);
        // Parses a list entry such as "004711.0 vigência ...": the text before the first dot is
        // the invoice and the text between the dot and the first space is the refatura.
        const QString invoice = entries.first().section(u'.', 0, 0);
        const QString reinvoice = entries.first().section(u'.', 1).section(u' ', 0, 0);
        const Run view = cli(home.path(), {QStringLiteral("view"), code, invoice, reinvoice});
        QCOMPARE(view.code, 0);
        const QStringList g = grid(view.out);
        // One header row plus 40 lives, the number the demo home gives each of these invoices.
        QCOMPARE(g.size(), 1 + 40);
        const bool migrated = code == QStringLiteral("45678901234");
        // The second header column reads "TP" only for the migrated subgroup, and the company line
        // becomes "Apol/Grupo" in place of "Empresa".
        QCOMPARE(g.at(0).split(u'\t').at(1), migrated ? QStringLiteral("TP") : QStringLiteral(" "));
        QVERIFY(view.out.contains(migrated ? QStringLiteral("Apol/Grupo:\t4567890.1234")
                                           : QStringLiteral("Empresa:\t345678.90.12.3")));
        // The invoice bills every kind of movement the simulator knows.
        QStringList kinds;
        for (const QString& line : g.mid(1))
            kinds << line.section(u'\t', 0, 0);
        // removeDuplicates keeps the first occurrence of each kind, so the comparison also checks
        // the order in which the kinds first appear in the grid.
        kinds.removeDuplicates();
        QCOMPARE(kinds, QStringList({"0", "1", "2", "7"}));
    }
}

void TestCliInvoices::checkPrintsSectionsAndFailsWhenATotalIsOff() {
    {
        test::Installation inst;
        test::conferencia::montar(inst);
        inst.db.close();
        const QStringList args{QStringLiteral("check"), test::kCodigo,
                               QString::number(test::kFatura), QStringLiteral("0")};
        Run r = cli(inst.root(), args);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QStringList linhas = r.out.split(u'\n');
        QVERIFY(linhas.contains(QStringLiteral("Fatura\t4711/0")));
        QVERIFY(linhas.contains(QStringLiteral("Fatura anterior\t4710/0")));
        QVERIFY(linhas.contains(QStringLiteral("Arquivo enviado\t") + test::conferencia::kCopia));
        QVERIFY(linhas.contains(QStringLiteral("Totais\tconfere")));
        // Each table under its title, then its column names.
        for (const QString& t :
             {QStringLiteral("Vidas e capitais"), QStringLiteral("Valores (R$)"),
              QStringLiteral("Vidas por grupo"), QStringLiteral("Alterações da seguradora"),
              QStringLiteral("Vidas que entraram e saíram"), QStringLiteral("Variação do prêmio")})
            QVERIFY2(linhas.contains(QStringLiteral("# ") + t), qPrintable(t));
        // A refused exclusion appears as one row of the insurer's changes, with empty fields
        // between the name and the capital, and the fixture's reason last.
        QVERIFY(
            linhas.contains(QStringLiteral("Recusada\tExcl\t1004\tTit\tVIDA D\t\t\t50.000,00\t") +
                            test::conferencia::kMotivo));
        // A wrong invoice number and bad usage.
        r = cli(inst.root(), {QStringLiteral("check"), test::kCodigo, QStringLiteral("999"),
                              QStringLiteral("0")});
        QCOMPARE(r.code, 1);
        QVERIFY(r.err.contains(QStringLiteral("Fatura/boleto não encontrado")));
        QCOMPARE(cli(inst.root(), {QStringLiteral("check"), test::kCodigo}).code, 2);
        // With --pdf the check's PDF under PDF/, its path on a line of its own.
        r = cli(inst.root(), args + QStringList{QStringLiteral("--pdf")});
        QCOMPARE(r.code, 0);
        // The PDF's name is built from the subgroup code, the invoice and the refatura, inside the
        // installation's PDF directory.
        const QString pdf =
            inst.paths().pdfDir() + QStringLiteral("/Conferencia 12345678901 n.4711 0.PDF");
        QVERIFY(r.out.split(u'\n').contains(QStringLiteral("PDF\t") + pdf));
        QVERIFY(QFile::exists(pdf));
    }
    test::Installation inst;
    // Overriding FAT_PREMIO_AP with 12.99 against the computed 13,00 leaves a difference of -0,01.
    // That is enough to print "não confere" and exit 1.
    test::conferencia::montar(inst, {{QStringLiteral("FAT_PREMIO_AP"), 12.99}});
    inst.db.close();
    const Run r = cli(inst.root(), {QStringLiteral("check"), test::kCodigo,
                                    QString::number(test::kFatura), QStringLiteral("0")});
    QCOMPARE(r.code, 1);
    const QStringList linhas = r.out.split(u'\n');
    QVERIFY(linhas.contains(QStringLiteral("Totais\tnão confere")));
    QVERIFY(linhas.contains(QStringLiteral("Prêmio AP\t12,99\t13,00\t-0,01\tnão confere")));
}

void TestCliInvoices::evolutionPrintsTheTable() {
    test::Installation inst;
    test::conferencia::montar(inst);
    inst.db.close();
    const Run r = cli(inst.root(), {QStringLiteral("evolution"), test::kCodigo});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // The first invoice leaves both variation columns empty. For 4711/0 the values are 6 − 5 = 1
    // life and 81,50 / 6 = 13,58 per life, and 24,00 equals 81,50 − 57,50. The two final empty
    // strings mean the table ends with a blank line.
    QCOMPARE(r.out.split(u'\n'),
             (QStringList{"# Evolução do Subgrupo",
                          "Fatura\tEmissão\tVidas\tVariação de vidas\tPrêmio Total\tIOF\t"
                          "Prêmio por vida\tVariação do prêmio",
                          "4710/0\t05/11/2026\t5\t\t57,50\t0,00\t11,50\t",
                          "4711/0\t05/12/2026\t6\t1\t81,50\t0,00\t13,58\t24,00", "", ""}));
    QCOMPARE(cli(inst.root(), {QStringLiteral("evolution")}).code, 2);
    // No subgroup is a usage error (2). An unknown subgroup is refused (1).
    QCOMPARE(cli(inst.root(), {QStringLiteral("evolution"), QStringLiteral("123")}).code, 1);
}

// --output: the evolution's table to FILE, the check's tables each to a
// file of its own beside FILE, typed as the screens show them.
void TestCliInvoices::checkAndEvolutionToSpreadsheets() {
    test::Installation inst;
    test::conferencia::montar(inst);
    inst.db.close();
    QTemporaryDir out;
    const QString evolucao = out.filePath(QStringLiteral("evolucao.xlsx"));
    Run r = cli(inst.root(),
                {QStringLiteral("evolution"), test::kCodigo, QStringLiteral("--output"), evolucao});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // Standard output holds only the spreadsheet's path.
    QCOMPARE(r.out.trimmed(), evolucao);
    const QList<QStringList> linhas = test::xlsxRows(evolucao);
    QCOMPARE(linhas.size(), 3);
    QCOMPARE(linhas.at(0).mid(0, 3), (QStringList{"Fatura", "Emissão", "Vidas"}));
    // Cells keep their types, so the premium reads back as the number 81.5 rather than the
    // screen's "81,50".
    QCOMPARE(linhas.at(2).mid(0, 5), (QStringList{"4711/0", "05/12/2026", "6", "1", "81.5"}));

    const QString conferencia = out.filePath(QStringLiteral("conferencia.xlsx"));
    r = cli(inst.root(), {QStringLiteral("check"), test::kCodigo, QString::number(test::kFatura),
                          QStringLiteral("0"), QStringLiteral("--output"), conferencia});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // No file is written at the --output path itself. The check writes one file per table beside
    // it, named after that path, the six tables listed in the check test.
    QVERIFY(!QFileInfo::exists(conferencia));
    const QString alteracoes =
        out.filePath(QStringLiteral("conferencia - Alterações da seguradora.xlsx"));
    QVERIFY(r.out.split(u'\n').contains(alteracoes));
    QCOMPARE(QDir(out.path()).entryList({QStringLiteral("conferencia - *.xlsx")}).size(), 6);
    bool achou = false;
    for (const QStringList& l : test::xlsxRows(alteracoes))
        achou = achou || l.mid(0, 5) == QStringList{"Recusada", "Excl", "1004", "Tit", "VIDA D"};
    QVERIFY(achou);
}

QTEST_MAIN(TestCliInvoices)
#include "tst_cli_invoices.moc"
