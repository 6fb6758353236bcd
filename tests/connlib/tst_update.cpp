/*
 * Drives the update check end to end against a local FTP server started once for the suite. The
 * check publishes signed updates, downloads them into UPD/ of the data root, and compares their
 * versions with the installed files' times and the applied record. It also covers the lock, which
 * is the TRAV setting, the autostart entry or a pending file in UPD/, and the restart question
 * shown through LibraryHome's scripted interaction. Most tests build a fresh LibraryHome, install
 * dated program files, call pointAt and then publish, so the key pair made in initTestCase signs
 * every update unless a test passes another key. init empties the server folders before each test
 * so nothing published earlier is seen again.
 */
#include <QtTest>
#include <memory>

#include <unistd.h>

#include "FtpServer.h"
#include "LibraryHome.h"
#include "common/Paths.h"
#include "common/RegularFile.h"
#include "connlib/ArquivosDoSistema.h"
#include "connlib/Assinatura.h"
#include "connlib/Atualizar.h"
#include "connlib/BarraDeProgresso.h"
#include "connlib/Configuracao.h"
#include "connlib/Fatura.h"
#include "connlib/Funcoes.h"
#include "connlib/Movimento.h"
#include "insurer/Publish.h"

using namespace quorlink;
using quorvel::test::FtpServer;
using quorvel::test::LibraryHome;

namespace {

// The installed files carry this time; an update is newer when its version
// is later.
const QDateTime kInstalled(QDate(2026, 1, 1), QTime(10, 0));

// A file that cannot be opened reads as empty, so a removed file compares equal to an empty
// QByteArray; staleLockIsCleared relies on this when the pending file is gone.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Parent folders are created first, so callers may name files several levels deep, such as
// help/index.html; a short write aborts the whole run, because a half-written fixture would make
// later comparisons meaningless.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write a test file");
}

// Only files, hidden ones included, are listed, sorted by name, so comparisons with literal lists
// do not depend on directory order; a folder that does not exist gives an empty list.
QStringList filesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// An installation folder: the programs, the library, the help, all dated
// kInstalled; the updater is a script that leaves a mark when it runs.
void install(const LibraryHome& home) {
    const QString p = home.programs();
    writeFile(p + QStringLiteral("/quorvel"), "old quorvel");
    writeFile(p + QStringLiteral("/libquorlink.so"), "old library");
    writeFile(p + QStringLiteral("/help/index.html"), "<html>old</html>");
    // When executed, the script writes the file "ran" into home.dir, which is how restart tests
    // tell whether the updater was really launched.
    writeFile(p + QStringLiteral("/quorrenew"),
              "#!/bin/sh\necho ran > \"" + QFile::encodeName(home.dir.filePath("ran")) + "\"\n");
    // Owner read, write and execute, so the script can be run directly by its path.
    QFile::setPermissions(p + QStringLiteral("/quorrenew"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Writing stamps files with the current time, so all four are re-dated to kInstalled
    // afterwards; the version comparisons in versionAgainstTheInstalledFile are made against this
    // time.
    for (const char* f : {"quorvel", "libquorlink.so", "help/index.html", "quorrenew"}) {
        QFile file(p + QLatin1Char('/') + QLatin1String(f));
        if (!file.open(QIODevice::ReadWrite) ||
            !file.setFileTime(kInstalled, QFileDevice::FileModificationTime))
            qFatal("cannot date an installed file");
    }
}

}  // namespace

// Each private slot is a QtTest case; the _data slots supply rows to the slot of the same name
// without the suffix.
class TestUpdate : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void lockTable_data();
    void lockTable();
    void signedNewerUpdateIsDownloadedAndLocks();
    void refusedUpdates_data();
    void refusedUpdates();
    void versionAgainstTheInstalledFile_data();
    void versionAgainstTheInstalledFile();
    void onlyTheHighestVersionCounts();
    void unknownNamesAreSkipped();
    void updaterOwnUpdateReplacesIt();
    void missingUpdater();
    void staleLockIsCleared_data();
    void staleLockIsCleared();
    void restartAccepted();
    void restartDeclined();
    void sendWithAPendingUpdate();
    void restartAcceptedStopsTheRoad_data();
    void restartAcceptedStopsTheRoad();
    void failedDownloadIsSkipped();
    void appliedVersionIsNotFetchedAgain_data();
    void appliedVersionIsNotFetchedAgain();
    void unwritableProgramFolder();
    void packagedInstallationDownloadsNothing();
    void linkedUpdIsReplacedNotWrittenThrough();

private:
    // Publishes content under a name and version on the server and returns the path of the
    // published .upd; tests append ".sig" to that path to reach its signature.
    QString publish(const QString& name, const QString& version, const QByteArray& content,
                    const QString& key = QString());

    // One server serves every test; its folders are emptied in init, not recreated.
    std::unique_ptr<FtpServer> m_server;
    QTemporaryDir m_keys;
    // Path of the private key, inside m_keys, used by publish when no other key is given.
    QString m_secret;
    // Text of the public key returned by keygen; pointAt writes it to update.pub and tests pass it
    // to AssinaturaValida.
    QString m_public;
};

