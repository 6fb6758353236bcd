/*
 * Runs the whole update path against a local FTP server and the built updater binary, found
 * through the QUORVEL_BIN environment variable. initTestCase starts the server and makes one key
 * pair for every test, and init empties the server's ATIVA folder before each test. Each test
 * builds a fresh LibraryHome and calls downloadAndLock to install an old program, write the
 * connection settings, publish a signed new program and lock the system. It then starts the
 * updater as a child process and checks its exit code, its standard error text, the program
 * folder, the lock value and the autostart file.
 */
#include <QtTest>
#include <memory>

#include "common/Error.h"
#include "connlib/Atualizar.h"
#include "connlib/BarraDeProgresso.h"
#include "connlib/Configuracao.h"
#include "connlib/FtpServer.h"
#include "connlib/LibraryHome.h"
#include "insurer/Publish.h"

using namespace quorlink;
using quorvel::test::FtpServer;
using quorvel::test::LibraryHome;

namespace {

// Modification time stamped on each installed file in downloadAndLock, so all of them start with
// one known timestamp.
const QDateTime kInstalled(QDate(2026, 1, 1), QTime(10, 0));
// kOld and kNew are the old and new program bodies; tests compare files with them to tell which
// program is in place.
const QByteArray kOld = "#!/bin/sh\necho old\n";
const QByteArray kNew = "#!/bin/sh\necho new\n";

// Gives an empty array when the file cannot be opened, so a missing file compares unequal to kOld
// or kNew instead of failing here.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the parent folders first. A failed open or a short write stops the whole run through
// qFatal, because no later check would mean anything.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write a test file");
}

// exitCode stays -1 when runUpdater times out or the updater does not exit normally, so it can
// never match the 0 or 1 the tests expect.
struct Run {
    int exitCode = -1;
    QString err;
};

}  // namespace

// The whole road of an update: the insurer publishes a signed program, the
// check of an installation downloads it and locks, the real updater applies
// it at the next logon.
class TestUpdaterRoad : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void appliedAtTheNextLogon();
    void changedByteIsRefused();
    void linkedUpdIsRemovedNotFollowed();
    void badUsage();

private:
    // A copied program folder with the real updater, the old program and the
    // insurer's public key; the check downloads Quorvel_VERSION.upd and
    // the restart is declined.
    void downloadAndLock(LibraryHome& home, const QString& version);
    // extra is appended after the fixed --home, --batch and --no-wait arguments.
    Run runUpdater(const LibraryHome& home, const QStringList& extra = {});

    std::unique_ptr<FtpServer> m_server;
    QTemporaryDir m_keys;
    // Path of the secret key, which publishUpdate uses to sign each upload.
    QString m_secret;
    QString m_public;
};

void TestUpdaterRoad::initTestCase() {
    m_server = std::make_unique<FtpServer>();
    QVERIFY2(m_server->started(), qPrintable(m_server->error()));
    m_secret = m_keys.filePath(QStringLiteral("insurer.key"));
    // keygen writes the secret key and update.pub into m_keys. downloadAndLock copies update.pub
    // into each program folder for the updater to check signatures against.
    m_public = quorvel::publish::keygen(m_secret, m_keys.filePath(QStringLiteral("update.pub")));
}

void TestUpdaterRoad::init() {
    // Files left by an earlier test's publish are removed, so each test sees only its own upload.
    QDir dir(m_server->folder(QStringLiteral("ATIVA")));
    for (const QString& f : dir.entryList(QDir::Files))
        dir.remove(f);
}

void TestUpdaterRoad::cleanup() {
    EsconderProgresso();
}

