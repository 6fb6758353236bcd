#include <QtTest>

#include "insurer/HrFile.h"
#include "support/TestSupport.h"

using namespace quorvel;

// quorvel-cli import, end to end on files the insurer simulator writes.
class TestCliImport : public QObject {
    Q_OBJECT
private slots:
    void importaDepoisMassaToda();
    void recusas();
};

namespace {

const QString kCode = QStringLiteral("12345678901");

using Run = test::ProgramRun;

Run cli(const QStringList& args) {
    return test::runProgram(QStringLiteral("quorvel-cli"), args);
}

QByteArray arquivoRH(int vidas) {
    insurer::HrRequest req;
    req.layout = insurer::HrLayout::Current;
    req.seed = 11;
    req.lives = vidas;
    req.tpident = 1;
    req.today = QDate::currentDate();
    return insurer::makeHrFile(req).bytes;
}

QString gravar(const QString& dir, const QString& nome, const QByteArray& bytes) {
    const QString path = dir + QLatin1Char('/') + nome;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

QStringList linhas(const QString& out) {
    return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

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
    QCOMPARE(contar(home), 0);

    // A subgroup waiting for its invoice is refused as "Manutenção" is.
    Database db(QStringLiteral("bloq"));
    QVERIFY(db.open(home + QStringLiteral("/quorvel.db")));
    db.exec(QStringLiteral("UPDATE PARAMETRO SET SBG_BLOQ = 1"));
    db.close();
    r = cli({"--home", home, "--no", "import", kCode, gravar(in.path(), "RH.TXT", arquivoRH(3))});
    QCOMPARE(r.code, 1);
    QVERIFY(r.err.contains(QStringLiteral("Subgrupo aguardando recepção de fatura")));
    QCOMPARE(contar(home), 0);

    QCOMPARE(cli({"--home", home, "import", kCode}).code, 2);
    QCOMPARE(cli({"--home", home, "import", "123", "x.txt"}).code, 1);
}

QTEST_GUILESS_MAIN(TestCliImport)
#include "tst_cli_import.moc"