void TestUpdate::initTestCase() {
    m_server = std::make_unique<FtpServer>();
    QVERIFY2(m_server->started(), qPrintable(m_server->error()));
    m_secret = m_keys.filePath(QStringLiteral("insurer.key"));
    m_public = quorvel::publish::keygen(m_secret, m_keys.filePath(QStringLiteral("insurer.pub")));
    // The generated private key must not be readable by group or others.
    QCOMPARE(QFileInfo(m_secret).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
             QFileDevice::Permissions());
}

// Subfolders are removed as well as files, because failedDownloadIsSkipped leaves a folder where
// an update file was listed.
void TestUpdate::init() {
    for (const char* d : {"ENV", "REC", "ATIVA"}) {
        QDir dir(m_server->folder(QString::fromLatin1(d)));
        for (const QString& f : dir.entryList(QDir::Files))
            dir.remove(f);
        for (const QString& f : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            QDir(dir.filePath(f)).removeRecursively();
    }
}

void TestUpdate::cleanup() {
    // Runs after every test function, whether it passed or failed.
    EsconderProgresso();
}

QString TestUpdate::publish(const QString& name, const QString& version, const QByteArray& content,
                            const QString& key) {
    // The content goes into a temporary file called "program", which is the path publishUpdate
    // receives; an empty key selects the suite's own private key.
    QTemporaryDir work;
    const QString program = work.filePath(QStringLiteral("program"));
    writeFile(program, content);
    return quorvel::publish::publishUpdate(m_server->folder(QString()),
                                           key.isEmpty() ? m_secret : key, name, version, program);
}

namespace {
// Points the connection settings at the local server over plain FTP, with TLS off, and writes the
// public key the check verifies signatures with.
void pointAt(const FtpServer& server, const QString& publicKey) {
    GravarConfiguracao(chave::kHost, QStringLiteral("127.0.0.1"));
    GravarConfiguracao(chave::kPorta, QString::number(server.port()));
    GravarConfiguracao(chave::kConta, FtpServer::kUser);
    GravarConfiguracao(chave::kSenha, FtpServer::kPassword);
    GravarConfiguracao(chave::kTls, QStringLiteral("off"));
    // The key lives beside the programs, not in the settings.
    const QString pub = PastaDeProgramas() + QStringLiteral("/update.pub");
    // Any earlier key is removed first, so an empty publicKey leaves the program folder with no
    // update.pub at all, which is the "nokey" row of refusedUpdates.
    QFile::remove(pub);
    if (!publicKey.isEmpty())
        writeFile(pub, publicKey.toLatin1() + '\n');
}
}  // namespace

// Rows give the kTrava value, whether an autostart entry, a UPD folder and a pending file exist,
// and the expected lock. The lock holds when kTrava is "TRAV", case-sensitive and with spaces
// trimmed, or when UPD/ holds a pending file. "DEST", an empty UPD/ or an autostart entry alone do
// not lock.
void TestUpdate::lockTable_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("autostart");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<bool>("pending");
    QTest::addColumn<bool>("locked");
    QTest::newRow("free") << "" << false << false << false << false;
    QTest::newRow("free, applied") << "DEST" << false << true << false << false;
    QTest::newRow("downloaded") << "" << false << true << true << true;
    QTest::newRow("downloaded, applied before") << "DEST" << false << true << true << true;
    QTest::newRow("locked") << "TRAV" << true << true << true << true;
    QTest::newRow("locked, nothing pending") << "TRAV" << false << false << false << true;
    QTest::newRow("locked, spaces") << " TRAV " << false << false << false << true;
    QTest::newRow("lower case is no lock") << "trav" << false << false << false << false;
}

// No server is configured: only the local state the row sets up decides SistemaTravado.
void TestUpdate::lockTable() {
    QFETCH(QString, value);
    QFETCH(bool, autostart);
    QFETCH(bool, folder);
    QFETCH(bool, pending);
    QFETCH(bool, locked);
    LibraryHome home;
    if (!value.isEmpty())
        GravarConfiguracao(chave::kTrava, value);
    if (autostart)
        GravarInicioAutomatico(home.programs() + QStringLiteral("/quorrenew"));
    if (folder)
        QVERIFY(QDir().mkpath(home.file(QStringLiteral("UPD"))));
    if (pending)
        writeFile(home.file(QStringLiteral("UPD/quorvel_")), "new");
    QCOMPARE(Atualizar().SistemaTravado(), locked);
}

