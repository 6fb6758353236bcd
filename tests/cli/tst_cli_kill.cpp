// quorvel-cli killed with SIGKILL in the middle of a reception and of a
// backup: the database stays whole and as it was, the backup keeps its old
// copy, and running the command again succeeds.
#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QtTest>

#include "insurer/ReceivedFileWriter.h"
#include "support/TestSupport.h"

using namespace quorvel;

namespace {

const QString kCode = QStringLiteral("12345678901");
// Enough lives that the reception's transaction lasts long enough to be
// hit several times, even in a build with sanitizers.
constexpr int kLives = 2000;

QString cli() {
    return test::binary(QStringLiteral("quorvel-cli"));
}

int run(const QStringList& args, QString* err = nullptr) {
    QProcess p;
    p.start(cli(), args);
    p.waitForFinished(600000);
    if (err)
        *err = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QString receivedFile(const QString& dir, QChar kind) {
    insurer::FileRequest req;
    req.kind = kind;
    req.code = kCode;
    req.seed = 11;
    req.lives = kLives;
    req.invoice = kind == QLatin1Char('M') ? 501 : 0;
    req.today = QDate::currentDate();
    const QString path = dir + QStringLiteral("/in-%1.txt").arg(kind);
    insurer::writeReceivedFile(
        path, insurer::encodeFile(insurer::layOut(insurer::buildRecords(req), req.variant)));
    return path;
}

void copyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else if (!QFile::copy(path, target))
            qFatal("cannot copy %s", qPrintable(path));
    }
}

// The whole content, schema included, as the sqlite3 shell writes it. The
// shell rolls back a transaction a killed run left, as any reader would.
QByteArray dump(const QString& db) {
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {db, QStringLiteral(".dump")});
    p.waitForFinished(120000);
    return p.readAllStandardOutput();
}

QString integrity(const QString& db) {
    static int n = 0;
    Database d(QStringLiteral("kill-check%1").arg(++n));
    if (!d.open(db))
        return QStringLiteral("cannot open");
    const QString r = d.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
    d.close();
    return r;
}

QByteArray digest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result();
}

// When a file is present during a run: its longest presence, from the
// start of the process.
struct Window {
    qint64 start = -1;
    qint64 length = 0;
};

// Runs ARGS to the end, watching FILE (the database's journal, the backup's
// file beside) come and go.
Window watch(const QStringList& args, const QString& file, int* exitCode) {
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(cli(), args);
    Window best;
    qint64 since = -1;
    while (!p.waitForFinished(1)) {
        const bool present = QFileInfo::exists(file);
        if (present && since < 0)
            since = t.elapsed();
        if (!present && since >= 0) {
            if (t.elapsed() - since > best.length)
                best = {since, t.elapsed() - since};
            since = -1;
        }
    }
    *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return best;
}

enum class Killed { InWindow, Before, TooLate };

struct Attempt {
    Killed killed = Killed::TooLate;
    qint64 longest = 0;  // the longest presence of the file seen
};

// Starts ARGS and kills it (SIGKILL). With BEFORE >= 0, BEFORE milliseconds
// after its start; else once FILE has been there for FRACTION of LENGTH
// milliseconds without a break. Timed from the file, not from the start,
// so a slower start-up does not move the moment.
Attempt killRun(const QStringList& args, const QString& file, qint64 before, double fraction,
                qint64 length) {
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(cli(), args);
    Attempt a;
    qint64 since = -1;
    for (;;) {
        if (p.waitForFinished(1))
            return a;
        const bool present = QFileInfo::exists(file);
        if (present && since < 0)
            since = t.elapsed();
        if (!present && since >= 0) {
            a.longest = qMax(a.longest, t.elapsed() - since);
            since = -1;
        }
        if (before >= 0 ? t.elapsed() >= before
                        : since >= 0 && t.elapsed() - since >= qint64(fraction * double(length)))
            break;
    }
    p.kill();
    p.waitForFinished(60000);
    a.killed = p.exitStatus() == QProcess::NormalExit ? Killed::TooLate
               : since >= 0                           ? Killed::InWindow
                                                      : Killed::Before;
    return a;
}

// Kills a run in HOME, a fresh copy of FROM, as killRun does. A run that
// ended first (the machine's load varies) is tried again on a new copy,
// timed by the window it showed.
Killed killInCopy(const QString& from, const QString& home, const QStringList& args,
                  const QString& file, qint64 before, double fraction, qint64 length) {
    Attempt a;
    for (int attempt = 0; attempt < 4; ++attempt) {
        QDir(home).removeRecursively();
        copyTree(from, home);
        a = killRun(args, file, before, fraction, length);
        if (a.killed != Killed::TooLate)
            break;
        if (a.longest > 0)
            length = a.longest;
        if (before > 0)
            before /= 2;  // -1 stays: timed by the file
    }
    return a.killed;
}

}  // namespace

class TestCliKill : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void receptionKilled_data();
    void receptionKilled();
    void backupKilled_data();
    void backupKilled();

private:
    QTemporaryDir m_work;
    QString m_base;      // initial load received, invoice not yet
    QString m_received;  // the invoice received as well
    QString m_invoice;
    Window m_reception;
    Window m_backup;
    QByteArray m_baseDump;
};

