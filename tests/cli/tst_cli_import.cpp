/*
 * Runs the quorvel-cli executable as a child process against a test installation that holds one
 * subgroup, and checks its exit code, its messages on standard error, the tab-separated lists on
 * standard output and the MOVIMENTO rows left in quorvel.db. Each test creates a fresh
 * test::Installation and closes its database handle before the CLI starts. HR files come from the
 * insurer simulator and are written into a temporary directory. The helpers build those bytes,
 * write them to disk, split the output into non-empty lines and count the movements afterwards.
 */
#include <QtTest>

#include "insurer/HrFile.h"
#include "support/TestSupport.h"
#include "support/XlsxReadBack.h"

using namespace quorvel;

// quorvel-cli import, end to end on files the insurer simulator writes.
class TestCliImport : public QObject {
    Q_OBJECT
private slots:
    void importaDepoisMassaToda();
    void recusas();
    void listasEmPlanilha();
};

namespace {

// The same code inserts the subgroup, goes on every command line and filters MOV_CODSBG in contar,
// so all three must agree.
const QString kCode = QStringLiteral("12345678901");

using Run = test::ProgramRun;

Run cli(const QStringList& args) {
    return test::runProgram(QStringLiteral("quorvel-cli"), args);
}

// Fixed layout, seed 11 and identification type 1, so the only inputs that change between calls
// are the number of lives and the current date.
QByteArray arquivoRH(int vidas) {
    insurer::HrRequest req;
    req.layout = insurer::HrLayout::Current;
    req.seed = 11;
    req.lives = vidas;
    req.tpident = 1;
    req.today = QDate::currentDate();
    return insurer::makeHrFile(req).bytes;
}

// The path is returned so the call can sit inside a command's argument list. QFile's WriteOnly
// truncates, so writing RH.TXT a second time replaces the first file.
QString gravar(const QString& dir, const QString& nome, const QByteArray& bytes) {
    const QString path = dir + QLatin1Char('/') + nome;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// SkipEmptyParts keeps the trailing newline from adding an entry, so "a\nb\n" gives 2 lines and an
// empty output gives 0.
QStringList linhas(const QString& out) {
    return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Opens a new connection on each call and closes it afterwards, returning -1 when the database
// cannot be opened. WHERE is appended as it stands, so it must begin with " AND".
qint64 contar(const QString& home, const QString& where = QString()) {
    Database db(QStringLiteral("conta"));
    if (!db.open(home + QStringLiteral("/quorvel.db")))
        return -1;
    const qint64 n = db.count(
        QStringLiteral("SELECT count(*) FROM MOVIMENTO WHERE MOV_CODSBG = ?") + where, {kCode});
    db.close();
    return n;
}

}  // namespace

void TestCliImport::importaDepoisMassaToda() {
    test::Installation inst;
    test::insertSubgroup(inst.db, kCode, QStringLiteral("Sub"));
    const QString home = inst.root();
    inst.db.close();
    QTemporaryDir in;
    const QByteArray todo = arquivoRH(20);

    Run r = cli({"--home", home, "--no", "import", kCode, gravar(in.path(), "RH.TXT", todo)});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY(r.err.contains(QStringLiteral("Arquivo Importado com sucesso")));
    // Each line is a life, or a line set aside on standard output.
    QCOMPARE(contar(home) + linhas(r.out).size(), 20);
    // Equal counts with and without the filter mean that every imported row has MOV_TPMOV 1.
    QCOMPARE(contar(home, QStringLiteral(" AND MOV_TPMOV = 1")), contar(home));

    // Half of them as the whole population: the other half is listed.
    QList<QByteArray> metade = todo.split('\n').mid(0, 10);
    const QString parte = gravar(in.path(), "metade.txt", metade.join('\n') + '\n');
    r = cli({"--home", home, "--yes", "import", kCode, parte, "--whole"});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    const qint64 antes = contar(home);
    const QStringList ausentes = linhas(r.out);
    QVERIFY(!ausentes.isEmpty());
    for (const QString& l : ausentes)
        QCOMPARE(l.split(QLatin1Char('\t')).size(), 3);
    QCOMPARE(contar(home), antes);  // listed, not excluded

    // The same with --exclude-missing: pending inclusions go.
    r = cli({"--home", home, "--yes", "import", kCode, parte, "--whole", "--exclude-missing"});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY(r.err.contains(QStringLiteral("Segurados Excluídos com Sucesso")));
    // Excluding removes exactly one row per life listed in the previous run.
    QCOMPARE(contar(home), antes - ausentes.size());
}

void TestCliImport::recusas() {
    test::Installation inst;
    test::insertSubgroup(inst.db, kCode, QStringLiteral("Sub"));
    const QString home = inst.root();
    inst.db.close();
    QTemporaryDir in;

    // A file with errors: the list on standard output, nothing written.
    QByteArray ruim = arquivoRH(3);
    ruim += QByteArray(154, '9') + "\r\n";
    Run r = cli({"--home", home, "--no", "import", kCode, gravar(in.path(), "RUIM.TXT", ruim)});
    QCOMPARE(r.code, 1);
    QVERIFY(r.err.contains(QStringLiteral("Há problemas nos dados abaixo do arq. a importar: ")));
    QCOMPARE(linhas(r.out).size(), 1);
    QVERIFY(linhas(r.out).first().startsWith(QStringLiteral("4\t")));
    QVERIFY(linhas(r.out).first().contains(QStringLiteral("\tTipo Mov. / ")));
    // The refused file leaves the movement table empty.
    QCOMPARE(contar(home), 0);

    // A subgroup waiting for its invoice is refused as "Manutenção" is.
    Database db(QStringLiteral("bloq"));
    QVERIFY(db.open(home + QStringLiteral("/quorvel.db")));
    // Marks the subgroup as blocked. The import that follows must fail with the blocked-subgroup
    // message and write nothing.
    db.exec(QStringLiteral("UPDATE PARAMETRO SET SBG_BLOQ = 1"));
    db.close();
    r = cli({"--home", home, "--no", "import", kCode, gravar(in.path(), "RH.TXT", arquivoRH(3))});
    QCOMPARE(r.code, 1);
    QVERIFY(r.err.contains(QStringLiteral("Subgrupo aguardando recepção de fatura")));
    QCOMPARE(contar(home), 0);

    // A missing file argument is a usage error (2). An unknown subgroup is a refusal (1).
    QCOMPARE(cli({"--home", home, "import", kCode}).code, 2);
    QCOMPARE(cli({"--home", home, "import", "123", "x.txt"}).code, 1);
}

// --output: the error list, and the lives to exclude beside it, hold the
// rows the command prints without it.
void TestCliImport::listasEmPlanilha() {
    test::Installation inst;
    test::insertSubgroup(inst.db, kCode, QStringLiteral("Sub"));
    const QString home = inst.root();
    inst.db.close();
    QTemporaryDir in;
    QTemporaryDir out;
    // Builds the rows the spreadsheet should hold: the title row, then each printed line split on
    // tabs.
    const auto tabulado = [](const QString& titulos, const QString& texto) {
        QList<QStringList> rows = {titulos.split(u'\t')};
        for (const QString& l : linhas(texto))
            rows << l.split(u'\t');
        return rows;
    };

    QByteArray ruim = arquivoRH(3);
    ruim += QByteArray(154, '9') + "\r\n";
    const QString arquivoRuim = gravar(in.path(), "RUIM.TXT", ruim);
    // This run without --output captures the printed rows that the spreadsheet must reproduce.
    Run r = cli({"--home", home, "--no", "import", kCode, arquivoRuim});
    QCOMPARE(r.code, 1);
    const QString erros = out.filePath(QStringLiteral("erros.xlsx"));
    Run w = cli({"--home", home, "--no", "import", kCode, arquivoRuim, "--output", erros});
    QCOMPARE(w.code, 1);
    // With --output, standard output holds only the written file's path.
    QCOMPARE(w.out, erros + u'\n');
    QCOMPARE(test::xlsxRows(erros),
             tabulado(QStringLiteral("Linha\tNome\tLocal dos Erros"), r.out));

    // A full import of 12 lives comes first, so the half-file run has lives to report as missing.
    const QByteArray todo = arquivoRH(12);
    QVERIFY(
        cli({"--home", home, "--no", "import", kCode, gravar(in.path(), "RH.TXT", todo)}).code ==
        0);
    const QString parte =
        gravar(in.path(), "metade.txt", todo.split('\n').mid(0, 6).join('\n') + '\n');
    r = cli({"--home", home, "--yes", "import", kCode, parte, "--whole"});
    QCOMPARE(r.code, 0);
    QVERIFY(!linhas(r.out).isEmpty());
    const QString lista = out.filePath(QStringLiteral("lista.xlsx"));
    w = cli({"--home", home, "--yes", "import", kCode, parte, "--whole", "--output", lista});
    QCOMPARE(w.code, 0);
    // The list of lives to exclude goes to a second file named after the --output file, with a
    // suffix added before the extension.
    const QString ausentes = out.filePath(QStringLiteral("lista - Segurados a Excluir.xlsx"));
    QVERIFY(w.out.endsWith(ausentes + u'\n'));
    QCOMPARE(test::xlsxRows(ausentes), tabulado(QStringLiteral("Ident\tTipo\tNome"), r.out));
}

QTEST_GUILESS_MAIN(TestCliImport)
#include "tst_cli_import.moc"