// The happy path is a correctly signed update newer than the installed file: it is downloaded into
// UPD/ with a signature companion, and the system then reports itself locked.
void TestUpdate::signedNewerUpdateIsDownloadedAndLocks() {
    LibraryHome home;
    install(home);
    pointAt(*m_server, m_public);
    // The version is one minute after kInstalled, the smallest step that counts as newer.
    publish(QStringLiteral("Quorvel"), QStringLiteral("202601011001"), "new quorvel");
    Atualizar a;
    // Nothing is pending yet, so a fresh Atualizar is not locked before the check.
    QVERIFY(!a.SistemaTravado());
    QVERIFY(a.ExisteUpdateDoSistema());
    QCOMPARE(a.Lista(), QStringList{QStringLiteral("Quorvel_202601011001.upd")});
    // The download is stored under the installed file's name, lowercased with a trailing
    // underscore, beside a ".sig" companion.
    QCOMPARE(filesIn(home.file(QStringLiteral("UPD"))),
             (QStringList{QStringLiteral("quorvel_"), QStringLiteral("quorvel_.sig")}));
    QCOMPARE(readAll(home.file(QStringLiteral("UPD/quorvel_"))), QByteArray("new quorvel"));
    // The companion names the file on the server and carries its signature,
    // for the updater to check again.
    const QList<QByteArray> sig =
        readAll(home.file(QStringLiteral("UPD/quorvel_.sig"))).split('\n');
    // The companion splits into exactly three parts on newlines; the first is the server file name
    // and the second the signature.
    QCOMPARE(sig.size(), 3);
    QCOMPARE(sig.at(0), QByteArray("Quorvel_202601011001.upd"));
    // Owner only, as everything in the data root.
    for (const char* f : {"UPD/quorvel_", "UPD/quorvel_.sig"})
        QCOMPARE(QFileInfo(home.file(QLatin1String(f))).permissions() & 0x0077,
                 QFileDevice::Permissions());
    // The stored signature is the server's .sig content with surrounding whitespace trimmed.
    QCOMPARE(
        sig.at(1),
        readAll(m_server->folder(QStringLiteral("ATIVA/Quorvel_202601011001.upd.sig"))).trimmed());
    // Verification takes the server file name as well as the bytes, so the signature also binds
    // the name; the "renamed" row of refusedUpdates depends on this.
    QVERIFY(AssinaturaValida(home.file(QStringLiteral("UPD/quorvel_")),
                             QStringLiteral("Quorvel_202601011001.upd"), sig.at(1),
                             m_public.toLatin1()));
    // The same object now reports the lock, because a pending file sits in UPD/.
    QVERIFY(a.SistemaTravado());
    // The installed program is the updater's to replace, later.
    QCOMPARE(readAll(home.programs() + QStringLiteral("/quorvel")), QByteArray("old quorvel"));
    // Update files stay on the server; nothing is left beside UPD/.
    QCOMPARE(filesIn(m_server->folder(QStringLiteral("ATIVA"))).size(), 2);
    // Only the log, UPD/ and the settings file exist in the data root, so no temporary download
    // file is left behind.
    QCOMPARE(
        QDir(home.root())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
        (QStringList{QStringLiteral("LOG"), QStringLiteral("UPD"), QStringLiteral("quorvel.ini")}));
}

// Each row spoils the one published update in a different way; every way must end in a refusal.
void TestUpdate::refusedUpdates_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("unsigned") << "unsigned";
    QTest::newRow("tampered") << "tampered";
    QTest::newRow("signed with another key") << "otherkey";
    QTest::newRow("published again as a newer version") << "renamed";
    QTest::newRow("signed for another program") << "otherprogram";
    QTest::newRow("garbage signature") << "garbage";
    QTest::newRow("no update.pub in the program folder") << "nokey";
}

