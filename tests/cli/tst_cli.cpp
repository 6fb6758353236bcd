#include <QProcess>
#include <QtTest>

#include "support/TestSupport.h"

using namespace quorvel;

class TestCli : public QObject {
    Q_OBJECT
private slots:
    void infoListsRootVersionAndSubgroups();
    void unknownCommandIsAUsageError();
    void scrambleAndUnscrambleKeepTheLineEnds();
    void scrambleRefusesAControlByteAndWritesNothing();
    void backupWritesQuorvelBkp();
};

namespace {
struct Run {
    int code;
    QString out;
    QString err;
};
Run cli(const QStringList& args) {
    QProcess p;
    p.start(test::binary(QStringLiteral("quorvel-cli")), args);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

struct Filtered {
    int code;
    QByteArray out;
    QString err;
};
Filtered filter(const QString& command, const QByteArray& input) {
    QProcess p;
    p.start(test::binary(QStringLiteral("quorvel-cli")), {command});
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitCode(), p.readAllStandardOutput(), QString::fromUtf8(p.readAllStandardError())};
}
}  // namespace

void TestCli::infoListsRootVersionAndSubgroups() {
    test::Installation inst;
    test::insertSubgroup(inst.db, QStringLiteral("20000000002"), QStringLiteral("BETA"));
    test::insertSubgroup(inst.db, QStringLiteral("10000000001"), QStringLiteral("AÇO D'ALVA"));
    inst.db.close();
    const Run r = cli({QStringLiteral("--home"), inst.root(), QStringLiteral("info")});
    QCOMPARE(r.code, 0);
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines, (QStringList{QStringLiteral("Pasta de dados: ") + inst.root(),
                                 QStringLiteral("Versão do banco: 8.1.0"),
                                 QStringLiteral("10000000001  AÇO D'ALVA"),
                                 QStringLiteral("20000000002  BETA")}));
}

void TestCli::unknownCommandIsAUsageError() {
    const Run r = cli({QStringLiteral("nonsense")});
    QCOMPARE(r.code, 2);
    QVERIFY(r.err.contains(QStringLiteral("info")));
}

void TestCli::scrambleAndUnscrambleKeepTheLineEnds() {
    // "AB" CR LF, "Zé 9" LF, "BB" without an end.
    const QByteArray plain("AB\r\nZ\xe9 9\nBB");
    const Filtered s = filter(QStringLiteral("scramble"), plain);
    QCOMPARE(s.code, 0);
    QCOMPARE(s.out, QByteArray("\xb1\xb3\r\n\xca\x79\x91\xa9\n\xb2\xb2"));
    const Filtered u = filter(QStringLiteral("unscramble"), s.out);
    QCOMPARE(u.code, 0);
    QCOMPARE(u.out, plain);
}

void TestCli::scrambleRefusesAControlByteAndWritesNothing() {
    const Filtered s = filter(QStringLiteral("scramble"), QByteArray("AB\r\nA\tB\r\n"));
    QCOMPARE(s.code, 1);
    QVERIFY(s.out.isEmpty());
    QVERIFY2(s.err.contains(QStringLiteral("Linha 2")), qPrintable(s.err));
    QVERIFY(s.err.contains(QStringLiteral("posição 2")));
}

void TestCli::backupWritesQuorvelBkp() {
    test::Installation inst;
    test::insertSubgroup(inst.db, QStringLiteral("10000000001"), QStringLiteral("ALFA"));
    inst.db.close();
    const Run r = cli({QStringLiteral("--home"), inst.root(), QStringLiteral("backup")});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out.trimmed(), inst.paths().backup());
    Database copy(QStringLiteral("copy"));
    QVERIFY(copy.open(inst.paths().backup()));
    QCOMPARE(copy.scalar(QStringLiteral("SELECT SBG_NOME FROM PARAMETRO")).toString(),
             QStringLiteral("ALFA"));
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
