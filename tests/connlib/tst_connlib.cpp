/*
 * Qt Test cases for the connection library: the message catalogue, string and path helpers, the
 * progress counter, log record bytes, the error handler, the settings file, the update lock, the
 * autostart entry, subgroup file names, file search and the usage guard. Most cases first build a
 * LibraryHome, which points the library at a temporary data root, a recording interaction and a
 * fixed clock, then runs InicializarBiblioteca. Assertions read back what the library wrote under
 * that root or what the recording interaction captured. Data-driven cases pair a _data function
 * that adds rows with a body that fetches them.
 */
#include <sys/stat.h>
#include <unistd.h>
#include <QtTest>
#include <stdexcept>

#include "LibraryHome.h"
#include "common/Cp1252.h"
#include "connlib/Atualizar.h"
#include "connlib/BarraDeProgresso.h"
#include "connlib/Biblioteca.h"
#include "connlib/Configuracao.h"
#include "connlib/Erro.h"
#include "connlib/Fatura.h"
#include "connlib/Funcoes.h"
#include "connlib/Movimento.h"

using namespace quorlink;
using quorvel::test::LibraryHome;

namespace {
// Zero bytes used as padding and separators when building expected log records.
QByteArray nuls(int n) {
    return QByteArray(n, '\0');
}
// A missing file gives an empty array, so a comparison fails instead of the helper throwing.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

class TestConnlib : public QObject {
    Q_OBJECT
private slots:
    void usoDaBibliotecaGivesTheLibraryItsOwnBackOnExit();
    void catalogue_data();
    void catalogue();
    void completarString_data();
    void completarString();
    void retirarArquivoDoPath_data();
    void retirarArquivoDoPath();
    void proximoValorWrapsTo95();
    void logRecordBytes_data();
    void logRecordBytes();
    void tratarLogsAndShowsTheReport();
    void tratarRelabelsInInitialLoad_data();
    void tratarRelabelsInInitialLoad();
    void tratarOutsideAFailureDoesNothing();
    void tratarShowsWhenTheLogCannotBeWritten();
    void settingsAreOwnerOnlyWithDefaults();
    void settingsWriteFailureIsAnError();
    void sistemaTravado_data();
    void sistemaTravado();
    void autostartEntry();
    void movimentoSubGrupo_data();
    void movimentoSubGrupo();
    void faturaSubGrupo_data();
    void faturaSubGrupo();
    void procurarArquivosMatchesWildcards();
};

// Catalogue texts are checked byte for byte, spelling, spaces before CRLF and a space before the
// question mark included; 72 is the last entry and 73 returns an empty string.
void TestConnlib::catalogue_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::newRow("5") << 5 << "Caminho FTP origem não existe";
    QTest::newRow("16 two lines") << 16
                                  << "Arquivos não foram enviados.\r\nFavor verificar o Log para "
                                     "verificação dos erros gerados";
    QTest::newRow("26 typo kept") << 26
                                  << "É necessário efetuar uma conexão com a internt antes de "
                                     "iniciar o processo";
    QTest::newRow("39") << 39 << "Usuário e/ou Senha inválidos";
    QTest::newRow("44 trailing space") << 44
                                       << "Favor anotar todo o conteúdo desta tela e entrar em "
                                          "contato com nosso \r\nDepartamento de Informática";
    QTest::newRow("46 telephone") << 46 << "Telefone: 0800 000 0000";
    QTest::newRow("59 space before ?") << 59 << "Tem certeza que deseja incluir o registro atual ?";
    QTest::newRow("63 accent") << 63
                               << "Paramêtros para pesquisa não foram preenchidos corretamente";
    QTest::newRow("64 description")
        << 64
        << "O aplicativo 'Conexão com Trevalinos' não pode ser executado\r\nO formato da Data do "
           "Sistema Operacional deve ser: 'dd/MM/aaaa'\r\nExecute esta alteração em "
           "'Configurações Regionais',\r\nno 'Painel de Controle' do Windows";
    QTest::newRow("71") << 71
                        << "A opção para o regional settings do servidor esta inválido\r\nAltere a "
                           "configuração para English(United States) ou para "
                           "Portuguese(Brazillian),\r\nno 'Painel de Controle' do Windows";
    QTest::newRow("72 last") << 72 << "Operação inválida para data retroativa";
    QTest::newRow("73 beyond") << 73 << "";
}

