/*
 * Exercises the library's FTP routines (listing, download, delete and upload) and the name rules
 * they apply, against a local FtpServer shared by the whole test case. initTestCase starts that
 * server once, and init empties its ENV, REC and ATIVA folders before every test so files put by
 * one test never reach the next. Each test opens a LibraryHome and then writes the connection
 * settings with pointAt before calling a routine, because the routines read host, port, account,
 * password and TLS mode from those settings. Failures are checked through the quorvel::Error each
 * routine throws: its description, source and number, and what reaches the shown messages and the
 * log.
 */
#include <QtTest>
#include <memory>

#include "FtpServer.h"
#include "LibraryHome.h"
#include "connlib/Configuracao.h"
#include "connlib/Erro.h"
#include "connlib/Ftp.h"
#include "connlib/Funcoes.h"

using namespace quorlink;
using quorvel::test::closedPort;
using quorvel::test::FtpServer;
using quorvel::test::LibraryHome;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares as empty
// content instead of failing here.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Aborts the whole run on a failed open or a short write, since every later check would otherwise
// be about the wrong file.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write a test file");
}

// Writes every connection setting the routines read, so each call starts from a known
// configuration whatever an earlier call in the same test left. TLS defaults to off, which matches
// the plain shared server.
void pointAt(int port, const QString& password, const QString& tls = QStringLiteral("off")) {
    GravarConfiguracao(chave::kHost, QStringLiteral("127.0.0.1"));
    GravarConfiguracao(chave::kPorta, QString::number(port));
    GravarConfiguracao(chave::kConta, FtpServer::kUser);
    GravarConfiguracao(chave::kSenha, password);
    GravarConfiguracao(chave::kTls, tls);
    GravarConfiguracao(chave::kTempoConexao, QStringLiteral("5"));
    GravarConfiguracao(chave::kTempoLento, QStringLiteral("10"));
}

// Runs one of the four routines by name.
void run(const QString& op, const LibraryHome& home) {
    // Any op other than list, get or delete falls through to the upload, so a misspelt row name
    // would silently test the upload. The upload takes the local folder with a trailing slash, the
    // file name and the remote folder.
    if (op == QLatin1String("list"))
        ListarArquivosFTP(QStringLiteral("REC"), QStringLiteral(".zsg"));
    else if (op == QLatin1String("get"))
        DownloadArquivoFTP(QStringLiteral("M12345678901.zsg"), QStringLiteral("REC"),
                           home.file(QStringLiteral("got.zsg")));
    else if (op == QLatin1String("delete"))
        ExcluirArquivoFTP(QStringLiteral("M12345678901.zsg"), QStringLiteral("REC"));
    else
        UploadArquivoFTP(home.root() + QLatin1Char('/'), QStringLiteral("up.zsg"),
                         QStringLiteral("ENV"));
}

// Maps each op to the source text its Error must carry; like run, it treats anything unknown as
// the upload.
QString sourceOf(const QString& op) {
    if (op == QLatin1String("list"))
        return QStringLiteral("Módulo FTP - Listar Arquivos Trevalinos");
    if (op == QLatin1String("get"))
        return QStringLiteral("Módulo FTP - Download Arquivo FTP");
    if (op == QLatin1String("delete"))
        return QStringLiteral("Módulo FTP - Excluir Arquivo FTP");
    return QStringLiteral("Módulo FTP - Upload Arquivo FTP");
}

}  // namespace

// Qt Test runs the private slots in declaration order, and each slot ending in _data feeds rows to
// the slot of the same name without that suffix.
class TestFtp : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void nameRules_data();
    void nameRules();
    void listingSkipsEntriesThatDoNotPass();
    void listingOfUpdates();
    void downloadReplacesAnExistingFile();
    void truncatedDownloadLeavesNoFile();
    void deleteRemovesTheFile();
    void uploadGoesIntoEnv();
    void uploadCutOrNotRenamedLeavesNothing_data();
    void uploadCutOrNotRenamedLeavesNothing();
    void failures_data();
    void failures();
    void wrongPasswordNeverShowsTheSecret_data();
    void wrongPasswordNeverShowsTheSecret();
    void unreachableServer_data();
    void unreachableServer();
    void tlsWithCertificateChecks();
    void tlsOnceSeenIsRequired();
    void stalledTransferIsNotNoConnection();