void TestUpdate::refusedUpdates() {
    QFETCH(QString, how);
    LibraryHome home;
    install(home);
    // The "nokey" row removes update.pub, so no signature can be checked.
    pointAt(*m_server, how == QLatin1String("nokey") ? QString() : m_public);
    const QString ativa = m_server->folder(QStringLiteral("ATIVA"));
    const QString upd =
        publish(QStringLiteral("Quorvel"), QStringLiteral("202601011001"), "new quorvel");
    // The same program one minute later, used as a new name by the "renamed" and "otherprogram"
    // rows.
    const QString target = ativa + QStringLiteral("/Quorvel_202601011002.upd");
    if (how == QLatin1String("unsigned")) {
        QFile::remove(upd + QStringLiteral(".sig"));
    } else if (how == QLatin1String("tampered")) {
        // New bytes under the old signature, so the signature no longer matches the content.
        writeFile(upd, "evil quorvel");
    } else if (how == QLatin1String("otherkey")) {
        QTemporaryDir other;
        const QString key = other.filePath(QStringLiteral("k"));
        quorvel::publish::keygen(key, other.filePath(QStringLiteral("p")));
        // Same name and version, so this publish replaces the first one with files signed by a
        // fresh, unknown key.
        publish(QStringLiteral("Quorvel"), QStringLiteral("202601011001"), "new quorvel", key);
    } else if (how == QLatin1String("renamed")) {
        // Moving both files under a later version keeps bytes and signature intact, but the
        // signature was made for the old name.
        QFile::rename(upd, target);
        QFile::rename(upd + QStringLiteral(".sig"), target + QStringLiteral(".sig"));
    } else if (how == QLatin1String("otherprogram")) {
        // A library update signed for its own name is placed under the main program's name.
        const QString lib =
            publish(QStringLiteral("Quorlink"), QStringLiteral("202601011001"), "new library");
        QFile::remove(upd);
        QFile::remove(upd + QStringLiteral(".sig"));
        QFile::rename(lib, target);
        QFile::rename(lib + QStringLiteral(".sig"), target + QStringLiteral(".sig"));
    } else if (how == QLatin1String("garbage")) {
        // A .sig whose content is not a signature made by the key.
        writeFile(upd + QStringLiteral(".sig"), "bm90IGEgc2lnbmF0dXJl\n");
    }
    // A refusal leaves no trace beyond the log: no UPD/, no lock, no kTrava value, and only LOG
    // and the settings file in the data root.
    Atualizar a;
    QVERIFY(!a.ExisteUpdateDoSistema());
    QVERIFY(!a.SistemaTravado());
    QVERIFY(!QFileInfo::exists(home.file(QStringLiteral("UPD"))));
    QCOMPARE(LerConfiguracao(chave::kTrava), QString());
    QVERIFY(readAll(ArquivoDeLog()).contains("Atualiza\xe7\xe3o recusada"));
    QCOMPARE(QDir(home.root())
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
             (QStringList{QStringLiteral("LOG"), QStringLiteral("quorvel.ini")}));
}

// Versions are compared with kInstalled to the minute: the same minute and anything earlier are
// not newer, and one minute later is.
void TestUpdate::versionAgainstTheInstalledFile_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("downloaded");
    QTest::newRow("same minute") << "202601011000" << false;
    QTest::newRow("older") << "202512311959" << false;
    QTest::newRow("one minute later") << "202601011001" << true;
}

void TestUpdate::versionAgainstTheInstalledFile() {
    QFETCH(QString, version);
    QFETCH(bool, downloaded);
    LibraryHome home;
    install(home);
    pointAt(*m_server, m_public);
    // A help update, which maps to the installed help/index.html.
    publish(QStringLiteral("QuorvelHlp"), version, "<html>new</html>");
    QCOMPARE(Atualizar().ExisteUpdateDoSistema(), downloaded);
    QCOMPARE(filesIn(home.file(QStringLiteral("UPD"))),
             downloaded ? (QStringList{QStringLiteral("quorvelhlp.html_"),
                                       QStringLiteral("quorvelhlp.html_.sig")})
                        : QStringList());
    // The lock follows the download: it holds only when a file was fetched.
    QCOMPARE(Atualizar().SistemaTravado(), downloaded);
    // The comparison with the installed file is logged in every row, whether or not it leads to a
    // download.
    QVERIFY(readAll(ArquivoDeLog()).contains("Capturando arquivo help/index.html"));
}

// Three versions of the same program are published out of order; only the highest version is
// taken, whatever the publication order.
void TestUpdate::onlyTheHighestVersionCounts() {
    LibraryHome home;
    install(home);
    pointAt(*m_server, m_public);
    publish(QStringLiteral("Quorvel"), QStringLiteral("202601011001"), "first");
    publish(QStringLiteral("Quorvel"), QStringLiteral("202602011001"), "third");
    // A lower-case name with a version between the other two; the content that lands in UPD/ is
    // still the highest version's.
    publish(QStringLiteral("quorvel"), QStringLiteral("202601151001"), "second");
    QVERIFY(Atualizar().ExisteUpdateDoSistema());
    QCOMPARE(readAll(home.file(QStringLiteral("UPD/quorvel_"))), QByteArray("third"));

    // The highest is unsigned: it is refused, and no older one takes its
    // place.
    LibraryHome again;
    install(again);
    pointAt(*m_server, m_public);
    // The server still holds all three; removing only the highest one's signature makes the whole
    // check find nothing.
    QFile::remove(m_server->folder(QStringLiteral("ATIVA/Quorvel_202602011001.upd.sig")));
    QVERIFY(!Atualizar().ExisteUpdateDoSistema());
    QVERIFY(!QFileInfo::exists(again.file(QStringLiteral("UPD"))));
}

