/*
 * Runs the send and receive paths of Movimento and Fatura end to end against the local FtpServer,
 * along with the pack and unpack routines they rely on. Send tests place a file in the home's ENV
 * and check that the server ends with exactly one archive, the local file moves to BKP and one
 * message is shown. Receive tests publish or build an archive in the server's REC and check the
 * single text file that lands locally. ZIPs are read and built directly with libzip, so entries
 * the library would never produce can be fed in.
 */
#include <sys/stat.h>
#include <zip.h>

#include <QtTest>
#include <memory>

#include "FtpServer.h"
#include "LibraryHome.h"
#include "connlib/BarraDeProgresso.h"
#include "connlib/Compactacao.h"
#include "connlib/Configuracao.h"
#include "connlib/Fatura.h"
#include "connlib/Funcoes.h"
#include "connlib/Movimento.h"
#include "insurer/Publish.h"

using namespace quorlink;
using quorvel::test::FtpServer;
using quorvel::test::LibraryHome;

namespace {

// The send file and its archive differ only in extension, and so do the invoice text and its
// archive.
const QString kSendFile = QStringLiteral("12345678901_20260305090703.txt");
const QString kArchive = QStringLiteral("12345678901_20260305090703.zsg");
const QString kInvoiceText = QStringLiteral("M12345678901.txt");
const QString kInvoiceArchive = QStringLiteral("M12345678901.zsg");

// Empty on any open failure, so a missing file compares as empty content.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the parent folders first, so tests can place files in ENV/ or BKP/ of a fresh home.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write a test file");
}

// Lines as the send and received files carry them: 1252 bytes, CR LF.
QByteArray exchangeBytes() {
    // 300 lines of the 224 byte values 0x20 to 0xff plus CR LF: 226 bytes a line and 67800 in all,
    // so any charset or line-ending change during packing alters the bytes.
    QByteArray b;
    for (int line = 0; line < 300; ++line) {
        for (int c = 0x20; c <= 0xff; ++c)
            b.append(char(c));
        b.append("\r\n");
    }
    return b;
}

// Writes only host, port, account, password and TLS off; no timeouts are set here.
void pointAt(const FtpServer& server) {
    GravarConfiguracao(chave::kHost, QStringLiteral("127.0.0.1"));
    GravarConfiguracao(chave::kPorta, QString::number(server.port()));
    GravarConfiguracao(chave::kConta, FtpServer::kUser);
    GravarConfiguracao(chave::kSenha, FtpServer::kPassword);
    GravarConfiguracao(chave::kTls, QStringLiteral("off"));
}

// Sorted by name and including hidden files, so a dot-prefixed leftover also fails a comparison.
QStringList filesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Every file under DIR, relative, except those under SKIP.
QStringList treeOf(const QString& dir, const QString& skip = QString()) {
    // Walks every subfolder. The skip prefix needs the trailing slash, so files under root/REC are
    // left out while a sibling such as root/RECX/a is still listed.
    QStringList out;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString rel = QDir(dir).relativeFilePath(it.next());
        if (skip.isEmpty() || !rel.startsWith(skip + QLatin1Char('/')))
            out << rel;
    }
    out.sort();
    return out;
}

struct Entry {
    QString name;
    QByteArray content;
};

// The entries of a ZIP, read with libzip.
std::vector<Entry> entriesOf(const QString& path) {
    std::vector<Entry> out;
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!z)
        return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, zip_uint64_t(i), 0, &st);
        QByteArray content(qsizetype(st.size), '\0');
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
        if (f) {
            zip_fread(f, content.data(), st.size);
            zip_fclose(f);
        }
        out.push_back({QString::fromUtf8(st.name), content});
    }
    zip_discard(z);
    return out;
}

enum class Kind { Regular, Symlink, Folder };

// The name is raw bytes, so backslashes or bytes that are not UTF-8 reach the archive unchanged.
struct Hostile {
    QByteArray name;
    QByteArray content;
    Kind kind = Kind::Regular;
};

