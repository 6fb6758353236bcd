/*
 * Reads and writes the installation's settings INI and its XDG autostart entry. Each read first
 * passes the INI through Paths::tightenFile, then takes the key from that file, else from
 * quorvel-defaults.ini beside the programs, else from a built-in constant. Writes go through
 * QSettings, which may replace the file, so each write re-applies owner-only permissions and syncs
 * the folder afterwards, raising an Error on a failed step. The autostart entry is written whole
 * through QSaveFile and committed durably.
 */
#include "connlib/Configuracao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>

#include "common/DurableFile.h"
#include "common/Error.h"
#include "common/Paths.h"
#include "connlib/Biblioteca.h"

namespace quorlink {

namespace {

// Prefix for every error location raised here; the caller appends the operation, e.g.
// "Configuração - Gravar Configuração".
const QString kModuloConfiguracao = QStringLiteral("Configuração - ");

constexpr QFileDevice::Permissions kSoDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Built-in defaults; any key not listed, such as the password or the CA file, yields an empty
// QString, which reads as an empty string or as 0 through toInt.
QVariant padrao(const QString& nome) {
    if (nome == chave::kHost)
        return QStringLiteral("127.0.0.1");
    if (nome == chave::kPorta)
        return 21;
    if (nome == chave::kConta)
        return QStringLiteral("QRVUSR");
    if (nome == chave::kTls)
        return QStringLiteral("try");
    if (nome == chave::kTempoConexao)
        return 30;
    if (nome == chave::kTempoLento)
        return 60;
    if (nome == chave::kTelefone)
        return QStringLiteral("0800 000 0000");
    return QString();
}

// A key the data root's file does not hold: the installation's defaults
// beside the programs (the built-in account's password lives there, not in
// the code), else the constant.
QVariant padraoDaInstalacao(const QString& nome) {
    // Checked as a regular file first, so a missing path or a folder falls straight through to the
    // constant.
    const QString arquivo = PastaDeProgramas() + QStringLiteral("/quorvel-defaults.ini");
    if (QFileInfo(arquivo).isFile()) {
        const QSettings s(arquivo, QSettings::IniFormat);
        if (s.contains(nome))
            return s.value(nome);
    }
    return padrao(nome);
}

// Resolution order for every read: the data root's quorvel.ini, then the installation defaults,
// then padrao; a key present but empty in quorvel.ini still wins over both.
QVariant ler(const QString& nome) {
    // It holds the transfer password: a copy left open to others is
    // closed before it is read.
    quorvel::Paths::tightenFile(ArquivoDeConfiguracao());
    const QSettings s(ArquivoDeConfiguracao(), QSettings::IniFormat);
    return s.contains(nome) ? s.value(nome) : padraoDaInstalacao(nome);
}

[[noreturn]] void falhaDeGravacao(const QString& onde, const QString& arquivo) {
    throw quorvel::Error::user(kModuloConfiguracao + onde,
                               QStringLiteral("Não foi possível gravar o arquivo %1").arg(arquivo));
}

QString aspasDesktop(const QString& caminho) {
    // Desktop entry Exec quoting: the path between double quotes, with
    // the four reserved characters escaped.
    QString t;
    for (QChar c : caminho) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            t += QLatin1Char('\\');
        t += c;
        if (c == QLatin1Char('%'))
            t += c;  // field codes start with %
    }
    // Example: /opt/a$b%c gives "/opt/a\$b%%c" with the enclosing quotes, so the launcher sees one
    // argument.
    return QLatin1Char('"') + t + QLatin1Char('"');
}

}  // namespace

// The library is initialised on first use so appPath is filled; appPath is used as a prefix with
// no separator added, so it carries its own trailing slash.
QString ArquivoDeConfiguracao() {
    if (estado().appPath.isEmpty())
        InicializarBiblioteca();
    return estado().appPath + QStringLiteral("quorvel.ini");
}

