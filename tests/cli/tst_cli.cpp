#include <QProcess>
#include <QtTest>

#include "support/TestSupport.h"

using namespace quorvel;

class TestCli : public QObject {
    Q_OBJECT
private slots:
    void infoListsRootVersionAndSubgroups();
    void unknownCommandIsAUsageError();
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

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