// Builds a ZIP the way an attacker could, with libzip.
void buildZip(const QString& path, const std::vector<Hostile>& entries) {
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    QVERIFY(z);
    for (const Hostile& h : entries) {
        zip_int64_t i = -1;
        if (h.kind == Kind::Folder) {
            i = zip_dir_add(z, h.name.constData(), 0);
        } else {
            void* copy = malloc(size_t(h.content.size()) + 1);
            memcpy(copy, h.content.constData(), size_t(h.content.size()));
            zip_source_t* src = zip_source_buffer(z, copy, zip_uint64_t(h.content.size()), 1);
            i = zip_file_add(z, h.name.constData(), src, ZIP_FL_ENC_RAW);
        }
        QVERIFY(i >= 0);
        if (h.kind == Kind::Symlink)
            zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t(S_IFLNK | 0777) << 16);
    }
    QCOMPARE(zip_close(z), 0);
}

}  // namespace

class TestTransfer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void sendLeavesOneArchiveAndABackup();
    void sendOnALockedSystemDoesNothing();
    void sendWithoutItsFile();
    void sendStandsWhenTheCleanupFails();
    void sendCutShortIsToldAndEnded_data();
    void sendCutShortIsToldAndEnded();
    void compressionFailure();
    void receptionLeavesTheTextFile();
    void receptionTakesTheEntryInAnyCase();
    void lookAlikeNameIsNotTaken_data();
    void lookAlikeNameIsNotTaken();
    void hostileArchiveIsRefused_data();
    void hostileArchiveIsRefused();
    void capHoldsForWhatIsWritten();
    void initialLoadModeIsRefused();

private:
    // Started once for the whole test case; init empties its folders before each test.
    std::unique_ptr<FtpServer> m_server;
};

void TestTransfer::initTestCase() {
    m_server = std::make_unique<FtpServer>();
    QVERIFY2(m_server->started(), qPrintable(m_server->error()));
}

void TestTransfer::init() {
    for (const char* d : {"ENV", "REC", "ATIVA"}) {
        QDir dir(m_server->folder(QString::fromLatin1(d)));
        for (const QString& f : dir.entryList(QDir::Files))
            dir.remove(f);
    }
}

void TestTransfer::cleanup() {
    // Hides any progress display a failed send or receive left up, so it cannot carry into the
    // next test.
    EsconderProgresso();
}

void TestTransfer::sendLeavesOneArchiveAndABackup() {
    LibraryHome home;
    pointAt(*m_server);
    const QByteArray content = exchangeBytes();
    writeFile(home.file(QStringLiteral("ENV/") + kSendFile), content);
    Movimento m;
    // Given the full path here; the other tests pass only the file name.
    m.SubGrupo(home.file(QStringLiteral("ENV/") + kSendFile));
    QVERIFY(m.Enviar());

    // The server's ENV must hold only the archive, with one entry named as the send file and
    // carrying the same bytes; the local ENV must be empty and BKP must hold the original.
    QCOMPARE(filesIn(m_server->folder(QStringLiteral("ENV"))), QStringList{kArchive});
    const auto entries = entriesOf(m_server->folder(QStringLiteral("ENV/") + kArchive));
    QCOMPARE(entries.size(), size_t(1));
    QCOMPARE(entries.front().name, kSendFile);
    QVERIFY(entries.front().content == content);
    QCOMPARE(filesIn(home.file(QStringLiteral("ENV"))), QStringList());
    QVERIFY(readAll(home.file(QStringLiteral("BKP/") + kSendFile)) == content);
    QCOMPARE(home.ui.shown.size(), size_t(1));
    QCOMPARE(home.ui.shown.front().text, QStringLiteral("Arquivos enviados com sucesso."));
    QCOMPARE(home.ui.shown.front().title, QStringLiteral("Trevalinos"));
    QCOMPARE(home.ui.busyDepth, 0);
}