// The catalogue is read after InicializarBiblioteca, which the LibraryHome constructor runs.
void TestConnlib::catalogue() {
    QFETCH(int, row);
    QFETCH(QString, text);
    LibraryHome home;
    QCOMPARE(Mensagem(row), text);
}

// The value is trimmed first; an empty or blank value stays empty and is not padded. Side L or l
// pads on the left and R or r on the right; any other side returns the trimmed value. Example: "
// 12 " becomes "12", then width 5 with '0' on the left gives "00012". A longer value is never cut.
void TestConnlib::completarString_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("fill");
    QTest::addColumn<QString>("side");
    QTest::addColumn<QString>("result");
    QTest::newRow("empty stays empty") << "" << 5 << "0"
                                       << "L"
                                       << "";
    QTest::newRow("blanks stay empty") << "   " << 5 << "0"
                                       << "L"
                                       << "";
    QTest::newRow("trimmed then left") << " 12 " << 5 << "0"
                                       << "L"
                                       << "00012";
    QTest::newRow("right, lower case side") << "ab" << 4 << "*"
                                            << "r"
                                            << "ab**";
    QTest::newRow("longer is kept whole") << "123456" << 5 << "0"
                                          << "R"
                                          << "123456";
    QTest::newRow("exact width") << "12345" << 5 << "0"
                                 << "L"
                                 << "12345";
    QTest::newRow("other side: unfilled") << " 7 " << 5 << "0"
                                          << "X"
                                          << "7";
}

void TestConnlib::completarString() {
    QFETCH(QString, value);
    QFETCH(int, width);
    QFETCH(QString, fill);
    QFETCH(QString, side);
    QFETCH(QString, result);
    // The fill column is a string, so only its first character is passed.
    QCOMPARE(CompletarString(value, width, fill.at(0), side), result);
}

// The name is what follows the last separator of either kind; a path that ends in a separator
// gives an empty name.
void TestConnlib::retirarArquivoDoPath_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("backslashes") << "C:\\a\\b\\c.txt"
                                 << "c.txt";
    QTest::newRow("slashes") << "/srv/quorvel/ENV/12345678901_20051014153000.txt"
                             << "12345678901_20051014153000.txt";
    QTest::newRow("mixed, last wins") << "a\\b/c\\d.txt"
                                      << "d.txt";
    QTest::newRow("bare name") << "c.txt"
                               << "c.txt";
    QTest::newRow("ends in separator") << "C:\\a\\"
                                       << "";
}

void TestConnlib::retirarArquivoDoPath() {
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(RetirarArquivoDoPath(path), name);
}

// After resetting the counter to its start, the first value is 6 and each call adds one: call 95
// (index 94) gives 6 + 94 = 100, and the next call goes back to 95 rather than to 6.
void TestConnlib::proximoValorWrapsTo95() {
    LibraryHome home;
    estado().contadorProgresso = estado().inicioProgresso;
    QList<int> seen;
    for (int i = 0; i < 100; ++i)
        seen << ProximoValor();
    QCOMPARE(seen.first(), 6);
    QCOMPARE(seen.at(94), 100);
    QCOMPARE(seen.mid(95), (QList<int>{95, 96, 97, 98, 99}));
}