ConfiguracaoFtp LerConfiguracaoFtp() {
    ConfiguracaoFtp c;
    c.host = ler(chave::kHost).toString().trimmed();
    c.porta = ler(chave::kPorta).toInt();
    c.conta = ler(chave::kConta).toString();
    c.senha = ler(chave::kSenha).toString();
    // Anything other than "require" or "off", including "try", a typo or an empty value, falls
    // back to Tentar; case and surrounding spaces are ignored.
    const QString tls = ler(chave::kTls).toString().trimmed().toLower();
    c.tls = tls == QStringLiteral("require") ? ModoTls::Exigir
            : tls == QStringLiteral("off")   ? ModoTls::Desligado
                                             : ModoTls::Tentar;
    c.caFile = ler(chave::kCaFile).toString().trimmed();
    // A zero, negative or non-numeric timeout is raised to one second, e.g. "abc" gives toInt 0
    // and then 1.
    c.segundosConexao = qMax(1, ler(chave::kTempoConexao).toInt());
    c.segundosSemDados = qMax(1, ler(chave::kTempoLento).toInt());
    return c;
}

QString LerTelefoneSuporte() {
    return ler(chave::kTelefone).toString();
}

QString LerConfiguracao(const QString& nome) {
    return ler(nome).toString();
}

// Each call writes one key and raises on the first step that fails: creating the file, setting its
// permissions, syncing QSettings, re-applying permissions or syncing the folder.
void GravarConfiguracao(const QString& nome, const QString& texto) {
    const QString arquivo = ArquivoDeConfiguracao();
    const QString onde = QStringLiteral("Gravar Configuração");
    // The file holds the transfer password: it is created for its owner
    // only, before anything is written into it.
    if (!QFileInfo::exists(arquivo)) {
        QFile novo(arquivo);
        if (!novo.open(QIODevice::WriteOnly) || !novo.setPermissions(kSoDono))
            falhaDeGravacao(onde, arquivo);
    }
    {
        QSettings s(arquivo, QSettings::IniFormat);
        s.setValue(nome, texto);
        s.sync();
        if (s.status() != QSettings::NoError)
            falhaDeGravacao(onde, arquivo);
    }
    // QSettings replaces the file through a file beside it.
    if (!QFile::setPermissions(arquivo, kSoDono) || !quorvel::syncFolderOf(arquivo))
        falhaDeGravacao(onde, arquivo);
}

// A missing file has nothing to remove, so the call returns without creating it; otherwise the
// same permission and folder checks as a write follow.
void ExcluirConfiguracao(const QString& nome) {
    const QString arquivo = ArquivoDeConfiguracao();
    if (!QFileInfo::exists(arquivo))
        return;
    QSettings s(arquivo, QSettings::IniFormat);
    s.remove(nome);
    s.sync();
    if (s.status() != QSettings::NoError || !QFile::setPermissions(arquivo, kSoDono) ||
        !quorvel::syncFolderOf(arquivo))
        falhaDeGravacao(QStringLiteral("Gravar Configuração"), arquivo);
}

QString ArquivoInicioAutomatico() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/autostart/quorvel-upd.desktop");
}

void GravarInicioAutomatico(const QString& programa, const QStringList& argumentos) {
    const QString arquivo = ArquivoInicioAutomatico();
    const QString onde = QStringLiteral("Gravar Inicio Automatico");
    if (!QDir().mkpath(QFileInfo(arquivo).absolutePath()))
        falhaDeGravacao(onde, arquivo);
    // Program and each argument are quoted separately and joined by spaces, e.g. /usr/bin/upd with
    // argument -s gives "/usr/bin/upd" "-s".
    QString linhaDeComando = aspasDesktop(programa);
    for (const QString& a : argumentos)
        linhaDeComando += QLatin1Char(' ') + aspasDesktop(a);
    const QString texto = QStringLiteral(
                              "[Desktop Entry]\n"
                              "Type=Application\n"
                              "Name=Quorvel UPD\n"
                              "Exec=%1\n"
                              "X-GNOME-Autostart-enabled=true\n")
                              .arg(linhaDeComando);
    // QSaveFile writes beside the target and replaces it only on commit, so a failed write leaves
    // any earlier entry in place.
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(texto.toUtf8()) < 0 || !quorvel::commitDurably(f))
        falhaDeGravacao(onde, arquivo);
}

void ExcluirInicioAutomatico() {
    const QString arquivo = ArquivoInicioAutomatico();
    // An absent entry counts as already removed; only a failed removal of an existing file raises.
    if (QFileInfo::exists(arquivo) && !QFile::remove(arquivo))
        throw quorvel::Error::user(
            kModuloConfiguracao + QStringLiteral("Excluir Inicio Automatico"),
            QStringLiteral("Não foi possível excluir o arquivo %1").arg(arquivo));
}

}  // namespace quorlink