void TestTransfer::sendOnALockedSystemDoesNothing() {
    LibraryHome home;
    pointAt(*m_server);
    // With kTrava set to TRAV, Enviar must throw a user error before any upload and leave the send
    // file in ENV.
    GravarConfiguracao(chave::kTrava, QStringLiteral("TRAV"));
    writeFile(home.file(QStringLiteral("ENV/") + kSendFile), "x\r\n");
    Movimento m;
    m.SubGrupo(kSendFile);
    try {
        m.Enviar();
        QFAIL("sent on a locked system");
    } catch (const quorvel::Error& e) {
        QCOMPARE(e.source(), QStringLiteral("Movimento - Enviar"));
        QCOMPARE(e.number(), quorvel::kUserError);
        QCOMPARE(e.description(),
                 QStringLiteral("Atenção...\r\n\r\nO Sistema Quorvel está aguardando que o "
                                "computador\r\nseja reiniciado para completar a instalação das "
                                "atualizações disponíveis"));
    }
    QCOMPARE(filesIn(m_server->folder(QStringLiteral("ENV"))), QStringList());
    QCOMPARE(filesIn(home.file(QStringLiteral("ENV"))), QStringList{kSendFile});
}

void TestTransfer::sendWithoutItsFile() {
    LibraryHome home;
    pointAt(*m_server);
    // Only the ENV folder exists; the error must come from the readiness step, and nothing may
    // reach the server.
    QDir().mkpath(home.file(QStringLiteral("ENV")));
    Movimento m;
    m.SubGrupo(kSendFile);
    try {
        m.Enviar();
        QFAIL("sent a file that does not exist");
    } catch (const quorvel::Error& e) {
        QCOMPARE(e.source(), QStringLiteral("Movimento - Movimento Pronto Para Upload"));
        QCOMPARE(e.description(), QStringLiteral("Arquivo não existe"));
    }
    QCOMPARE(filesIn(m_server->folder(QStringLiteral("ENV"))), QStringList());
}

void TestTransfer::sendStandsWhenTheCleanupFails() {
    LibraryHome home;
    pointAt(*m_server);
    const QByteArray content = exchangeBytes();
    writeFile(home.file(QStringLiteral("ENV/") + kSendFile), content);
    // A file where the backup folder should be: the copy cannot be made.
    writeFile(home.file(QStringLiteral("BKP")), "not a folder");
    Movimento m;
    m.SubGrupo(kSendFile);
    // The send still counts as done: the archive is on the server and the success message is
    // shown, while the failed cleanup is only logged under its own source.
    QVERIFY(m.Enviar());
    QCOMPARE(filesIn(m_server->folder(QStringLiteral("ENV"))), QStringList{kArchive});
    // Not copied, so not deleted: the send file is not lost.
    QVERIFY(readAll(home.file(QStringLiteral("ENV/") + kSendFile)) == content);
    QVERIFY(!QFileInfo::exists(home.file(QStringLiteral("ENV/") + kArchive)));
    QVERIFY(readAll(ArquivoDeLog()).contains("Movimento - Exclusao De Arquivos SubGrupo"));
    QCOMPARE(home.ui.shown.back().text, QStringLiteral("Arquivos enviados com sucesso."));
}

void TestTransfer::sendCutShortIsToldAndEnded_data() {
    QTest::addColumn<QStringList>("local");   // files left in ENV/ and BKP/
    QTest::addColumn<QStringList>("server");  // and in the server's ENV
    QTest::addColumn<bool>("delivered");
    const QString send = QStringLiteral("ENV/") + kSendFile;
    const QString archive = QStringLiteral("ENV/") + kArchive;
    const QString copy = QStringLiteral("BKP/") + kSendFile;
    // Stopped before the upload or during it.
    QTest::newRow("not uploaded") << QStringList{send, archive} << QStringList{} << false;
    QTest::newRow("partial upload")
        << QStringList{send, archive} << QStringList{kArchive + QStringLiteral(".part")} << false;
    // Stopped once the server held it, before or after the local cleanup;
    // in the last row the insurer has taken the archive away already.
    QTest::newRow("on the server") << QStringList{send, archive} << QStringList{kArchive} << true;
    QTest::newRow("copied, on the server") << QStringList{copy} << QStringList{kArchive} << true;
    QTest::newRow("copied, taken by the insurer") << QStringList{copy} << QStringList{} << true;
}