void TestUpdaterRoad::downloadAndLock(LibraryHome& home, const QString& version) {
    const QString p = home.programs();
    // The updater is copied into the program folder, and runUpdater starts that copy.
    const QString built = qEnvironmentVariable("QUORVEL_BIN") + QStringLiteral("/quorrenew");
    QVERIFY2(QFile::copy(built, p + QStringLiteral("/quorrenew")), qPrintable(built));
    writeFile(p + QStringLiteral("/quorvel"), kOld);
    QVERIFY(QFile::setPermissions(p + QStringLiteral("/quorvel"), QFileDevice::ReadOwner |
                                                                      QFileDevice::WriteOwner |
                                                                      QFileDevice::ExeOwner));
    writeFile(p + QStringLiteral("/libquorlink.so"), "old library");
    writeFile(p + QStringLiteral("/help/index.html"), "<html>old</html>");
    // setFileTime needs an open file, so each file is opened ReadWrite before its time is set.
    for (const char* f : {"quorvel", "libquorlink.so", "help/index.html", "quorrenew"}) {
        QFile file(p + QLatin1Char('/') + QLatin1String(f));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(kInstalled, QFileDevice::FileModificationTime));
    }
    QVERIFY(QFile::copy(m_keys.filePath(QStringLiteral("update.pub")),
                        p + QStringLiteral("/update.pub")));

    // Points the check at the local server with TLS off. The phone number is later expected in the
    // updater's error output.
    GravarConfiguracao(chave::kHost, QStringLiteral("127.0.0.1"));
    GravarConfiguracao(chave::kPorta, QString::number(m_server->port()));
    GravarConfiguracao(chave::kConta, FtpServer::kUser);
    GravarConfiguracao(chave::kSenha, FtpServer::kPassword);
    GravarConfiguracao(chave::kTls, QStringLiteral("off"));
    GravarConfiguracao(chave::kTelefone, QStringLiteral("0800 555 0101"));

    QTemporaryDir work;
    const QString program = work.filePath(QStringLiteral("quorvel"));
    writeFile(program, kNew);
    // Signs the new program with m_secret and publishes it at the server root under the given
    // version.
    quorvel::publish::publishUpdate(m_server->folder(QString()), m_secret,
                                    QStringLiteral("Quorvel"), version, program);

    Atualizar a;
    QVERIFY(a.ExisteUpdateDoSistema());
    // The single false answer declines the restart prompt. TravarSistema then throws
    // quorvel::Error, and the checks that follow show that the lock is TRAV, UPD/quorvel_ holds
    // kNew and the autostart file passes --home.
    home.ui.answers = {false};
    bool declined = false;
    try {
        a.TravarSistema();
    } catch (const quorvel::Error&) {
        declined = true;
    }
    QVERIFY(declined);
    QVERIFY(a.SistemaTravado());
    QCOMPARE(LerConfiguracao(chave::kTrava), QStringLiteral("TRAV"));
    QCOMPARE(readAll(home.file(QStringLiteral("UPD/quorvel_"))), kNew);
    QVERIFY(readAll(ArquivoInicioAutomatico()).contains("\"--home\""));
}

Run TestUpdaterRoad::runUpdater(const LibraryHome& home, const QStringList& extra) {
    QProcess updater;
    updater.start(home.programs() + QStringLiteral("/quorrenew"),
                  QStringList{QStringLiteral("--home"), home.root(), QStringLiteral("--batch"),
                              QStringLiteral("--no-wait")} +
                      extra);
    Run r;
    // Waits at most 120000 ms; after a timeout r still holds -1 and an empty message.
    if (!updater.waitForFinished(120000))
        return r;
    r.exitCode = updater.exitStatus() == QProcess::NormalExit ? updater.exitCode() : -1;
    r.err = QString::fromUtf8(updater.readAllStandardError());
    return r;
}

void TestUpdaterRoad::appliedAtTheNextLogon() {
    LibraryHome home;
    downloadAndLock(home, QStringLiteral("202601011001"));
    // A failed QVERIFY inside downloadAndLock returns only from the helper, so the test stops here
    // on its own.
    if (QTest::currentTestFailed())
        return;
    const Run r = runUpdater(home);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY(r.err.contains(QStringLiteral(
        "O processamento de Atualização do Sistema Quorvel foi concluído com sucesso\n")));
    QVERIFY(r.err.contains(QStringLiteral("Telefone: 0800 555 0101\n")));

    const QString quorvel = home.programs() + QStringLiteral("/quorvel");
    QCOMPARE(readAll(quorvel), kNew);
    // The mask keeps Qt's owner, user, group and other bits. 0x7755 means rwx for owner and user
    // and r-x for group and other, while downloadAndLock left the old program at 0x7000.
    QCOMPARE(QFileInfo(quorvel).permissions() & 0x7777, QFileDevice::Permissions(0x7755));
    QCOMPARE(readAll(quorvel + QStringLiteral(".bak")), kOld);
    QVERIFY(!QFileInfo::exists(quorvel + QStringLiteral(".new")));
    // A successful apply moves the lock from TRAV to DEST, removes autostart and empties UPD.
    QCOMPARE(LerConfiguracao(chave::kTrava), QStringLiteral("DEST"));
    QVERIFY(!QFileInfo::exists(ArquivoInicioAutomatico()));
    QVERIFY(QDir(home.file(QStringLiteral("UPD"))).isEmpty());
    QVERIFY(!Atualizar().SistemaTravado());
    // Applied once: the same version is not fetched again.
    QVERIFY(!Atualizar().ExisteUpdateDoSistema());
}

