#pragma once

#include <QString>
#include <QStringList>

namespace quorlink {

// Failures the catalogue has no row for: each tells the user something
// other than "no connection".
namespace falha {
// TLS is required (by the settings, or because this server offered it
// before) and the server did not offer it: plain FTP could be a man in the
// middle.
inline const QString kTlsAusente = QStringLiteral(
    "O servidor não ofereceu conexão segura (TLS), exigida para ele nesta instalação");
// The server offered TLS but the handshake or its certificate failed.
inline const QString kTlsRecusada = QStringLiteral(
    "A conexão segura (TLS) com o servidor foi recusada: certificado não aceito ou "
    "negociação falhou");
// Connected, then the server stopped answering or sending.
inline const QString kTransferenciaParada =
    QStringLiteral("A transferência parou: o servidor deixou de responder dentro do tempo limite");
}  // namespace falha

// The four transfers with the transfer server. Each call opens its own
// connection with the account of the settings and closes it again.

// Every entry of PASTAREMOTA that matches "*" + FILTRO and passes the name
// rules, in the server's order; entries that do not pass are skipped.
QStringList ListarArquivosFTP(const QString& pastaRemota, const QString& filtro);
// Every entry of PASTAREMOTA as the server names it, without the name rules
// (a sent archive's name starts with a digit).
QStringList ArquivosDaPastaFTP(const QString& pastaRemota);
// Fetches into a temporary file beside ARQUIVOLOCAL, renamed over it when
// complete: a failed download leaves nothing under the final name.
void DownloadArquivoFTP(const QString& arquivoRemoto, const QString& pastaRemota,
                        const QString& arquivoLocal);
void ExcluirArquivoFTP(const QString& arquivoRemoto, const QString& pastaRemota);
// Stores PASTALOCAL + ARQUIVO under the name ARQUIVO in PASTAREMOTA. The
// bytes go to ArquivoParcial(ARQUIVO) there, renamed to ARQUIVO (RNFR/RNTO)
// only once the transfer ended well: the server never holds part of a file
// under its name. A failure after connecting deletes the partial file.
void UploadArquivoFTP(const QString& pastaLocal, const QString& arquivo,
                      const QString& pastaRemota);
// The name an upload of ARQUIVO has on the server until it is whole; the
// server side ignores it.
QString ArquivoParcial(const QString& arquivo);

// True when the settings remember that HOST:PORTA offered TLS: in mode
// "try" it is required from then on.
bool TlsJaOferecido(const QString& host, int porta);

// The name a listed ENTRADA stands for under FILTRO: the whole first 16
// characters when they equal the filter, else the part before the first
// "." followed by the filter.
QString NomeListado(const QString& entrada, const QString& filtro);
// True for the names of files meant for an installation: "M", "C" or "P"
// first, or the prefix the system's own program files share.
bool NomeAceito(const QString& nome);

}  // namespace quorlink