// Names the check does not accept are skipped and logged, and the check still goes on to take the
// library update.
void TestUpdate::unknownNamesAreSkipped() {
    LibraryHome home;
    install(home);
    pointAt(*m_server, m_public);
    publish(QStringLiteral("Quorzip"), QStringLiteral("202601011001"), "unknown");
    publish(QStringLiteral("Nortzip"), QStringLiteral("202601011001"), "windows only");
    // put bypasses publish, so this file has no signature and a hyphen where the other names have
    // an underscore.
    m_server->put(QStringLiteral("ATIVA/Quorvel-202601011001.upd"), "bad name");
    publish(QStringLiteral("Quorlink"), QStringLiteral("202601011001"), "new library");
    QVERIFY(Atualizar().ExisteUpdateDoSistema());
    QCOMPARE(
        filesIn(home.file(QStringLiteral("UPD"))),
        (QStringList{QStringLiteral("libquorlink.so_"), QStringLiteral("libquorlink.so_.sig")}));
    const QByteArray log = readAll(ArquivoDeLog());
    QVERIFY(log.contains("Quorzip_202601011001.upd"));
    QVERIFY(log.contains("Quorvel-202601011001.upd"));
}

// An update to the updater itself is applied at once: the script in the program folder is
// replaced, keeps its execute bit, and a copy also stays in UPD/.
void TestUpdate::updaterOwnUpdateReplacesIt() {
    LibraryHome home;
    install(home);
    pointAt(*m_server, m_public);
    const QByteArray script = "#!/bin/sh\nexit 0\n";
    publish(QStringLiteral("Quorrenew"), QStringLiteral("202601011001"), script);
    QVERIFY(Atualizar().ExisteUpdateDoSistema());
    const QString updater = home.programs() + QStringLiteral("/quorrenew");
    QCOMPARE(readAll(updater), script);
    QVERIFY(QFileInfo(updater).isExecutable());
    QCOMPARE(readAll(home.file(QStringLiteral("UPD/quorrenew_"))), script);
}

// Without the updater in the program folder, the check throws a user error telling the user
// updates exist, and it leaves no lock.
void TestUpdate::missingUpdater() {
    LibraryHome home;
    install(home);
    QFile::remove(home.programs() + QStringLiteral("/quorrenew"));
    pointAt(*m_server, m_public);
    publish(QStringLiteral("Quorvel"), QStringLiteral("202601011001"), "new quorvel");
    try {
        Atualizar().ExisteUpdateDoSistema();
        QFAIL("an update was taken without the updater");
    } catch (const quorvel::Error& e) {
        QCOMPARE(e.source(), QStringLiteral("Atualização - Existe Update do Sistema"));
        QCOMPARE(e.number(), quorvel::kUserError);
        QVERIFY(e.description().startsWith(
            QStringLiteral("Existem atualizações disponíveis para o Sistema Quorvel\r\n")));
        QVERIFY(e.description().endsWith(
            QStringLiteral("QUORVEL para\r\nprocessamento das atualizações do sistema")));
    }
    QVERIFY(!Atualizar().SistemaTravado());
}

void TestUpdate::staleLockIsCleared_data() {
    QTest::addColumn<bool>("pending");
    QTest::newRow("nothing pending") << false;
    QTest::newRow("updates still wait") << true;
}

// The lock is set up by hand: TRAV, an autostart entry and an empty UPD/. Nothing is published,
// because init emptied ATIVA, so the check finds nothing. With no file pending the check clears
// kTrava and the autostart entry; with a file pending all of it stays.
void TestUpdate::staleLockIsCleared() {
    QFETCH(bool, pending);
    LibraryHome home;
    install(home);
    pointAt(*m_server, m_public);
    GravarConfiguracao(chave::kTrava, QStringLiteral("TRAV"));
    GravarInicioAutomatico(home.programs() + QStringLiteral("/quorrenew"));
    QDir().mkpath(home.file(QStringLiteral("UPD")));
    if (pending)
        writeFile(home.file(QStringLiteral("UPD/quorvel_")), "waiting");
    Atualizar a;
    // Locked in both rows before the check, since TRAV alone locks, as in lockTable.
    QVERIFY(a.SistemaTravado());
    QVERIFY(!a.ExisteUpdateDoSistema());
    QCOMPARE(a.SistemaTravado(), pending);
    QCOMPARE(LerConfiguracao(chave::kTrava), pending ? QStringLiteral("TRAV") : QString());
    QCOMPARE(QFileInfo::exists(ArquivoInicioAutomatico()), pending);
    QCOMPARE(readAll(home.file(QStringLiteral("UPD/quorvel_"))),
             pending ? QByteArray("waiting") : QByteArray());
}