void TestUpdaterRoad::changedByteIsRefused() {
    LibraryHome home;
    downloadAndLock(home, QStringLiteral("202601011001"));
    if (QTest::currentTestFailed())
        return;
    const QString upd = home.file(QStringLiteral("UPD/quorvel_"));
    QByteArray bytes = readAll(upd);
    // Changing the second-to-last byte of the downloaded update must make the signature check
    // refuse it.
    bytes[bytes.size() - 2] = 'x';
    writeFile(upd, bytes);
    // Sorted snapshot of the program folder, so the check after the run proves that nothing was
    // added, removed or renamed.
    const QStringList before =
        QDir(home.programs()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);

    const Run r = runUpdater(home);
    // A refused update exits with 1; badUsage expects 2 for bad arguments.
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral(
                 "Número do Erro: -2147221503\nLocal do Erro: Atualizacao - Quorvel\nDescrição "
                 "do Erro: \nNão foi possível localizar os arquivos de Atualização do "
                 "Sistema\nou\nocorreu violação de arquivos de Atualização\n\nVocê deverá "
                 "acessar novamente o Quorvel.\n")),
             qPrintable(r.err));
    QVERIFY(r.err.contains(QStringLiteral("Telefone: 0800 555 0101\n")));
    QCOMPARE(readAll(home.programs() + QStringLiteral("/quorvel")), kOld);
    QCOMPARE(QDir(home.programs()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
             before);
    // After a refusal the lock stays TRAV, while autostart and the UPD contents are still removed.
    QCOMPARE(LerConfiguracao(chave::kTrava), QStringLiteral("TRAV"));
    QVERIFY(!QFileInfo::exists(ArquivoInicioAutomatico()));
    QVERIFY(QDir(home.file(QStringLiteral("UPD"))).isEmpty());
    QVERIFY(Atualizar().SistemaTravado());
}

// The real updater at logon with UPD/ a link to a folder elsewhere (which
// even holds the signed update): refused, the link removed, the folder it
// pointed to and everything in it left as they were.
void TestUpdaterRoad::linkedUpdIsRemovedNotFollowed() {
    LibraryHome home;
    downloadAndLock(home, QStringLiteral("202601011001"));
    if (QTest::currentTestFailed())
        return;
    const QString upd = home.file(QStringLiteral("UPD"));
    // UPD is renamed to this sibling folder, so it holds the signed quorvel_, and a symlink named
    // UPD then points to it.
    const QString victim = home.dir.filePath(QStringLiteral("victim"));
    QVERIFY(QDir().rename(upd, victim));
    writeFile(victim + QStringLiteral("/sub/deep"), "deeper bytes");
    QVERIFY(QFile::link(victim, upd));
    const QStringList before = QDir(victim).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    const Run r = runUpdater(home);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("ocorreu violação de arquivos no local de "
                                           "Atualização\n")),
             qPrintable(r.err));
    // The link itself must be gone, not merely its target.
    QVERIFY(!QFileInfo(upd).isSymLink() && !QFileInfo::exists(upd));
    QCOMPARE(QDir(victim).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QCOMPARE(readAll(victim + QStringLiteral("/quorvel_")), kNew);
    QCOMPARE(readAll(victim + QStringLiteral("/sub/deep")), QByteArray("deeper bytes"));
    QCOMPARE(readAll(home.programs() + QStringLiteral("/quorvel")), kOld);
    QCOMPARE(LerConfiguracao(chave::kTrava), QStringLiteral("TRAV"));
    QVERIFY(!QFileInfo::exists(ArquivoInicioAutomatico()));
}

void TestUpdaterRoad::badUsage() {
    LibraryHome home;
    // Needs no download: the built binary is started directly with an unknown option, and it must
    // exit with 2 and print its usage text.
    const QString built = qEnvironmentVariable("QUORVEL_BIN") + QStringLiteral("/quorrenew");
    QProcess updater;
    updater.start(built, {QStringLiteral("--bogus")});
    QVERIFY(updater.waitForFinished(60000));
    QCOMPARE(updater.exitCode(), 2);
    QVERIFY(updater.readAllStandardError().contains("uso: quorrenew"));
}

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestUpdaterRoad)
#include "tst_updater_road.moc"