void TestTransfer::sendCutShortIsToldAndEnded() {
    QFETCH(QStringList, local);
    QFETCH(QStringList, server);
    QFETCH(bool, delivered);
    LibraryHome home;
    pointAt(*m_server);
    const QByteArray content = exchangeBytes();
    for (const QString& f : local)
        writeFile(home.file(f), f.startsWith(QStringLiteral("BKP")) ? content : "local");
    for (const QString& f : server)
        m_server->put(QStringLiteral("ENV/") + f, "remote");

    Movimento m;
    m.SubGrupo(kSendFile);
    // Entregue is judged from what is left. The archive whole on the server, or a BKP copy alone,
    // count as delivered; no upload or only a .part do not.
    QCOMPARE(m.Entregue(), delivered);
    if (delivered) {
        // ConcluirEnvio keeps the server's archive as it is and shows the success message.
        m.ConcluirEnvio();
        QCOMPARE(filesIn(m_server->folder(QStringLiteral("ENV"))), server);
        QCOMPARE(home.ui.shown.back().text, QStringLiteral("Arquivos enviados com sucesso."));
    } else {
        // DescartarEnvio removes even a .part left on the server and shows nothing.
        m.DescartarEnvio();
        QCOMPARE(filesIn(m_server->folder(QStringLiteral("ENV"))), QStringList());
        QVERIFY(home.ui.shown.empty());
    }
    // Nothing of it is left to send; a copy in BKP/ only when it was sent.
    QCOMPARE(filesIn(home.file(QStringLiteral("ENV"))), QStringList());
    QCOMPARE(filesIn(home.file(QStringLiteral("BKP"))),
             delivered ? QStringList{kSendFile} : QStringList());
    QCOMPARE(home.ui.busyDepth, 0);
}

void TestTransfer::compressionFailure() {
    LibraryHome home;
    pointAt(*m_server);
    // The send file would be its own archive.
    writeFile(home.file(QStringLiteral("ENV/12345678901.zsg")), "x\r\n");
    Movimento m;
    m.SubGrupo(QStringLiteral("12345678901.zsg"));
    try {
        m.Enviar();
        QFAIL("a file was packed over itself");
    } catch (const quorvel::Error& e) {
        QCOMPARE(e.source(), QStringLiteral("Movimento - Movimento Pronto Para Upload"));
        QCOMPARE(e.description(),
                 QStringLiteral("Ocorreu um erro durante a compactação do arquivo"));
    }
    // The failed pack must leave the source untouched and upload nothing.
    QCOMPARE(readAll(home.file(QStringLiteral("ENV/12345678901.zsg"))), QByteArray("x\r\n"));
    QCOMPARE(filesIn(m_server->folder(QStringLiteral("ENV"))), QStringList());

    // Packing into a folder that does not exist must throw with Mensagem(11).
    try {
        CompactarArquivo(home.file(QStringLiteral("ENV")), QStringLiteral("12345678901.zsg"),
                         home.file(QStringLiteral("missing/out.zsg")));
        QFAIL("an archive was written into a missing folder");
    } catch (const quorvel::Error& e) {
        QCOMPARE(e.description(), Mensagem(11));
    }
}

void TestTransfer::receptionLeavesTheTextFile() {
    LibraryHome home;
    pointAt(*m_server);
    QTemporaryDir insurer;
    const QByteArray content = exchangeBytes();
    writeFile(insurer.filePath(kInvoiceText), content);
    // Packs the text into the server's REC as M12345678901.zsg.
    quorvel::publish::publishArchive(m_server->folder(QString()), insurer.filePath(kInvoiceText));
    QCOMPARE(filesIn(m_server->folder(QStringLiteral("REC"))), QStringList{kInvoiceArchive});

    Fatura f;
    f.SubGrupo(kInvoiceText);
    // Receber must unpack the archive into the local REC as the text file, remove the server copy
    // and show one message.
    QVERIFY(f.Receber());
    QCOMPARE(filesIn(home.file(QStringLiteral("REC"))), QStringList{kInvoiceText});
    QVERIFY(readAll(home.file(QStringLiteral("REC/") + kInvoiceText)) == content);
    QCOMPARE(filesIn(m_server->folder(QStringLiteral("REC"))), QStringList());
    QCOMPARE(home.ui.shown.size(), size_t(1));
    QCOMPARE(home.ui.shown.front().text, QStringLiteral("Download executado com sucesso"));
    QCOMPARE(home.ui.shown.front().title, QStringLiteral("Trevalinos"));
}