private:
    // Started once and kept for all tests; the TLS tests and the fixed-port test build their own
    // FtpServer instead.
    std::unique_ptr<FtpServer> m_server;
};

// A failed QVERIFY2 in initTestCase stops the whole test case and prints the server's own error
// text.
void TestFtp::initTestCase() {
    m_server = std::make_unique<FtpServer>();
    QVERIFY2(m_server->started(), qPrintable(m_server->error()));
}

// Runs before every test function and every data row; it removes plain files only, so the folders
// themselves stay in place for put and the routines.
void TestFtp::init() {
    for (const char* d : {"ENV", "REC", "ATIVA"}) {
        QDir dir(m_server->folder(QString::fromLatin1(d)));
        for (const QString& f : dir.entryList(QDir::Files))
            dir.remove(f);
    }
}

void TestFtp::nameRules_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("exact 16") << "M12345678901.zsg"
                              << "M12345678901.zsg"
                              << "M12345678901.zsg" << true;
    QTest::newRow("prefixed entry") << "XM12345678901.zsg"
                                    << "M12345678901.zsg"
                                    << "XM12345678901M12345678901.zsg" << false;
    QTest::newRow("update") << "Quorvel_200510141200.upd"
                            << ".upd"
                            << "Quorvel_200510141200.upd" << true;
    QTest::newRow("lower-case prefix") << "quorlink_200510141200.upd"
                                       << ".upd"
                                       << "quorlink_200510141200.upd" << true;
    QTest::newRow("compression library") << "Nortzip_200510141200.upd"
                                         << ".upd"
                                         << "Nortzip_200510141200.upd" << false;
    QTest::newRow("initial load") << "c12345678901.exe"
                                  << ".exe"
                                  << "c12345678901.exe" << true;
    QTest::newRow("migration") << "P12345678901.zsg"
                               << ".zsg"
                               << "P12345678901.zsg" << true;
}

// Both halves must hold: NomeListado builds the name from the entry, and NomeAceito then judges
// that built name, not the raw entry.
void TestFtp::nameRules() {
    QFETCH(QString, entry);
    QFETCH(QString, filter);
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    QCOMPARE(NomeListado(entry, filter), name);
    QCOMPARE(NomeAceito(name), accepted);
}

void TestFtp::listingSkipsEntriesThatDoNotPass() {
    LibraryHome home;
    pointAt(m_server->port(), FtpServer::kPassword);
    // Names the rules reject, whatever order the server lists them in.
    for (const char* name : {"A_antes.zsg", "XM12345678901.zsg", "notes.txt", "ZZ.zsg",
                             "M12345678901.zsg", "C12345678901.zsg"})
        m_server->put(QStringLiteral("REC/") + QString::fromLatin1(name), "x");
    // Only C12345678901.zsg and M12345678901.zsg of the six files may come back.
    QStringList all = ListarArquivosFTP(QStringLiteral("REC"), QStringLiteral(".zsg"));
    all.sort();
    QCOMPARE(all,
             (QStringList{QStringLiteral("C12345678901.zsg"), QStringLiteral("M12345678901.zsg")}));
    // A full file name as the filter narrows the result to that single name.
    QCOMPARE(ListarArquivosFTP(QStringLiteral("REC"), QStringLiteral("M12345678901.zsg")),
             QStringList{QStringLiteral("M12345678901.zsg")});
    // A folder that exists but is empty lists as an empty list, not as an error.
    QCOMPARE(ListarArquivosFTP(QStringLiteral("ENV"), QStringLiteral(".zsg")), QStringList());
}