void TestCliKill::initTestCase() {
    QVERIFY(m_work.isValid());
    m_base = m_work.filePath(QStringLiteral("base"));
    {
        test::Installation inst;
        inst.db.close();
        copyTree(inst.root(), m_base);
    }
    QString err;
    QCOMPARE(run({"--home", m_base, "receive-file", kCode,
                  receivedFile(m_work.path(), QLatin1Char('C')), "--initial-load"},
                 &err),
             0);
    m_invoice = receivedFile(m_work.path(), QLatin1Char('M'));
    m_baseDump = dump(m_base + QStringLiteral("/quorvel.db"));
    QVERIFY(m_baseDump.contains("INSERT INTO MOVIMENTO"));

    // A run to the end shows when the reception's transaction is open.
    m_received = m_work.filePath(QStringLiteral("received"));
    copyTree(m_base, m_received);
    int code = -1;
    m_reception = watch({"--home", m_received, "receive-file", kCode, m_invoice},
                        m_received + QStringLiteral("/quorvel.db-journal"), &code);
    QCOMPARE(code, 0);
    QVERIFY2(m_reception.length > 0, "the reception's transaction was not seen");

    // The backup: one to the end leaves a backup to keep, a second one
    // shows when its file beside is written.
    QCOMPARE(run({"--home", m_received, "backup"}), 0);
    m_backup = watch({"--home", m_received, "backup"},
                     m_received + QStringLiteral("/QUORVEL.BKP.new"), &code);
    QCOMPARE(code, 0);
    QVERIFY2(m_backup.length > 0, "the backup's file beside was not seen");
    qInfo("reception transaction %lld ms after %lld ms; backup %lld ms after %lld ms",
          m_reception.length, m_reception.start, m_backup.length, m_backup.start);
}

void TestCliKill::receptionKilled_data() {
    QTest::addColumn<double>("fraction");  // of the way through the transaction
    QTest::addColumn<bool>("inTransaction");
    QTest::newRow("reading the file") << 0.5 << false;
    QTest::newRow("transaction begun") << 0.0 << true;
    QTest::newRow("a third in") << 0.33 << true;
    QTest::newRow("two thirds in") << 0.66 << true;
}

void TestCliKill::receptionKilled() {
    QFETCH(double, fraction);
    QFETCH(bool, inTransaction);
    const QString home = m_work.filePath(QStringLiteral("r-") + QTest::currentDataTag());
    const QString db = home + QStringLiteral("/quorvel.db");
    const QStringList args{"--home", home, "receive-file", kCode, m_invoice};
    const Killed k = killInCopy(m_base, home, args, db + QStringLiteral("-journal"),
                                inTransaction ? -1 : qint64(fraction * double(m_reception.start)),
                                fraction, m_reception.length);
    QVERIFY2(k != Killed::TooLate, "the run ended before it could be killed");
    if (inTransaction)
        QCOMPARE(k, Killed::InWindow);

    QCOMPARE(integrity(db), QStringLiteral("ok"));
    QVERIFY(dump(db) == m_baseDump);

    QString err;
    const int again = run(args, &err);
    QVERIFY2(again == 0, qPrintable(err));
    QCOMPARE(integrity(db), QStringLiteral("ok"));
    Database check(QStringLiteral("kill-after"));
    QVERIFY(check.open(db));
    QCOMPARE(check.count(QStringLiteral("SELECT count(*) FROM FATURA")), 1);
    QCOMPARE(check.count(QStringLiteral("SELECT count(*) FROM CONTROLES WHERE LOG_STATUS = 2")), 0);
    check.close();
    // Received once: nothing waits in REC/ and nothing was set aside.
    QCOMPARE(QDir(home + QStringLiteral("/REC")).entryList(QDir::Files), QStringList());
    QVERIFY(!QFileInfo::exists(home + QStringLiteral("/REC/recusados")));
}

void TestCliKill::backupKilled_data() {
    QTest::addColumn<double>("fraction");
    QTest::newRow("copy begun") << 0.0;
    QTest::newRow("half way") << 0.5;
}

void TestCliKill::backupKilled() {
    QFETCH(double, fraction);
    const QString home = m_work.filePath(QStringLiteral("b-") + QTest::currentDataTag());
    const QString db = home + QStringLiteral("/quorvel.db");
    const QString backup = home + QStringLiteral("/QUORVEL.BKP");
    const QByteArray before = dump(m_received + QStringLiteral("/quorvel.db"));
    const QByteArray oldBackup = digest(m_received + QStringLiteral("/QUORVEL.BKP"));
    QVERIFY(!oldBackup.isEmpty());

    const QStringList args{"--home", home, "backup"};
    const Killed k = killInCopy(m_received, home, args, backup + QStringLiteral(".new"), -1,
                                fraction, m_backup.length);
    QCOMPARE(k, Killed::InWindow);
    QCOMPARE(integrity(db), QStringLiteral("ok"));
    QVERIFY(dump(db) == before);
    QCOMPARE(digest(backup), oldBackup);  // the old copy, whole

    QCOMPARE(run(args), 0);
    QVERIFY(!QFileInfo::exists(backup + QStringLiteral(".new")));
    QCOMPARE(integrity(backup), QStringLiteral("ok"));
    QVERIFY(dump(backup) == before);
}

QTEST_GUILESS_MAIN(TestCliKill)
#include "tst_cli_kill.moc"