// Each record is the fixed clock's 19-character stamp, then location, description and complement,
// each field preceded by a NUL and the record closed by CRLF. Fields are written in CP1252. A
// non-empty location is trimmed and padded with NULs to 60 bytes (16 + 44 in the first row);
// description and complement are padded to 255 (5 + 250). An empty field adds no padding, and a
// longer field is kept whole, as the 70-byte location shows. The euro sign is the single CP1252
// byte 0x80, padded by 254.
void TestConnlib::logRecordBytes_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("complement");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray stamp = QByteArray("05/03/2026 09:07:03") + nuls(1);
    QTest::newRow("two lines") << "  Fatura - Receber "
                               << "A\r\nB" << QString(QChar(u'\0'))
                               << stamp + nuls(1) + "Fatura - Receber" + nuls(44) + nuls(1) +
                                      QByteArray("A\0-\0B", 5) + nuls(250) + nuls(1) + nuls(255) +
                                      "\r\n";
    QTest::newRow("1252 bytes, empty fields stay empty")
        << "Módulo FTP - Listar Arquivos Trevalinos"
        << ""
        << ""
        << stamp + nuls(1) +
               QByteArray(
                   "M\xf3"
                   "dulo FTP - Listar Arquivos Trevalinos") +
               nuls(21) + nuls(1) + nuls(1) + "\r\n";
    const QString longLocation(70, QLatin1Char('x'));
    QTest::newRow("long field kept whole")
        << longLocation << "€"
        << "c"
        << stamp + nuls(1) + QByteArray(70, 'x') + nuls(1) + QByteArray("\x80") + nuls(254) +
               nuls(1) + "c" + nuls(254) + "\r\n";
}

void TestConnlib::logRecordBytes() {
    QFETCH(QString, location);
    QFETCH(QString, description);
    QFETCH(QString, complement);
    QFETCH(QByteArray, expected);
    LibraryHome home;
    // RegistroDeLog only builds the bytes; GravarArquivoDeLog appends them to LOG/quorvellog.log
    // under the data root, so two calls leave the record twice.
    QCOMPARE(RegistroDeLog(location, description, complement), expected);
    GravarArquivoDeLog(location, description, complement);
    GravarArquivoDeLog(location, description, complement);
    QCOMPARE(readAll(home.file(QStringLiteral("LOG/quorvellog.log"))), expected + expected);
}

void TestConnlib::tratarLogsAndShowsTheReport() {
    LibraryHome home;
    try {
        // Tratar() with no argument, called from the catch block, handles the exception in flight.
        throw quorvel::Error(quorvel::kUserError, QStringLiteral("Fatura - Download De Faturas"),
                             Mensagem(9));
    } catch (...) {
        Erro().Tratar();
    }
    // Exactly one critical message is shown, and its text lays out the error number, location and
    // description, each followed by CRLF.
    QCOMPARE(home.ui.shown.size(), std::size_t(1));
    const auto& shown = home.ui.shown.front();
    QCOMPARE(shown.icon, quorvel::Icon::Critical);
    QCOMPARE(shown.title, QStringLiteral("TREVALINOS S/A"));
    QCOMPARE(shown.text,
             QStringLiteral(
                 "Durante o processamento da operação, foi encontrado o seguinte erro:\r\n"
                 "Número do Erro: -2147221503\r\n"
                 "Local do Erro: Fatura - Download De Faturas\r\n"
                 "Descrição do Erro: Ocorreu um erro durante o processo de download do(s) "
                 "arquivo(s)\r\n"
                 "\r\n"
                 "Favor anotar todo o conteúdo desta tela e entrar em contato com nosso \r\n"
                 "Departamento de Informática\r\n"
                 "Telefone: 0800 000 0000\r\n"
                 "\r\n"
                 "Para esclarecimentos posteriores, esta notificação foi gravada em arquivo de "
                 "Log\r\n"));
    // The log holds one record whose complement is a single NUL, the same bytes RegistroDeLog
    // builds.
    QCOMPARE(readAll(home.file(QStringLiteral("LOG/quorvellog.log"))),
             RegistroDeLog(QStringLiteral("Fatura - Download De Faturas"), Mensagem(9),
                           QString(QChar(u'\0'))));
}

void TestConnlib::tratarRelabelsInInitialLoad_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("location");
    QTest::newRow("fatura") << "Fatura - Download De Faturas"
                            << "Carga Inicial - Download De Faturas";
    QTest::newRow("ftp unchanged") << "Módulo FTP - Download Arquivo FTP"
                                   << "Módulo FTP - Download Arquivo FTP";
}