// Of the four update files put in ATIVA, only the two whose prefix the rules accept may come back;
// the sort removes any dependence on the server's order.
void TestFtp::listingOfUpdates() {
    LibraryHome home;
    pointAt(m_server->port(), FtpServer::kPassword);
    for (const char* name : {"Bexzip_200510141200.upd", "Nortzip_200510141200.upd",
                             "Quorvel_200510141530.upd", "Quorlink_200510141531.upd"})
        m_server->put(QStringLiteral("ATIVA/") + QString::fromLatin1(name), "x");
    QStringList all = ListarArquivosFTP(QStringLiteral("ATIVA"), QStringLiteral(".upd"));
    all.sort();
    QCOMPARE(all, (QStringList{QStringLiteral("Quorlink_200510141531.upd"),
                               QStringLiteral("Quorvel_200510141530.upd")}));
}

void TestFtp::downloadReplacesAnExistingFile() {
    LibraryHome home;
    pointAt(m_server->port(), FtpServer::kPassword);
    // 256 * 40 = 10240 bytes that cycle through all values, so any line-ending or charset
    // translation during the transfer would change what arrives.
    QByteArray content;
    for (int i = 0; i < 256 * 40; ++i)
        content.append(char(i % 256));  // every byte value, CR LF included
    m_server->put(QStringLiteral("REC/M12345678901.zsg"), content);
    const QString local = home.file(QStringLiteral("got.zsg"));
    writeFile(local, "old content");
    DownloadArquivoFTP(QStringLiteral("M12345678901.zsg"), QStringLiteral("REC"), local);
    // The old local content must be fully replaced, and the folder must hold only the target and
    // the settings file, so no temporary file may be left behind.
    QCOMPARE(readAll(local), content);
    QCOMPARE(QDir(home.root()).entryList(QDir::Files),
             (QStringList{QStringLiteral("got.zsg"), QStringLiteral("quorvel.ini")}));
}

void TestFtp::truncatedDownloadLeavesNoFile() {
    LibraryHome home;
    pointAt(m_server->port(), FtpServer::kPassword);
    // The 200000-byte file carries TRUNCA in its name, and the test expects the server to cut its
    // transfer short.
    m_server->put(QStringLiteral("REC/M12345678901TRUNCA.zsg"), QByteArray(200000, 'z'));
    const QString fresh = home.file(QStringLiteral("fresh.zsg"));
    const QString kept = home.file(QStringLiteral("kept.zsg"));
    writeFile(kept, "previous");
    // Tried twice, once with no local file and once over an existing one; both must throw a user
    // error from the download source.
    for (const QString& local : {fresh, kept}) {
        try {
            DownloadArquivoFTP(QStringLiteral("M12345678901TRUNCA.zsg"), QStringLiteral("REC"),
                               local);
            QFAIL("a truncated download was taken as complete");
        } catch (const quorvel::Error& e) {
            QCOMPARE(e.source(), QStringLiteral("Módulo FTP - Download Arquivo FTP"));
            QCOMPARE(e.number(), quorvel::kUserError);
        }
    }
    // A cut download must not create the target, must not touch an existing one, and must leave no
    // partial file in the folder.
    QVERIFY(!QFileInfo::exists(fresh));
    QCOMPARE(readAll(kept), QByteArray("previous"));
    QCOMPARE(QDir(home.root()).entryList(QDir::Files),
             (QStringList{QStringLiteral("kept.zsg"), QStringLiteral("quorvel.ini")}));
}

void TestFtp::deleteRemovesTheFile() {
    LibraryHome home;
    pointAt(m_server->port(), FtpServer::kPassword);
    m_server->put(QStringLiteral("REC/M12345678901.zsg"), "x");
    m_server->put(QStringLiteral("REC/C12345678901.zsg"), "y");
    // Only the named file goes; the sibling C12345678901.zsg staying behind shows the delete
    // matches the exact name.
    ExcluirArquivoFTP(QStringLiteral("M12345678901.zsg"), QStringLiteral("REC"));
    QCOMPARE(QDir(m_server->folder(QStringLiteral("REC"))).entryList(QDir::Files),
             QStringList{QStringLiteral("C12345678901.zsg")});
}