void TestTransfer::receptionTakesTheEntryInAnyCase() {
    LibraryHome home;
    pointAt(*m_server);
    // The entry name differs in letter case from the requested name, yet it is taken and written
    // under the requested name.
    buildZip(m_server->folder(QStringLiteral("REC/") + kInvoiceArchive),
             {{"m12345678901.TXT", "linha\r\n"}});
    Fatura f;
    f.SubGrupo(kInvoiceText);
    QVERIFY(f.Receber());
    // Written under the name the caller asked for.
    QCOMPARE(filesIn(home.file(QStringLiteral("REC"))), QStringList{kInvoiceText});
    QCOMPARE(readAll(home.file(QStringLiteral("REC/") + kInvoiceText)), QByteArray("linha\r\n"));
}

void TestTransfer::lookAlikeNameIsNotTaken_data() {
    QTest::addColumn<QString>("onServer");
    QTest::newRow("prefixed") << "XM12345678901.zsg";
    QTest::newRow("lower case") << "m12345678901.zsg";
    QTest::newRow("other subgroup") << "M12345678902.zsg";
    QTest::newRow("longer extension") << "M12345678901.zsg.old";
}

void TestTransfer::lookAlikeNameIsNotTaken() {
    QFETCH(QString, onServer);
    LibraryHome home;
    pointAt(*m_server);
    // None of these names is the exact archive name, so Receber returns false without throwing and
    // downloads nothing.
    buildZip(m_server->folder(QStringLiteral("REC/") + onServer),
             {{kInvoiceText.toUtf8(), "linha\r\n"}});
    Fatura f;
    f.SubGrupo(kInvoiceText);
    QVERIFY(!f.Receber());
    // The look-alike file stays on the server, and no message is shown.
    QCOMPARE(filesIn(m_server->folder(QStringLiteral("REC"))), QStringList{onServer});
    QCOMPARE(filesIn(home.file(QStringLiteral("REC"))), QStringList());
    QVERIFY(home.ui.shown.empty());
}

void TestTransfer::hostileArchiveIsRefused_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("description");
    // Paths that leave the folder, links, folder entries and oversize count as tampering; a
    // subfolder path, two entries, another name or a file that is not a ZIP count as wrong format.
    const QString format = QStringLiteral("O arquivo não tem o formato correto");
    const QString tampered = QStringLiteral("Arquivo foi adulterado");
    QTest::newRow("absolute path") << "absolute" << tampered;
    QTest::newRow("dot dot") << "dotdot" << tampered;
    QTest::newRow("backslash dot dot") << "backslash" << tampered;
    QTest::newRow("folder part") << "folder" << format;
    QTest::newRow("symbolic link") << "symlink" << tampered;
    QTest::newRow("folder entry") << "direntry" << tampered;
    QTest::newRow("two entries") << "two" << format;
    QTest::newRow("other name") << "othername" << format;
    QTest::newRow("oversized") << "oversized" << tampered;
    QTest::newRow("not a zip") << "garbage" << format;
}