void TestUpdate::restartAccepted() {
    LibraryHome home;
    install(home);
    // One scripted answer, yes, for the single question TravarSistema asks.
    home.ui.answers = {true};
    Atualizar().TravarSistema();
    QCOMPARE(LerConfiguracao(chave::kTrava), QStringLiteral("TRAV"));
    // The autostart entry runs the updater with --home and the data root, each quoted.
    const QByteArray entry = readAll(ArquivoInicioAutomatico());
    // The updater is told where the data root (and UPD/) is.
    QVERIFY(entry.contains("Exec=\"" + QFile::encodeName(home.programs()) +
                           "/quorrenew\" \"--home\" \"" + QFile::encodeName(home.root()) + "\"\n"));
    QCOMPARE(home.ui.shown.size(), size_t(1));
    const auto& q = home.ui.shown.front();
    QCOMPARE(q.kind, quorvel::RecordingInteraction::Shown::Question);
    QCOMPARE(q.title, QStringLiteral("Trevalinos - Conexão com Trevalinos"));
    // A hasty Enter must not restart anything: "Não" is the default.
    QCOMPARE(q.byDefault, quorvel::Answer::No);
    QVERIFY(q.text.startsWith(
        QStringLiteral("Cliente: Trevalinos\r\nSistema: Conexão com Trevalinos\r\n\r\n")));
    QVERIFY(
        q.text.contains(QStringLiteral("Telefone: 0800 000 0000\r\n\r\nDeseja reiniciar o "
                                       "computador agora ?\r\n")));
    QVERIFY(
        q.text.endsWith(QStringLiteral("SALVE todos os aplicativos abertos em seu "
                                       "computador\r\n")));
    // No computer restart: the program is asked to end, and the updater
    // runs once it has.
    QVERIFY(home.ui.ended);
    // After a short wait the script still has not run; ending the program alone does not launch
    // it.
    QTest::qWait(300);
    QVERIFY(!QFileInfo::exists(home.dir.filePath(QStringLiteral("ran"))));
    IniciarAtualizadorAgendado();
    // Only IniciarAtualizadorAgendado launches the scheduled updater; the generous timeout allows
    // for a slow process start.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(home.dir.filePath(QStringLiteral("ran"))), 20000);
}

// Declining the restart throws with a warning, but the lock and autostart entry stay, and the
// program is not asked to end.
void TestUpdate::restartDeclined() {
    LibraryHome home;
    install(home);
    home.ui.answers = {false};
    try {
        Atualizar().TravarSistema();
        QFAIL("declining went through");
    } catch (const quorvel::Error& e) {
        QCOMPARE(e.source(), QStringLiteral("Atualização - Travar Sistema"));
        QCOMPARE(e.description(),
                 QStringLiteral("\r\n\r\nAtenção...\r\n\r\nVocê decidiu não reiniciar o "
                                "computador\r\n\r\nO Sistema Quorvel não poderá executar todas "
                                "as operações\r\nnecessárias para seu perfeito funcionamento até "
                                "que você\r\nreinicie o computador"));
    }
    QCOMPARE(LerConfiguracao(chave::kTrava), QStringLiteral("TRAV"));
    QVERIFY(QFileInfo::exists(ArquivoInicioAutomatico()));
    QVERIFY(!home.ui.ended);
    QVERIFY(Atualizar().SistemaTravado());
}

// Sending first runs the update check; the published update is found and the restart question
// comes up, here declined.
void TestUpdate::sendWithAPendingUpdate() {
    LibraryHome home;
    install(home);
    pointAt(*m_server, m_public);
    publish(QStringLiteral("Quorvel"), QStringLiteral("202601011001"), "new quorvel");
    writeFile(home.file(QStringLiteral("ENV/12345678901_20260305090703.txt")), "linha\r\n");
    home.ui.answers = {false};
    Movimento m;
    m.SubGrupo(QStringLiteral("12345678901_20260305090703.txt"));
    // The throw comes from declining, and nothing reaches ENV on the server.
    QVERIFY_THROWS_EXCEPTION(quorvel::Error, m.Enviar());
    // Declined: locked, and nothing was sent.
    QVERIFY(Atualizar().SistemaTravado());
    QCOMPARE(filesIn(m_server->folder(QStringLiteral("ENV"))), QStringList());
    // Once locked, a later send fails with an error raised by Movimento itself.
    try {
        m.Enviar();
        QFAIL("sent on a locked system");
    } catch (const quorvel::Error& e) {
        QCOMPARE(e.source(), QStringLiteral("Movimento - Enviar"));
    }
}