void TestConnlib::tratarRelabelsInInitialLoad() {
    QFETCH(QString, source);
    QFETCH(QString, location);
    LibraryHome home;
    // CargaInicial sets library-wide state, not only this temporary Fatura; the LibraryHome
    // destructor clears estado().cargaInicial so later cases start outside initial load.
    Fatura().CargaInicial(true);
    Erro().Tratar(quorvel::Error::user(source, QStringLiteral("x")));
    // During initial load a Fatura location is shown and logged as Carga Inicial, while the FTP
    // module location is left as it is.
    QVERIFY(home.ui.shown.front().text.contains(QStringLiteral("Local do Erro: ") + location +
                                                QStringLiteral("\r\n")));
    // The relabelled location is looked for in CP1252 followed by a NUL, which matches whether or
    // not padding follows.
    QVERIFY(readAll(home.file(QStringLiteral("LOG/quorvellog.log")))
                .contains(quorvel::cp1252::encode(location) + '\0'));
}

void TestConnlib::tratarOutsideAFailureDoesNothing() {
    LibraryHome home;
    // With no exception in flight and no error given, nothing is shown and no log file is created.
    Erro().Tratar();
    QVERIFY(home.ui.shown.empty());
    QVERIFY(!QFileInfo::exists(home.file(QStringLiteral("LOG/quorvellog.log"))));
}

void TestConnlib::tratarShowsWhenTheLogCannotBeWritten() {
    LibraryHome home;
    // A file where the log folder should be.
    QFile blocker(home.file(QStringLiteral("LOG")));
    // A regular file named LOG keeps the log folder from being created, so writing the record
    // fails.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Erro().Tratar(quorvel::Error::user(QStringLiteral("Movimento - Enviar"), QStringLiteral("d")));
    QCOMPARE(home.ui.shown.size(), std::size_t(1));
    const QString text = home.ui.shown.front().text;
    QVERIFY(text.contains(QStringLiteral("Local do Erro: Movimento - Enviar\r\n")));
    QVERIFY(text.contains(QStringLiteral("Descrição do Erro: d\r\n")));
    // It must not claim to have been logged.
    QVERIFY(!text.contains(Mensagem(48)));
}

void TestConnlib::settingsAreOwnerOnlyWithDefaults() {
    LibraryHome home;
    // No password in the programs: without the installation's defaults
    // there is none.
    QCOMPARE(LerConfiguracaoFtp().senha, QString());
    QFile defaults(home.programs() + QStringLiteral("/quorvel-defaults.ini"));
    QVERIFY(defaults.open(QIODevice::WriteOnly));
    defaults.write("[ftp]\npassword=T5RV19KD\n");
    defaults.close();
    const ConfiguracaoFtp before = LerConfiguracaoFtp();
    // The account defaults to QRVUSR, the port to 21 and TLS to Tentar; only the password comes
    // from the defaults file here.
    QCOMPARE(before.conta, QStringLiteral("QRVUSR"));
    QCOMPARE(before.senha, QStringLiteral("T5RV19KD"));
    QCOMPARE(before.porta, 21);
    // The data root's own value wins.
    GravarConfiguracao(chave::kSenha, QStringLiteral("outra"));
    // A value saved in the data root's quorvel.ini takes precedence over the installation default.
    QCOMPARE(LerConfiguracaoFtp().senha, QStringLiteral("outra"));
    QCOMPARE(before.tls, ModoTls::Tentar);
    GravarConfiguracao(chave::kTls, QStringLiteral("require"));
    GravarConfiguracao(chave::kTelefone, QStringLiteral("(11) 5555-0101"));
    QCOMPARE(LerConfiguracaoFtp().tls, ModoTls::Exigir);
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(home.file(QStringLiteral("quorvel.ini"))).constData(), &st),
             0);
    // Masking with 07777 drops the file-type bits, so the file must be readable and writable only
    // by its owner.
    QCOMPARE(st.st_mode & 07777, mode_t(0600));
    // The catalogue is built when the library initializes, so the saved telephone reaches message
    // 46 only after InicializarBiblioteca runs again.
    InicializarBiblioteca();
    QCOMPARE(Mensagem(46), QStringLiteral("Telefone: (11) 5555-0101"));
}

