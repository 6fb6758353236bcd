#pragma once

#include <QString>
#include <QStringList>

namespace quorlink {

// The installation settings: one INI file in the data root (quorvel.ini,
// mode 0600). Defaults apply to every key the file does not hold. Every
// write is checked; a failed write raises an Error.
namespace chave {
inline const QString kTrava = QStringLiteral("UPD");
inline const QString kHost = QStringLiteral("ftp/host");
inline const QString kPorta = QStringLiteral("ftp/port");
inline const QString kConta = QStringLiteral("ftp/account");
inline const QString kSenha = QStringLiteral("ftp/password");
inline const QString kTls = QStringLiteral("ftp/tls");
inline const QString kCaFile = QStringLiteral("ftp/cafile");
// The servers (host:port, space-separated) seen offering TLS.
inline const QString kTlsVisto = QStringLiteral("ftp/tlsSeen");
inline const QString kTempoConexao = QStringLiteral("ftp/connectTimeout");
inline const QString kTempoLento = QStringLiteral("ftp/lowSpeedTime");
inline const QString kTelefone = QStringLiteral("support/telephone");
}  // namespace chave

enum class ModoTls { Tentar, Exigir, Desligado };

struct ConfiguracaoFtp {
    QString host;
    int porta = 21;
    QString conta;
    QString senha;
    ModoTls tls = ModoTls::Tentar;
    // Extra certificate authorities to trust (a private CA); empty uses the
    // system's.
    QString caFile;
    int segundosConexao = 30;
    int segundosSemDados = 60;
};

QString ArquivoDeConfiguracao();
ConfiguracaoFtp LerConfiguracaoFtp();
QString LerTelefoneSuporte();

// The value NOME of the settings file; empty when absent.
QString LerConfiguracao(const QString& nome);
void GravarConfiguracao(const QString& nome, const QString& texto);
// Removes the value NOME (it reads as its default again); checked as a write.
void ExcluirConfiguracao(const QString& nome);

// "Start at next logon": an XDG autostart entry that runs PROGRAMA with
// ARGUMENTOS.
QString ArquivoInicioAutomatico();
void GravarInicioAutomatico(const QString& programa, const QStringList& argumentos = {});
void ExcluirInicioAutomatico();

}  // namespace quorlink