void TestUpdate::restartAcceptedStopsTheRoad_data() {
    QTest::addColumn<bool>("send");
    QTest::newRow("send") << true;
    QTest::newRow("reception") << false;
}

// Accepting the restart during a send or a receive makes the call return false and ends the
// program. Files on both sides stay where they were: ENV locally, REC on the server.
void TestUpdate::restartAcceptedStopsTheRoad() {
    QFETCH(bool, send);
    LibraryHome home;
    install(home);
    pointAt(*m_server, m_public);
    publish(QStringLiteral("Quorvel"), QStringLiteral("202601011001"), "new quorvel");
    writeFile(home.file(QStringLiteral("ENV/12345678901_20260305090703.txt")), "linha\r\n");
    // A file waiting on the server, so the reception row would have something to fetch.
    m_server->put(QStringLiteral("REC/M12345678901.zsg"), "waiting");
    home.ui.answers = {true};
    if (send) {
        Movimento m;
        m.SubGrupo(QStringLiteral("12345678901_20260305090703.txt"));
        QVERIFY(!m.Enviar());
    } else {
        Fatura f;
        f.SubGrupo(QStringLiteral("M12345678901.txt"));
        QVERIFY(!f.Receber());
    }
    // Nothing moved after the answer: only the question was shown, the
    // program ends and the updater waits for it.
    QVERIFY(home.ui.ended);
    QCOMPARE(home.ui.shown.size(), size_t(1));
    QCOMPARE(filesIn(m_server->folder(QStringLiteral("ENV"))), QStringList());
    QCOMPARE(filesIn(m_server->folder(QStringLiteral("REC"))),
             QStringList{QStringLiteral("M12345678901.zsg")});
    QCOMPARE(filesIn(home.file(QStringLiteral("REC"))), QStringList());
    QCOMPARE(filesIn(home.file(QStringLiteral("ENV"))),
             QStringList{QStringLiteral("12345678901_20260305090703.txt")});
    QVERIFY(!QFileInfo::exists(home.dir.filePath(QStringLiteral("ran"))));
    IniciarAtualizadorAgendado();
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(home.dir.filePath(QStringLiteral("ran"))), 20000);
}

// A listed, signed update that cannot be downloaded is logged and skipped, and the others are
// still taken.
void TestUpdate::failedDownloadIsSkipped() {
    LibraryHome home;
    install(home);
    pointAt(*m_server, m_public);
    // Listed and signed, but the server cannot send it.
    const QString broken =
        publish(QStringLiteral("Quorvel"), QStringLiteral("202601011001"), "new quorvel");
    // A folder replaces the .upd under the same name, so the listing still shows it but retrieving
    // it fails.
    QVERIFY(QFile::remove(broken));
    QVERIFY(QDir().mkpath(broken));
    publish(QStringLiteral("Quorlink"), QStringLiteral("202601011001"), "new library");
    Atualizar a;
    QVERIFY(a.ExisteUpdateDoSistema());
    QCOMPARE(
        filesIn(home.file(QStringLiteral("UPD"))),
        (QStringList{QStringLiteral("libquorlink.so_"), QStringLiteral("libquorlink.so_.sig")}));
    QVERIFY(readAll(ArquivoDeLog())
                .contains("Atualiza\xe7\xe3o n\xe3o baixada: Quorvel_202601011001.upd"));
}

// The applied record is compared with the server version: the same version is skipped, while one
// minute earlier, or no record at all, still downloads.
void TestUpdate::appliedVersionIsNotFetchedAgain_data() {
    QTest::addColumn<QString>("applied");
    QTest::addColumn<bool>("downloaded");
    QTest::newRow("this version applied") << "203001011200" << false;
    QTest::newRow("an older one applied") << "203001011159" << true;
    QTest::newRow("none applied") << "" << true;
}

void TestUpdate::appliedVersionIsNotFetchedAgain() {
    QFETCH(QString, applied);
    QFETCH(bool, downloaded);
    LibraryHome home;
    install(home);
    pointAt(*m_server, m_public);
    // Dated ahead of any file time: only the record tells it was applied.
    publish(QStringLiteral("Quorvel"), QStringLiteral("203001011200"), "future quorvel");
    if (!applied.isEmpty())
        GravarVersaoAplicada(*ArquivoPorNome(QStringLiteral("Quorvel")), applied);
    QCOMPARE(Atualizar().ExisteUpdateDoSistema(), downloaded);
    QCOMPARE(Atualizar().SistemaTravado(), downloaded);
}