void TestConnlib::settingsWriteFailureIsAnError() {
    LibraryHome home;
    // A folder in the way of the file fails for every user, root included.
    QVERIFY(QDir().mkpath(home.file(QStringLiteral("quorvel.ini"))));
    QVERIFY_THROWS_EXCEPTION(quorvel::Error,
                             GravarConfiguracao(chave::kTrava, QStringLiteral("TRAV")));
    QVERIFY(QDir().rmdir(home.file(QStringLiteral("quorvel.ini"))));
    // Root ignores permission bits, so the read-only case is checked only for other users.
    if (::geteuid() != 0) {
        GravarConfiguracao(chave::kTrava, QStringLiteral("DEST"));
        QVERIFY(QFile::setPermissions(home.file(QStringLiteral("quorvel.ini")),
                                      QFileDevice::ReadOwner));
        QVERIFY_THROWS_EXCEPTION(quorvel::Error,
                                 GravarConfiguracao(chave::kTrava, QStringLiteral("TRAV")));
    }
    // Neither TRAV write was stored, so the system is not locked; for other users the last stored
    // value is DEST.
    QVERIFY(!Atualizar().SistemaTravado());
}

void TestConnlib::sistemaTravado_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("pending");
    QTest::addColumn<bool>("locked");
    QTest::newRow("free") << "" << false << false;
    QTest::newRow("TRAV") << "TRAV" << false << true;
    QTest::newRow("TRAV with spaces") << " TRAV " << false << true;
    QTest::newRow("lower case") << "trav" << false << false;
    QTest::newRow("DEST") << "DEST" << false << false;
    QTest::newRow("downloaded updates wait") << "DEST" << true << true;
}

void TestConnlib::sistemaTravado() {
    QFETCH(QString, value);
    QFETCH(bool, pending);
    QFETCH(bool, locked);
    LibraryHome home;
    // The UPD folder exists in every row, so only the pending file tells the last two rows apart.
    QVERIFY(QDir().mkpath(home.file(QStringLiteral("UPD"))));
    if (!value.isEmpty())
        GravarConfiguracao(chave::kTrava, value);
    if (pending) {
        // Opening for writing creates an empty file; its presence alone marks the update as
        // pending.
        QFile f(home.file(QStringLiteral("UPD/quorvel.exe_")));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QCOMPARE(Atualizar().SistemaTravado(), locked);
}

void TestConnlib::autostartEntry() {
    LibraryHome home;
    // The entry goes under XDG_CONFIG_HOME/autostart, which LibraryHome points into its temporary
    // folder; the path is quoted on the Exec line because it holds a space.
    GravarInicioAutomatico(QStringLiteral("/opt/Quor vel/quorrenew"));
    const QString entry = home.dir.filePath(QStringLiteral("config/autostart/quorvel-upd.desktop"));
    QCOMPARE(ArquivoInicioAutomatico(), entry);
    const QByteArray text = readAll(entry);
    QVERIFY(text.startsWith("[Desktop Entry]\n"));
    QVERIFY(text.contains("\nExec=\"/opt/Quor vel/quorrenew\"\n"));
    ExcluirInicioAutomatico();
    QVERIFY(!QFileInfo::exists(entry));
}

// The folder is dropped and the extension becomes .zsg. A blank value and a value with no dot each
// throw their own description, both with the same source.
void TestConnlib::movimentoSubGrupo_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("archive");
    QTest::addColumn<QString>("failure");
    QTest::newRow("send file") << "12345678901_20051014153000.txt"
                               << "12345678901_20051014153000.zsg"
                               << "";
    QTest::newRow("with its folder") << "/x/ENV/12345678901_20051014153000.txt"
                                     << "12345678901_20051014153000.zsg"
                                     << "";
    QTest::newRow("blank") << "   "
                           << ""
                           << "Código do SubGrupo não foi informado";
    QTest::newRow("no dot") << "12345678901"
                            << ""
                            << "Chamada de procedimento ou argumento inválido";
}