void TestFtp::uploadGoesIntoEnv() {
    LibraryHome home;
    pointAt(m_server->port(), FtpServer::kPassword);
    // An 8-byte pattern repeated 5000 times gives 40000 bytes that include CR LF, a zero and 0xff,
    // so a text-mode transfer would show.
    const QByteArray content = QByteArray("PK\x03\x04\r\n\x00\xff", 8).repeated(5000);
    writeFile(home.file(QStringLiteral("up.zsg")), content);
    // Starts the counter at 5; it must read 15 afterwards, so one upload adds 10 to
    // contadorProgresso.
    estado().contadorProgresso = 5;
    UploadArquivoFTP(home.root() + QLatin1Char('/'), QStringLiteral("up.zsg"),
                     QStringLiteral("ENV"));
    QCOMPARE(readAll(m_server->folder(QStringLiteral("ENV/up.zsg"))), content);
    QCOMPARE(estado().contadorProgresso, 15);
    // Every busy indication the upload opened must have been closed again, even on this success
    // path.
    QCOMPARE(home.ui.busyDepth, 0);
    // Under its own name only, and listed as the server names it.
    QCOMPARE(ArquivosDaPastaFTP(QStringLiteral("ENV")), QStringList{QStringLiteral("up.zsg")});
    // A .part file put by hand makes ArquivosDaPastaFTP, which lists raw names, return two
    // entries. ListarArquivosFTP must still return nothing, because neither up.zsg nor the .part
    // name passes the rules.
    m_server->put(QStringLiteral("ENV/12345678901_20261212080509.zsg.part"), "x");
    QCOMPARE(ArquivosDaPastaFTP(QStringLiteral("ENV")).size(), 2);
    QVERIFY(ListarArquivosFTP(QStringLiteral("ENV"), QStringLiteral(".zsg")).isEmpty());
}

void TestFtp::uploadCutOrNotRenamedLeavesNothing_data() {
    QTest::addColumn<QString>("name");
    // The server drops the session after 32 KiB of the upload.
    QTest::newRow("cut during the transfer") << "upTRUNCA.zsg";
    // The transfer ends well, the rename to the final name is refused.
    QTest::newRow("rename refused") << "upRECUSA.zsg";
}

void TestFtp::uploadCutOrNotRenamedLeavesNothing() {
    QFETCH(QString, name);
    LibraryHome home;
    pointAt(m_server->port(), FtpServer::kPassword);
    // 8 * 20000 = 160000 bytes, well past the 32 KiB after which the TRUNCA row's session is
    // dropped.
    const QByteArray content = QByteArray("PK\x03\x04\r\n\x00\xff", 8).repeated(20000);
    writeFile(home.file(name), content);
    try {
        // Whether the transfer is cut or the rename is refused, the call must throw. The server's
        // ENV must then end empty, the local source must be unchanged, and busyDepth must be back
        // at zero.
        UploadArquivoFTP(home.root() + QLatin1Char('/'), name, QStringLiteral("ENV"));
        QFAIL("an upload that did not reach its name was taken as done");
    } catch (const quorvel::Error& e) {
        QCOMPARE(e.source(), QStringLiteral("Módulo FTP - Upload Arquivo FTP"));
    }
    // Neither the final name nor the partial one: the partial file was deleted.
    QCOMPARE(QDir(m_server->folder(QStringLiteral("ENV"))).entryList(QDir::Files), QStringList());
    QCOMPARE(readAll(home.file(name)), content);
    QCOMPARE(home.ui.busyDepth, 0);
}

