// quorvel-cli killed with SIGKILL in the middle of a reception, of a
// backup and of a send: the database stays whole and as it was, the backup
// keeps its old copy, the server never holds part of an archive under its
// name, and running the command again succeeds, sending the movement once.
#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QtTest>

#include "connlib/Compactacao.h"
#include "connlib/FtpServer.h"
#include "exchange/EnvioPendente.h"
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

// ARGS run in HOME with the library's autostart folder inside it.
void startIn(QProcess& p, const QString& home, const QStringList& args) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    p.setProcessEnvironment(env);
    p.start(cli(), QStringList{QStringLiteral("--home"), home} + args);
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

// What the server's ENV holds: archives under their names, and uploads still
// under their partial names.
struct ServerEnv {
    QStringList whole;
    QStringList partial;
    qint64 partialBytes = 0;
};

ServerEnv serverEnv(const test::FtpServer& server) {
    ServerEnv e;
    const QDir env(server.folder(QStringLiteral("ENV")));
    for (const QFileInfo& f : env.entryInfoList(QDir::Files, QDir::Name)) {
        if (f.fileName().endsWith(QStringLiteral(".part"))) {
            e.partial << f.fileName();
            e.partialBytes += f.size();
        } else {
            e.whole << f.fileName();
        }
    }
    return e;
}

void pointAt(const QString& home, const test::FtpServer& server) {
    QFile ini(home + QStringLiteral("/quorvel.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(QStringLiteral("[ftp]\nhost=127.0.0.1\nport=%1\naccount=%2\npassword=%3\ntls=off\n"
                             "connectTimeout=3\n")
                  .arg(server.port())
                  .arg(test::FtpServer::kUser, test::FtpServer::kPassword)
                  .toUtf8());
}

// Starts a send in HOME and kills it (SIGKILL) as soon as the server's ENV
// shows bytes of its upload under the partial name or, with WHOLE, the
// archive under its own name. False when the send ended first.
bool killSend(const QString& home, const test::FtpServer& server, bool whole) {
    QProcess p;
    startIn(p, home, {QStringLiteral("send"), kCode});
    QElapsedTimer t;
    t.start();
    for (;;) {
        if (p.waitForFinished(1) || t.elapsed() > 300000)
            return false;
        const ServerEnv e = serverEnv(server);
        if (whole ? !e.whole.isEmpty() : e.partialBytes > 0)
            break;
    }
    p.kill();
    p.waitForFinished(60000);
    return p.exitStatus() == QProcess::CrashExit;
}

qint64 countIn(const QString& db, const QString& sql) {
    static int n = 0;
    Database d(QStringLiteral("kill-count%1").arg(++n));
    if (!d.open(db))
        return -1;
    const qint64 c = d.count(sql);
    d.close();
    return c;
}

QString pendingSend(const QString& db) {
    Database d(QStringLiteral("kill-pending"));
    if (!d.open(db))
        return QStringLiteral("cannot open");
    const QString name = exchange::envioPendente(d, kCode);
    d.close();
    return name;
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
    void sendKilled_data();
    void sendKilled();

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

void TestCliKill::sendKilled_data() {
    QTest::addColumn<QStringList>("serverOptions");
    QTest::addColumn<bool>("whole");
    // A slow upload, killed once its first bytes are on the server.
    QTest::newRow("during the upload") << QStringList{"--read-limit", "16384"} << false;
    // The server renames at once and answers late: killed with the archive
    // under its name on the server, before the send was recorded.
    QTest::newRow("right after the upload") << QStringList{"--rename-delay", "4"} << true;
}

void TestCliKill::sendKilled() {
    QFETCH(QStringList, serverOptions);
    QFETCH(bool, whole);
    test::FtpServer server(false, 0, serverOptions);
    QVERIFY2(server.started(), qPrintable(server.error()));
    const QString home = m_work.filePath(QStringLiteral("s-") + QTest::currentDataTag());
    const QString db = home + QStringLiteral("/quorvel.db");
    QDir(home).removeRecursively();
    copyTree(m_base, home);
    pointAt(home, server);
    {
        // Every loaded life excluded: a movement long enough to be cut.
        Database d(QStringLiteral("kill-movement"));
        QVERIFY(d.open(db));
        d.exec(QStringLiteral("UPDATE MOVIMENTO SET MOV_TPMOV = 7"));
        d.close();
    }
    const qint64 rows = countIn(db, QStringLiteral("SELECT count(*) FROM MOVIMENTO"));
    QVERIFY(rows > 1000);

    QVERIFY2(killSend(home, server, whole), "the send ended before it could be killed");
    const ServerEnv cut = serverEnv(server);
    // Never a part of an archive under an archive's name.
    QCOMPARE(cut.whole.size(), whole ? 1 : 0);
    QCOMPARE(integrity(db), QStringLiteral("ok"));
    QCOMPARE(countIn(db, QStringLiteral("SELECT SBG_BLOQ FROM PARAMETRO")), 0);
    const QString pending = pendingSend(db);
    QVERIFY(pending.endsWith(QStringLiteral(".txt")));
    if (whole)
        QCOMPARE(cut.whole.first(), pending.chopped(4) + QStringLiteral(".zsg"));

    // Sent again: the server ends with exactly one archive, whole.
    QProcess again;
    startIn(again, home, {QStringLiteral("send"), kCode});
    QVERIFY(again.waitForFinished(600000));
    QVERIFY2(again.exitStatus() == QProcess::NormalExit && again.exitCode() == 0,
             qPrintable(QString::fromUtf8(again.readAllStandardError())));
    const ServerEnv after = serverEnv(server);
    QCOMPARE(after.partial, QStringList());
    QCOMPARE(after.whole.size(), 1);
    if (whole)
        QCOMPARE(after.whole, cut.whole);  // recorded, not sent a second time
    const QString name = after.whole.first().chopped(4) + QStringLiteral(".txt");
    QTemporaryDir out;
    QVERIFY(quorlink::DescompactarArquivo(
        server.folder(QStringLiteral("ENV/")) + after.whole.first(), out.path(), name));
    const QString kept = home + QStringLiteral("/BKP/") + name;
    QCOMPARE(digest(out.filePath(name)), digest(kept));
    QFile sent(kept);
    QVERIFY(sent.open(QIODevice::ReadOnly));
    QCOMPARE(sent.readAll().count('\n'), rows + 2);  // header, every life, trailer

    QCOMPARE(QDir(home + QStringLiteral("/ENV")).entryList(QDir::Files), QStringList());
    QCOMPARE(countIn(db, QStringLiteral("SELECT SBG_BLOQ FROM PARAMETRO")), 1);
    QCOMPARE(pendingSend(db), QString());
    QCOMPARE(countIn(db, QStringLiteral("SELECT count(*) FROM CONTROLES WHERE LOG_TIPO = 2 AND "
                                        "LOG_STATUS = 1")),
             1);
}

QTEST_GUILESS_MAIN(TestCliKill)
#include "tst_cli_kill.moc"