// A row with a failure text must throw: when no exception comes, QVERIFY(failure.isEmpty()) fails
// the row.
void TestConnlib::movimentoSubGrupo() {
    QFETCH(QString, value);
    QFETCH(QString, archive);
    QFETCH(QString, failure);
    LibraryHome home;
    Movimento m;
    try {
        m.SubGrupo(value);
        QVERIFY(failure.isEmpty());
        QCOMPARE(m.SubGrupo(), archive);
    } catch (const quorvel::Error& e) {
        QCOMPARE(e.description(), failure);
        QCOMPARE(e.source(), QStringLiteral("Movimento - Codigo do Sub Grupo"));
    }
}

// The last four characters are replaced: .zsg normally and .exe during initial load, so "abcd"
// gives ".zsg".
void TestConnlib::faturaSubGrupo_data() {
    QTest::addColumn<bool>("initialLoad");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("archive");
    QTest::newRow("invoice") << false << "M12345678901.txt"
                             << "M12345678901.zsg";
    QTest::newRow("initial load") << true << "C12345678901.txt"
                                  << "C12345678901.exe";
    QTest::newRow("four characters") << false << "abcd"
                                     << ".zsg";
}

void TestConnlib::faturaSubGrupo() {
    QFETCH(bool, initialLoad);
    QFETCH(QString, value);
    QFETCH(QString, archive);
    LibraryHome home;
    Fatura f;
    f.CargaInicial(initialLoad);
    f.SubGrupo(value);
    QCOMPARE(f.SubGrupo(), archive);
    // A value shorter than four characters throws error number 5, even after a valid value has
    // been taken.
    try {
        f.SubGrupo(QStringLiteral("abc"));
        QFAIL("a value shorter than four characters was taken");
    } catch (const quorvel::Error& e) {
        QCOMPARE(e.number(), qint64(5));
        QCOMPARE(e.source(), QStringLiteral("Fatura - Codigo do Sub Grupo"));
    }
}

// Matching ignores case in both directions and takes folders too, as folder.exe shows; results are
// full paths, sorted before comparison so listing order does not matter. ArquivoExiste is true
// only for files.
void TestConnlib::procurarArquivosMatchesWildcards() {
    LibraryHome home;
    for (const char* name : {"quorvel.exe", "QUORLINK.DLL", "other.exe"}) {
        QFile f(home.file(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QDir().mkpath(home.file(QStringLiteral("folder.exe")));
    QStringList found = ProcurarArquivos(home.root(), QStringLiteral("*.EXE"));
    found.sort();
    QCOMPARE(found, (QStringList{home.file(QStringLiteral("folder.exe")),
                                 home.file(QStringLiteral("other.exe")),
                                 home.file(QStringLiteral("quorvel.exe"))}));
    QCOMPARE(ProcurarArquivos(home.root(), QStringLiteral("quorlink.dll")),
             QStringList{home.file(QStringLiteral("QUORLINK.DLL"))});
    QVERIFY(ArquivoExiste(home.file(QStringLiteral("quorvel.exe"))));
    QVERIFY(!ArquivoExiste(home.file(QStringLiteral("folder.exe"))));
}

// No LibraryHome is used here: the guard installs the given interaction and clock while it lives
// and puts back the library's own when it is destroyed, even when the scope is left by an
// exception.
void TestConnlib::usoDaBibliotecaGivesTheLibraryItsOwnBackOnExit() {
    quorvel::RecordingInteraction ui;
    quorvel::FixedClock clock(QDate(2001, 2, 3));
    // A command that gives up half way leaves through the guard too.
    const auto commandThatFails = [&] {
        const UsoDaBiblioteca uso(ui, clock);
        QCOMPARE(&interacao(), static_cast<quorvel::UserInteraction*>(&ui));
        QCOMPARE(relogio().today(), QDate(2001, 2, 3));
        throw std::runtime_error("falhou");
    };
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, commandThatFails());
    QVERIFY(&interacao() != static_cast<quorvel::UserInteraction*>(&ui));
    QCOMPARE(relogio().today(), QDate::currentDate());
}

QTEST_GUILESS_MAIN(TestConnlib)
#include "tst_connlib.moc"