// Each row names the Mensagem row whose text the error must carry. A missing folder and a missing
// file give different rows, and an upload into a missing folder gives one of its own.
void TestFtp::failures_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("row");
    QTest::newRow("list, missing folder") << "list"
                                          << "NOPE" << 5;
    QTest::newRow("get, missing folder") << "get"
                                         << "NOPE" << 5;
    QTest::newRow("get, missing file") << "get"
                                       << "REC" << 9;
    QTest::newRow("delete, missing folder") << "delete"
                                            << "NOPE" << 5;
    QTest::newRow("delete, missing file") << "delete"
                                          << "REC" << 13;
    QTest::newRow("upload, missing folder") << "upload"
                                            << "NOPE" << 6;
}

// Uses the same dispatch as run, but with the row's folder in place of the fixed ones.
void TestFtp::failures() {
    QFETCH(QString, op);
    QFETCH(QString, folder);
    QFETCH(int, row);
    LibraryHome home;
    pointAt(m_server->port(), FtpServer::kPassword);
    writeFile(home.file(QStringLiteral("up.zsg")), "data");
    try {
        if (op == QLatin1String("list"))
            ListarArquivosFTP(folder, QStringLiteral(".zsg"));
        else if (op == QLatin1String("get"))
            DownloadArquivoFTP(QStringLiteral("M12345678901.zsg"), folder,
                               home.file(QStringLiteral("got.zsg")));
        else if (op == QLatin1String("delete"))
            ExcluirArquivoFTP(QStringLiteral("M12345678901.zsg"), folder);
        else
            UploadArquivoFTP(home.root() + QLatin1Char('/'), QStringLiteral("up.zsg"), folder);
        QFAIL("the call succeeded");
    } catch (const quorvel::Error& e) {
        // The description is compared against Mensagem(row), so the message table and the routines
        // must agree.
        QCOMPARE(e.description(), Mensagem(row));
        QCOMPARE(e.source(), sourceOf(op));
    }
    // No failed download may leave got.zsg behind locally.
    QVERIFY(!QFileInfo::exists(home.file(QStringLiteral("got.zsg"))));
    // Nothing lands in the account's initial folder.
    QCOMPARE(QDir(m_server->folder(QString())).entryList(QDir::Files), QStringList());
}

// One row per routine, named after its op; unreachableServer reuses these same rows.
void TestFtp::wrongPasswordNeverShowsTheSecret_data() {
    QTest::addColumn<QString>("op");
    for (const char* op : {"list", "get", "delete", "upload"})
        QTest::newRow(op) << QString::fromLatin1(op);
}

void TestFtp::wrongPasswordNeverShowsTheSecret() {
    QFETCH(QString, op);
    LibraryHome home;
    const QString wrong = QStringLiteral("Wr0ng-Pa55word");
    // A password the server refuses, chosen so it can be searched for in every text produced
    // afterwards.
    pointAt(m_server->port(), wrong);
    writeFile(home.file(QStringLiteral("up.zsg")), "data");
    m_server->put(QStringLiteral("REC/M12345678901.zsg"), "x");
    try {
        run(op, home);
        QFAIL("a wrong password was taken");
    } catch (const quorvel::Error& e) {
        QCOMPARE(e.description(), QStringLiteral("Usuário e/ou Senha inválidos"));
        QCOMPARE(e.source(), sourceOf(op));
        // The secret must appear neither in what() nor, after Tratar, in the first shown message
        // or the log; the log must not hold the account name either.
        QVERIFY(!QString::fromUtf8(e.what()).contains(wrong));
        // Tratar shows the message and writes the log; without this call the checks below would
        // have nothing to read.
        Erro().Tratar(e);
    }
    QVERIFY(!home.ui.shown.front().text.contains(wrong));
    const QByteArray log = readAll(home.file(QStringLiteral("LOG/quorvellog.log")));
    // The log is compared as Latin-1 bytes, where á is 0xe1, so the expected text is written with
    // escapes.
    QVERIFY(log.contains("Usu\xe1rio e/ou Senha inv\xe1lidos"));
    QVERIFY(!log.contains(wrong.toLatin1()));
    QVERIFY(!log.contains(FtpServer::kUser.toLatin1()));
}

