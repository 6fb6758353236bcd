#pragma once

#include <QString>
#include <QStringList>

namespace quorlink {

// The four transfers with the transfer server. Each call opens its own
// connection with the account of the settings and closes it again.

// Every entry of PASTAREMOTA that matches "*" + FILTRO and passes the name
// rules, in the server's order; entries that do not pass are skipped.
QStringList ListarArquivosFTP(const QString& pastaRemota, const QString& filtro);
// Fetches into a temporary file beside ARQUIVOLOCAL, renamed over it when
// complete: a failed download leaves nothing under the final name.
void DownloadArquivoFTP(const QString& arquivoRemoto, const QString& pastaRemota,
                        const QString& arquivoLocal);
void ExcluirArquivoFTP(const QString& arquivoRemoto, const QString& pastaRemota);
// Stores PASTALOCAL + ARQUIVO under the name ARQUIVO in PASTAREMOTA.
void UploadArquivoFTP(const QString& pastaLocal, const QString& arquivo,
                      const QString& pastaRemota);

// The name a listed ENTRADA stands for under FILTRO: the whole first 16
// characters when they equal the filter, else the part before the first
// "." followed by the filter.
QString NomeListado(const QString& entrada, const QString& filtro);
// True for the names of files meant for an installation: "M", "C" or "P"
// first, or the prefix the system's own program files share.
bool NomeAceito(const QString& nome);

}  // namespace quorlink