void TestTransfer::hostileArchiveIsRefused() {
    QFETCH(QString, kind);
    QFETCH(QString, description);
    LibraryHome home;
    pointAt(*m_server);
    // A file beside root, outside the folders the library writes to; no row may create it.
    const QString escaped = home.dir.filePath(QStringLiteral("escaped.txt"));
    const QString onServer = m_server->folder(QStringLiteral("REC/") + kInvoiceArchive);
    const QByteArray text = "linha\r\n";
    if (kind == QLatin1String("absolute"))
        buildZip(onServer, {{QFile::encodeName(escaped), text}});
    else if (kind == QLatin1String("dotdot"))
        buildZip(onServer, {{"../" + kInvoiceText.toUtf8(), text}});
    else if (kind == QLatin1String("backslash"))
        buildZip(onServer, {{"..\\" + kInvoiceText.toUtf8(), text}});
    else if (kind == QLatin1String("folder"))
        buildZip(onServer, {{"sub/" + kInvoiceText.toUtf8(), text}});
    else if (kind == QLatin1String("symlink"))
        buildZip(onServer, {{kInvoiceText.toUtf8(), QFile::encodeName(escaped), Kind::Symlink}});
    else if (kind == QLatin1String("direntry"))
        buildZip(onServer, {{kInvoiceText.toUtf8() + "/", {}, Kind::Folder}});
    else if (kind == QLatin1String("two"))
        buildZip(onServer, {{kInvoiceText.toUtf8(), text}, {"other.txt", text}});
    else if (kind == QLatin1String("othername"))
        buildZip(onServer, {{"C12345678901.txt", text}});
    else if (kind == QLatin1String("oversized"))
        buildZip(onServer, {{kInvoiceText.toUtf8(), QByteArray(kMaximoDescompactado + 1, '0')}});
    else
        m_server->put(QStringLiteral("REC/") + kInvoiceArchive, "PK not really");
    // Snapshot of the whole home except root/REC, compared after the refusal so any file written
    // elsewhere shows up.
    const QStringList before = treeOf(home.dir.path(), QStringLiteral("root/REC"));

    Fatura f;
    f.SubGrupo(kInvoiceText);
    try {
        f.Receber();
        QFAIL("a hostile archive was unpacked");
    } catch (const quorvel::Error& e) {
        QCOMPARE(e.source(), QStringLiteral("Fatura - Descompactar Faturas"));
        QCOMPARE(e.description(), description);
    }
    QVERIFY(!QFileInfo::exists(escaped));
    QCOMPARE(treeOf(home.dir.path(), QStringLiteral("root/REC")), before);
    // Only the archive itself, here and on the server, for a later look.
    QCOMPARE(filesIn(home.file(QStringLiteral("REC"))), QStringList{kInvoiceArchive});
    // Also lists folders and links, so a folder or symlink entry left behind would fail here even
    // though filesIn ignores them.
    QCOMPARE(QDir(home.file(QStringLiteral("REC")))
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{kInvoiceArchive});
    QCOMPARE(filesIn(m_server->folder(QStringLiteral("REC"))), QStringList{kInvoiceArchive});
}

void TestTransfer::capHoldsForWhatIsWritten() {
    LibraryHome home;
    QTemporaryDir work;
    const QString zip = work.filePath(QStringLiteral("a.zsg"));
    // The cap counts the bytes actually written. With 5000 bytes, a cap of 4999 throws and leaves
    // no file, while a cap of 5000 unpacks it.
    buildZip(zip, {{"a.txt", QByteArray(5000, 'a')}});
    try {
        DescompactarArquivo(zip, work.path(), QStringLiteral("a.txt"), 4999);
        QFAIL("an entry over the cap was unpacked");
    } catch (const quorvel::Error& e) {
        QCOMPARE(e.source(), QStringLiteral("Geral - Descompactar Arquivo"));
    }
    QVERIFY(!QFileInfo::exists(work.filePath(QStringLiteral("a.txt"))));
    QVERIFY(DescompactarArquivo(zip, work.path(), QStringLiteral("a.txt"), 5000));
    QCOMPARE(readAll(work.filePath(QStringLiteral("a.txt"))), QByteArray(5000, 'a'));
    // Only the archive and the unpacked file remain, with no partial or temporary file.
    QCOMPARE(filesIn(work.path()), (QStringList{QStringLiteral("a.txt"), QStringLiteral("a.zsg")}));
}

void TestTransfer::initialLoadModeIsRefused() {
    LibraryHome home;
    pointAt(*m_server);
    m_server->put(QStringLiteral("ATIVA/C12345678901.exe"), "MZ");
    Fatura f;
    // With CargaInicial(true), SubGrupo turns C12345678901.txt into the .exe name, yet Receber
    // must throw, leave the server file in place and create no local ATIVA folder.
    f.CargaInicial(true);
    f.SubGrupo(QStringLiteral("C12345678901.txt"));
    QCOMPARE(f.SubGrupo(), QStringLiteral("C12345678901.exe"));
    QVERIFY_THROWS_EXCEPTION(quorvel::Error, f.Receber());
    QCOMPARE(filesIn(m_server->folder(QStringLiteral("ATIVA"))),
             QStringList{QStringLiteral("C12345678901.exe")});
    QVERIFY(!QFileInfo::exists(home.file(QStringLiteral("ATIVA"))));
}

QTEST_MAIN(TestTransfer)
#include "tst_transfer.moc"