void TestFtp::unreachableServer_data() {
    wrongPasswordNeverShowsTheSecret_data();
}

void TestFtp::unreachableServer() {
    QFETCH(QString, op);
    LibraryHome home;
    // closedPort gives a port nothing listens on; every op must then report no internet
    // connection, not a login or folder error.
    pointAt(closedPort(), FtpServer::kPassword);
    writeFile(home.file(QStringLiteral("up.zsg")), "data");
    try {
        run(op, home);
        QFAIL("a closed port answered");
    } catch (const quorvel::Error& e) {
        QCOMPARE(e.description(),
                 QStringLiteral("Não há nenhuma conexão ativa com a internet no momento"));
        QCOMPARE(e.source(), sourceOf(op));
    }
}

void TestFtp::tlsWithCertificateChecks() {
    FtpServer secure(true);
    QVERIFY2(secure.started(), qPrintable(secure.error()));
    LibraryHome home;
    secure.put(QStringLiteral("REC/M12345678901.zsg"), "x");
    secure.put(QStringLiteral("REC/C12345678901.zsg"), "y");
    // Returns the error description, or an empty string when the call succeeds, so success and
    // each kind of refusal compare directly.
    const auto refused = [](const auto& call) {
        try {
            call();
        } catch (const quorvel::Error& e) {
            return e.description();
        }
        return QString();
    };
    const auto remove = [] {
        ExcluirArquivoFTP(QStringLiteral("M12345678901.zsg"), QStringLiteral("REC"));
    };

    // The server's self-signed certificate is not trusted by default.
    pointAt(secure.port(), FtpServer::kPassword, QStringLiteral("try"));
    QCOMPARE(refused(remove), falha::kTlsRecusada);
    // The file still being there shows the refusal came before any command ran.
    QVERIFY(QFileInfo::exists(secure.folder(QStringLiteral("REC/M12345678901.zsg"))));

    // Trusted through the settings: the login runs over TLS. (The delete
    // needs no data channel; pyftpdlib cannot take a data-channel handshake
    // that starts before the command, as libcurl's does.)
    GravarConfiguracao(chave::kCaFile, secure.root() + QStringLiteral("/crt.pem"));
    GravarConfiguracao(chave::kTls, QStringLiteral("require"));
    // An empty result means the delete went through once the CA file made the certificate trusted.
    QCOMPARE(refused(remove), QString());
    QVERIFY(!QFileInfo::exists(secure.folder(QStringLiteral("REC/M12345678901.zsg"))));

    // TLS switched off: this server refuses a plain login.
    GravarConfiguracao(chave::kTls, QStringLiteral("off"));
    // Any refusal counts here; only a non-empty description is required, and the C12345678901.zsg
    // file must survive it.
    QVERIFY(!refused([] {
                 ExcluirArquivoFTP(QStringLiteral("C12345678901.zsg"), QStringLiteral("REC"));
             }).isEmpty());
    QVERIFY(QFileInfo::exists(secure.folder(QStringLiteral("REC/C12345678901.zsg"))));

    // A plain server and TLS required: refused.
    pointAt(m_server->port(), FtpServer::kPassword, QStringLiteral("require"));
    m_server->put(QStringLiteral("REC/M12345678901.zsg"), "x");
    // With require set, a server that offers no TLS is refused with kTlsAusente.
    QCOMPARE(refused(remove), falha::kTlsAusente);
}