// A program folder the check cannot write to means nothing is downloaded and nothing is locked.
void TestUpdate::unwritableProgramFolder() {
    LibraryHome home;
    pointAt(*m_server, m_public);
    publish(QStringLiteral("Quorvel"), QStringLiteral("202601011001"), "new quorvel");
    // No file can be created there, whoever runs the test.
    usarPastaDeProgramas(QStringLiteral("/proc/self"));
    // Two checks but one log line: the reason is not written again on the second check.
    for (int run = 0; run < 2; ++run) {
        Atualizar a;
        QVERIFY(!a.ExisteUpdateDoSistema());
        QVERIFY(!a.SistemaTravado());
    }
    QVERIFY(!QFileInfo::exists(home.file(QStringLiteral("UPD"))));
    QCOMPARE(LerConfiguracao(chave::kTrava), QString());
    // Not portable either: that is said first, once.
    QCOMPARE(readAll(ArquivoDeLog()).count("sem o marcador portable"), 1);
    if (::geteuid() != 0) {
        // A portable folder this user cannot write (root writes any).
        QVERIFY(
            QFile::setPermissions(home.programs(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // The real program folder, still portable, now lacks write permission, so the refusal is
        // for that reason instead.
        usarPastaDeProgramas(home.programs());
        QVERIFY(!Atualizar().ExisteUpdateDoSistema());
        QVERIFY(!QFileInfo::exists(home.file(QStringLiteral("UPD"))));
        QCOMPARE(readAll(ArquivoDeLog()).count("sem permiss\xe3o de grava\xe7\xe3o"), 1);
        // Write permission is restored so LibraryHome can delete the folder's contents when it
        // goes out of scope.
        QFile::setPermissions(home.programs(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner);
    }
}

// A packaged installation (no portable marker) is never written, even by a
// user who could: root with /opt/quorvel.
void TestUpdate::packagedInstallationDownloadsNothing() {
    LibraryHome home;
    install(home);
    pointAt(*m_server, m_public);
    publish(QStringLiteral("Quorvel"), QStringLiteral("202601011001"), "new quorvel");
    // LibraryHome provides the portable marker; removing it turns the folder into a packaged
    // installation, and the check then neither downloads, locks, nor touches the program.
    QVERIFY(QFile::remove(home.programs() + QStringLiteral("/portable")));
    QVERIFY(!Atualizar().ExisteUpdateDoSistema());
    QVERIFY(!Atualizar().SistemaTravado());
    QCOMPARE(readAll(home.programs() + QStringLiteral("/quorvel")), QByteArray("old quorvel"));
}

// UPD/ a link to a folder elsewhere: the check removes the link, downloads
// into a real folder of its own, and the folder the link pointed to keeps
// what it had.
void TestUpdate::linkedUpdIsReplacedNotWrittenThrough() {
    LibraryHome home;
    install(home);
    pointAt(*m_server, m_public);
    publish(QStringLiteral("Quorvel"), QStringLiteral("202601011001"), "new quorvel");
    // A folder outside the data root holding a file with the companion's name, so writing through
    // the link would overwrite it.
    const QString victim = home.dir.filePath(QStringLiteral("victim"));
    writeFile(victim + QStringLiteral("/quorvel_.sig"), "the victim's own bytes");
    // UPD/ is removed before the link is made in its place.
    QDir(home.file(QStringLiteral("UPD"))).removeRecursively();
    QVERIFY(QFile::link(victim, home.file(QStringLiteral("UPD"))));
    // A link in UPD/ counts for nothing: the system is not locked by it.
    QVERIFY(!Atualizar().SistemaTravado());
    // The check still downloads, into a real folder that replaced the link.
    QVERIFY(Atualizar().ExisteUpdateDoSistema());
    QVERIFY(quorvel::isRealFolder(home.file(QStringLiteral("UPD"))));
    // The linked folder keeps its single file and its bytes.
    QCOMPARE(filesIn(victim), QStringList{QStringLiteral("quorvel_.sig")});
    QCOMPARE(readAll(victim + QStringLiteral("/quorvel_.sig")),
             QByteArray("the victim's own bytes"));
    QCOMPARE(readAll(home.file(QStringLiteral("UPD/quorvel_"))), QByteArray("new quorvel"));
}

// QTEST_MAIN supplies main; the .moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TestUpdate)
#include "tst_update.moc"
