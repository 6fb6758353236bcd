#include <QProcess>
#include <QtTest>

#include "exchange/ReceptionCheck.h"
#include "insurer/ReceivedFileWriter.h"
#include "support/TestSupport.h"

using namespace quorvel;

class TestCliReceive : public QObject {
    Q_OBJECT
private slots:
    void initialLoadThenInvoices();
    void badUsage_data();
    void badUsage();
    void filesOverTheirCapsAreRefused();
};

namespace {

const QString kCode = QStringLiteral("12345678901");

struct Run {
    int code;
    QString out;
    QString err;
};

Run cli(const QStringList& args) {
    QProcess p;
    p.start(test::binary(QStringLiteral("quorvel-cli")), args);
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QString file(const QString& dir, QChar kind, int invoice) {
    insurer::FileRequest req;
    req.kind = kind;
    req.code = kCode;
    req.seed = 3;
    req.lives = 5;
    req.invoice = invoice;
    req.today = QDate::currentDate();
    const QString path = dir + QStringLiteral("/in-%1-%2.txt").arg(kind).arg(invoice);
    insurer::writeReceivedFile(
        path, insurer::encodeFile(insurer::layOut(insurer::buildRecords(req), req.variant)));
    return path;
}

}  // namespace

void TestCliReceive::initialLoadThenInvoices() {
    test::Installation inst;
    const QString home = inst.root();
    inst.db.close();
    QTemporaryDir in;

    Run r = cli({"--home", home, "receive-file", kCode, file(in.path(), 'C', 1), "--initial-load"});
    QCOMPARE(r.code, 0);
    QVERIFY(r.out.contains(QStringLiteral("Atualização Efetuada com Sucesso")));
    QVERIFY(QFileInfo::exists(in.path() + QStringLiteral("/in-C-1.txt")));  // the input stays

    Database db(QStringLiteral("check"));
    QVERIFY(db.open(home + QStringLiteral("/quorvel.db")));
    QCOMPARE(
        db.count(QStringLiteral("SELECT count(*) FROM MOVIMENTO WHERE MOV_CODSBG = ?"), {kCode}),
        5);
    // The invoice's FATURA row cannot be written this time.
    db.exec(
        QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON FATURA BEGIN SELECT "
                       "RAISE(ABORT, 'disco cheio'); END"));
    db.close();
    r = cli({"--home", home, "receive-file", kCode, file(in.path(), 'M', 321)});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QStringLiteral("RECEBER - Recebe: disco cheio")), qPrintable(r.err));
    const QString pending = home + QStringLiteral("/REC/M") + kCode + QStringLiteral(".TXT");
    QVERIFY(QFileInfo::exists(pending));

    QVERIFY(db.open(home + QStringLiteral("/quorvel.db")));
    QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM VIDAS")), 0);
    db.exec(QStringLiteral("DROP TRIGGER falha"));
    db.close();
    // The next invoice: the one left in REC/ goes first.
    r = cli({"--home", home, "receive-file", kCode, file(in.path(), 'M', 322)});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY(!QFileInfo::exists(pending));
    QVERIFY(db.open(home + QStringLiteral("/quorvel.db")));
    QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM FATURA")), 2);
    QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM CONTROLES WHERE LOG_STATUS = 2")), 1);
}

void TestCliReceive::badUsage_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::newRow("no path") << QStringList{"receive-file", kCode} << 2;
    QTest::newRow("bad code") << QStringList{"receive-file", "123", "/x"} << 2;
    QTest::newRow("both kinds") << QStringList{"receive-file", kCode, "/x", "--initial-load",
                                               "--transfer"}
                                << 2;
    QTest::newRow("missing file") << QStringList{"receive-file", kCode, "/nao/existe.txt"} << 1;
}

void TestCliReceive::badUsage() {
    QFETCH(QStringList, args);
    QFETCH(int, code);
    test::Installation inst;
    inst.db.close();
    QCOMPARE(cli(QStringList{"--home", inst.root()} + args).code, code);
}

// Given on disk, a file is capped like an archive: one over the bound is
// refused before it is copied; one with an endless line is refused while it
// is checked and set aside, so the next invoice can come in.
void TestCliReceive::filesOverTheirCapsAreRefused() {
    test::Installation inst;
    const QString home = inst.root();
    inst.db.close();
    QTemporaryDir in;
    Run r = cli({"--home", home, "receive-file", kCode, file(in.path(), 'C', 1), "--initial-load"});
    QCOMPARE(r.code, 0);

    const QString big = file(in.path(), 'M', 321);
    QVERIFY(QFile::resize(big, exchange::kMaximoRecebido + 1));  // sparse
    r = cli({"--home", home, "receive-file", kCode, big});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(exchange::kArquivoGrande), qPrintable(r.err));
    QCOMPARE(QDir(home + QStringLiteral("/REC")).entryList(QDir::Files), QStringList());

    const QString endless = in.filePath(QStringLiteral("endless.txt"));
    {
        QFile f(endless);
        QVERIFY(f.open(QIODevice::WriteOnly));
        const QByteArray block(1024 * 1024, char(0x61 + 112));  // scrambled "a", no CR LF
        for (int i = 0; i < 20; ++i)
            QCOMPARE(f.write(block), block.size());
    }
    r = cli({"--home", home, "receive-file", kCode, endless});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(exchange::kLinhaLonga), qPrintable(r.err));
    QCOMPARE(QDir(home + QStringLiteral("/REC/recusados")).entryList(QDir::Files).size(), 1);

    r = cli({"--home", home, "receive-file", kCode, file(in.path(), 'M', 322)});
    QVERIFY2(r.code == 0, qPrintable(r.err));
}

QTEST_GUILESS_MAIN(TestCliReceive)
#include "tst_cli_receive.moc"