void TestFtp::tlsOnceSeenIsRequired() {
    LibraryHome home;
    const auto remove = [](const char* name) {
        try {
            ExcluirArquivoFTP(QString::fromLatin1(name), QStringLiteral("REC"));
        } catch (const quorvel::Error& e) {
            return e.description();
        }
        return QString();
    };
    // Declared outside the block so the plain server can take the same port after the secure one
    // is destroyed.
    int port = 0;
    {
        FtpServer secure(true);
        QVERIFY2(secure.started(), qPrintable(secure.error()));
        port = secure.port();
        pointAt(port, FtpServer::kPassword, QStringLiteral("try"));
        GravarConfiguracao(chave::kCaFile, secure.root() + QStringLiteral("/crt.pem"));
        // Nothing is remembered before the first session, and after one successful TLS delete
        // TlsJaOferecido turns true while kTls itself stays try.
        QVERIFY(!TlsJaOferecido(QStringLiteral("127.0.0.1"), port));
        secure.put(QStringLiteral("REC/M12345678901.zsg"), "x");
        QCOMPARE(remove("M12345678901.zsg"), QString());
        QVERIFY(TlsJaOferecido(QStringLiteral("127.0.0.1"), port));
        QCOMPARE(LerConfiguracao(chave::kTls), QStringLiteral("try"));
    }
    // The same address now answers in plain text: refused, nothing done.
    FtpServer plain(false, port);
    QVERIFY2(plain.started(), qPrintable(plain.error()));
    // Confirms the plain server really got the old port; otherwise the refusal below would prove
    // nothing.
    QCOMPARE(plain.port(), port);
    plain.put(QStringLiteral("REC/C12345678901.zsg"), "y");
    // The remembered TLS turns try into require for this address, so the plain server is refused
    // with kTlsAusente.
    QCOMPARE(remove("C12345678901.zsg"), falha::kTlsAusente);
    QVERIFY(QFileInfo::exists(plain.folder(QStringLiteral("REC/C12345678901.zsg"))));
    // The memory outlives the library's state: it is in the settings file.
    QVERIFY(QSettings(ArquivoDeConfiguracao(), QSettings::IniFormat)
                .value(chave::kTlsVisto)
                .toString()
                .contains(QStringLiteral("127.0.0.1:%1").arg(port)));

    // Another server never seen with TLS is still taken in plain text.
    pointAt(m_server->port(), FtpServer::kPassword, QStringLiteral("try"));
    m_server->put(QStringLiteral("REC/M12345678901.zsg"), "x");
    QCOMPARE(remove("M12345678901.zsg"), QString());
    // A successful plain session does not record the address as having offered TLS.
    QVERIFY(!TlsJaOferecido(QStringLiteral("127.0.0.1"), m_server->port()));

    // "off" is the user's own choice and is obeyed.
    pointAt(port, FtpServer::kPassword, QStringLiteral("off"));
    // With off, the remembered TLS is not enforced and the plain delete runs.
    QCOMPARE(remove("C12345678901.zsg"), QString());
    QVERIFY(!QFileInfo::exists(plain.folder(QStringLiteral("REC/C12345678901.zsg"))));
}

void TestFtp::stalledTransferIsNotNoConnection() {
    LibraryHome home;
    pointAt(m_server->port(), FtpServer::kPassword);
    // Lowered from the 10 that pointAt wrote, so the test reaches the stall quickly.
    GravarConfiguracao(chave::kTempoLento, QStringLiteral("2"));
    m_server->put(QStringLiteral("REC/M12345678901PARADO.zsg"), QByteArray(1000, 'z'));
    const QString local = home.file(QStringLiteral("got.zsg"));
    try {
        // The test expects the server to stall on a file with PARADO in its name.
        DownloadArquivoFTP(QStringLiteral("M12345678901PARADO.zsg"), QStringLiteral("REC"), local);
        QFAIL("a stalled download was taken as complete");
    } catch (const quorvel::Error& e) {
        QCOMPARE(e.description(), falha::kTransferenciaParada);
        QCOMPARE(e.source(), QStringLiteral("Módulo FTP - Download Arquivo FTP"));
    }
    QVERIFY(!QFileInfo::exists(local));
    // The stall description must be its own text, distinct from Mensagem(25).
    QVERIFY(falha::kTransferenciaParada != Mensagem(25));
}

// A core application is enough here; messages go through the LibraryHome ui rather than real
// windows.
QTEST_GUILESS_MAIN(TestFtp)
#include "tst_ftp.moc"
