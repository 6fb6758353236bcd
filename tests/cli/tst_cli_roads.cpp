/*
 * Drives quorvel-cli as a child process through initial load, send and receive against a real
 * local FTP server whose folders also hold the insurer simulator's books. It then inspects the
 * database, files and permissions the runs leave behind. initTestCase starts one server for the
 * whole run under umask 022, and init empties its ENV, REC, ATIVA and SIM folders before each
 * test. Each test gets a loaded data root from loaded. excludeOne then makes a month's movement by
 * hand, and insurer::Books bills the upload so a later receive finds an invoice. The count helper
 * reopens quorvel.db after each step to read a single number.
 */
#include <sys/stat.h>
#include <QDirIterator>
#include <QProcess>
#include <QtTest>

#include "connlib/FtpServer.h"
#include "database/Database.h"
#include "insurer/Billing.h"
#include "support/TestSupport.h"

using namespace quorvel;

// The command line's connection roads, end to end: a real local FTP server,
// the insurer simulator's books behind it, quorvel-cli run as a program.
class TestCliRoads : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void wholeCycleLeavesOnlyPrivateFiles();
    void repeatedInvoiceThenTheNext();

private:
    std::unique_ptr<test::FtpServer> m_server;
};

namespace {

// Subgroup code used by every publish, bill and command in this file.
const QString kCode = QStringLiteral("12345678901");

// Exit code and both decoded output streams of one finished run.
struct Run {
    int code;
    QString out;
    QString err;
};

// XDG_CONFIG_HOME points into home/config, the folder looseEntries leaves out. QUORVEL_NOW is set
// only when a valid time is given, as ISO text. --home and --yes precede every command, and the
// wait lasts up to 180 seconds.
Run cli(const QString& home, const QStringList& args, const QDateTime& at = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    if (at.isValid())
        env.insert(QStringLiteral("QUORVEL_NOW"), at.toString(Qt::ISODate));
    p.setProcessEnvironment(env);
    p.start(test::binary(QStringLiteral("quorvel-cli")),
            QStringList{QStringLiteral("--home"), home, QStringLiteral("--yes")} + args);
    p.waitForFinished(180000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Truncate replaces any earlier settings, which lets the cycle test switch between a closed port
// and the live server. Also sets TLS off and a 3-second connect timeout.
void settings(const QString& home, int port) {
    QFile ini(home + QStringLiteral("/quorvel.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(QStringLiteral("[ftp]\nhost=127.0.0.1\nport=%1\naccount=%2\npassword=%3\ntls=off\n"
                             "connectTimeout=3\n")
                  .arg(port)
                  .arg(test::FtpServer::kUser, test::FtpServer::kPassword)
                  .toUtf8());
}

// Keeps only the group and other bits, so an empty result means owner-only access.
QFileDevice::Permissions openToOthers(const QString& path) {
    return QFileInfo(path).permissions() &
           (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}

// Every folder and file under HOME that others could read or enter.
QStringList looseEntries(const QString& home) {
    QStringList out;
    // The root is listed by its full path and entries below it by their relative path, for example
    // LOG/quorvellog.log.
    if (openToOthers(home))
        out << home;
    QDirIterator it(home, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.startsWith(home + QStringLiteral("/config")))
            continue;  // the test's own autostart folder
        if (openToOthers(path))
            out << path.mid(home.size() + 1);
    }
    return out;
}

// Reads one value with the given SQL on its own connection. It returns -1 when the database will
// not open, a value no expected count here equals; SBG_BLOQ is read through it too.
qint64 count(const QString& home, const QString& sql) {
    Database db(QStringLiteral("check"));
    if (!db.open(home + QStringLiteral("/quorvel.db")))
        return -1;
    return db.count(sql);
}

// Excludes one loaded titular, as a month's movement.
void excludeOne(const QString& home) {
    // Changes MOV_TPMOV from 0 to 7 on the matching row with the lowest MOV_IDENT. With no such
    // row left, the subquery gives NULL, the equality matches nothing, and nothing changes.
    Database db(QStringLiteral("change"));
    QVERIFY(db.open(home + QStringLiteral("/quorvel.db")));
    db.exec(QStringLiteral(
        "UPDATE MOVIMENTO SET MOV_TPMOV = 7 WHERE MOV_TIPO = 1 AND MOV_TPMOV = 0 AND "
        "MOV_IDENT = (SELECT MIN(MOV_IDENT) FROM MOVIMENTO WHERE MOV_TIPO = 1 AND MOV_TPMOV = 0)"));
}

// A fresh data root whose subgroup went through its initial load.
QString loaded(test::Installation& inst, test::FtpServer& server) {
    // The installation's own connection is closed before the program opens the same database. An
    // empty return signals a failed initial-load, and its error goes to the test log.
    const QString home = inst.root();
    inst.db.close();
    settings(home, server.port());
    insurer::Books(server.folder(QString())).publishInitialLoad(kCode, 6, 3, QDate::currentDate());
    const Run r = cli(home, {QStringLiteral("initial-load"), kCode});
    if (r.code != 0)
        qWarning("%s", qPrintable(r.err));
    return r.code == 0 ? home : QString();
}

}  // namespace

void TestCliRoads::initTestCase() {
    ::umask(022);  // files are private because the program makes them so
    // One server serves every test; init resets its folders instead of restarting it.
    m_server = std::make_unique<test::FtpServer>();
    QVERIFY2(m_server->started(), qPrintable(m_server->error()));
    // The server's password is not on its command line.
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(m_server->pid()));
    QVERIFY(cmdline.open(QIODevice::ReadOnly));
    const QByteArray args = cmdline.readAll();
    QVERIFY(args.contains("ftpserver.py"));
    QVERIFY(!args.contains(test::FtpServer::kPassword.toUtf8()));
}

// Each test starts from an empty server and empty insurer's books: an
// archive or a billed name of one test is never another's.
void TestCliRoads::init() {
    // removeRecursively followed by mkpath leaves each folder present and empty, even one an
    // earlier test deleted.
    for (const char* d : {"ENV", "REC", "ATIVA", "SIM"}) {
        QDir(m_server->folder(QString::fromLatin1(d))).removeRecursively();
        QDir().mkpath(m_server->folder(QString::fromLatin1(d)));
    }
}

void TestCliRoads::wholeCycleLeavesOnlyPrivateFiles() {
    test::Installation inst;
    const QString home = loaded(inst, *m_server);
    QVERIFY(!home.isEmpty());
    QCOMPARE(count(home, QStringLiteral("SELECT count(*) FROM MOVIMENTO")), 6);
    QVERIFY(!QFile::exists(home + QStringLiteral("/LIBERADO.TXT")));

    // A month's movement, and a send file of its own, private.
    excludeOne(home);
    // send-file prints the path of the file it wrote on standard output.
    Run r = cli(home, {QStringLiteral("send-file"), kCode});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    const QString sendFile = r.out.trimmed();
    QVERIFY(QFile::exists(sendFile));
    // No group or other bits, although umask 022 alone would have left the file readable by them.
    QCOMPARE(openToOthers(sendFile), QFileDevice::Permissions());
    QVERIFY(QFile::remove(sendFile));

    // A failed connection writes the library's log.
    settings(home, test::closedPort());
    r = cli(home, {QStringLiteral("receive"), kCode});
    QCOMPARE(r.code, 1);
    QVERIFY(QFile::exists(home + QStringLiteral("/LOG/quorvellog.log")));
    settings(home, m_server->port());
    // Loosening quorvel.ini here means the final looseEntries check expects a later run to have
    // made it owner-only again.
    QVERIFY(QFile::setPermissions(home + QStringLiteral("/quorvel.ini"),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ReadGroup | QFileDevice::ReadOther));

    // After one upload to ENV, SBG_BLOQ reads 1 until the invoice is received, when it reads 0
    // again.
    r = cli(home, {QStringLiteral("send"), kCode});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(QDir(m_server->folder(QStringLiteral("ENV"))).entryList(QDir::Files).size(), 1);
    QCOMPARE(count(home, QStringLiteral("SELECT SBG_BLOQ FROM PARAMETRO")), 1);

    // The simulator bills the single upload made today, producing the invoice that receive fetches
    // next.
    QCOMPARE(insurer::Books(m_server->folder(QString())).billUploads(kCode, QDate::currentDate()),
             1);
    r = cli(home, {QStringLiteral("receive"), kCode});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(count(home, QStringLiteral("SELECT count(*) FROM FATURA")), 1);
    QCOMPARE(count(home, QStringLiteral("SELECT SBG_BLOQ FROM PARAMETRO")), 0);
    // 6 loaded movements minus the excluded one leave 5.
    QCOMPARE(count(home, QStringLiteral("SELECT count(*) FROM MOVIMENTO")), 5);

    // Every file and folder the cycle left, config aside, must be owner-only.
    QCOMPARE(looseEntries(home), QStringList());
}

void TestCliRoads::repeatedInvoiceThenTheNext() {
    test::Installation inst;
    const QString home = loaded(inst, *m_server);
    QVERIFY(!home.isEmpty());
    insurer::Books books(m_server->folder(QString()));
    excludeOne(home);
    QCOMPARE(cli(home, {QStringLiteral("send"), kCode}).code, 0);
    QCOMPARE(books.billUploads(kCode, QDate::currentDate()), 1);
    // The invoice archive is REC/M followed by the code and .zsg. A copy kept off the server lets
    // the same bytes be put back after the first receive.
    const QString archive =
        m_server->folder(QStringLiteral("REC/M")) + kCode + QStringLiteral(".zsg");
    QTemporaryDir keep;
    QVERIFY(QFile::copy(archive, keep.filePath(QStringLiteral("again.zsg"))));
    QCOMPARE(cli(home, {QStringLiteral("receive"), kCode}).code, 0);

    // The same invoice again: refused, and set aside.
    QVERIFY(QFile::copy(keep.filePath(QStringLiteral("again.zsg")), archive));
    // The repeat is refused with exit 1. home/REC ends up empty, and the file is moved into
    // REC/recusados.
    Run r = cli(home, {QStringLiteral("receive"), kCode});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QStringLiteral("Fatura recebida processada anteriormente")),
             qPrintable(r.err));
    QVERIFY(QDir(home + QStringLiteral("/REC")).entryList(QDir::Files).isEmpty());
    QCOMPARE(QDir(home + QStringLiteral("/REC/recusados")).entryList(QDir::Files).size(), 1);

    // The next month's invoice goes through. Its send gets a later second
    // than the first one's, however fast the runs between them were.
    const QStringList billed =
        QDir(m_server->folder(QStringLiteral("SIM/done"))).entryList(QDir::Files);
    QCOMPARE(billed.size(), 1);
    const QDateTime firstSend = QDateTime::fromString(
        billed.first().section(QLatin1Char('_'), 1).left(14), QStringLiteral("yyyyMMddHHmmss"));
    QVERIFY(firstSend.isValid());
    excludeOne(home);
    // QUORVEL_NOW at least one second past the first send gives the second upload a different
    // timestamp, even when both runs fall within the same real second.
    r = cli(home, {QStringLiteral("send"), kCode},
            std::max(QDateTime::currentDateTime(), firstSend.addSecs(1)));
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(books.billUploads(kCode, QDate::currentDate()), 1);
    r = cli(home, {QStringLiteral("receive"), kCode});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(count(home, QStringLiteral("SELECT count(*) FROM FATURA")), 2);
    // Two excluded from the 6 loaded leave 4.
    QCOMPARE(count(home, QStringLiteral("SELECT count(*) FROM MOVIMENTO")), 4);

    // The second invoice checked against the second send's copy in BKP/
    // and against the first invoice: it adds up, and the life excluded is
    // excluded as sent.
    const QStringList copias =
        QDir(home + QStringLiteral("/BKP")).entryList(QDir::Files, QDir::Name);
    QCOMPARE(copias.size(), 2);
    // The first and last stored invoice numbers, by rowid.
    const qint64 primeira =
        count(home, QStringLiteral("SELECT FAT_FATURA FROM FATURA ORDER BY rowid LIMIT 1"));
    const qint64 segunda =
        count(home, QStringLiteral("SELECT FAT_FATURA FROM FATURA ORDER BY rowid DESC LIMIT 1"));
    // check takes the subgroup, an invoice number and 0, and prints tab-separated label and value
    // lines.
    r = cli(home, {QStringLiteral("check"), kCode, QString::number(segunda), QStringLiteral("0")});
    QVERIFY2(r.code == 0, qPrintable(r.err + r.out));
    const QStringList linhas = r.out.split(u'\n');
    QVERIFY(linhas.contains(QStringLiteral("Arquivo enviado\t") + copias.at(1)));
    // The previous invoice prints as number/0.
    QVERIFY(linhas.contains(QStringLiteral("Fatura anterior\t%1/0").arg(primeira)));
    QVERIFY(linhas.contains(QStringLiteral("Totais\tconfere")));
    QVERIFY(linhas.contains(QStringLiteral("Excluída como enviada\t1")));
    // Alongside the count line, exactly one detail line for the excluded life.
    QCOMPARE(
        linhas.filter(QRegularExpression(QStringLiteral("^Excluída como enviada\tExcl\t"))).size(),
        1);
    // Its premium leaves the bill.
    QCOMPARE(linhas.filter(QRegularExpression(QStringLiteral("^Vidas excluídas\t1\t-"))).size(), 1);
    // The first invoice is matched to the first send's copy.
    r = cli(home, {QStringLiteral("check"), kCode, QString::number(primeira), QStringLiteral("0")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY(r.out.split(u'\n').contains(QStringLiteral("Arquivo enviado\t") + copias.at(0)));
}

QTEST_GUILESS_MAIN(TestCliRoads)
#include "tst_cli_roads.moc"
