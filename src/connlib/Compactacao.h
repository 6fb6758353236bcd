#pragma once

#include <QString>

namespace quorlink {

// The ".zsg" archive: a ZIP holding exactly one regular file.

// Largest file an archive may unpack to.
inline constexpr qint64 kMaximoDescompactado = qint64(64) * 1024 * 1024;

// Writes ARQUIVOZIP holding PASTA/NOME under the bare name NOME. The
// archive is written beside its final name and renamed when complete; a
// failure gives catalogue row 11 and leaves no archive.
void CompactarArquivo(const QString& pasta, const QString& nome, const QString& arquivoZip);

// Unpacks ARQUIVO into PASTA as NOMEESPERADO. The archive must hold exactly
// one entry: a regular file whose stored name is NOMEESPERADO (any letter
// case), with no folder part, not a link, at most MAXIMO bytes. The file is
// written beside its final name and renamed when complete, replacing an
// older one; a refused archive writes nothing. Label "Geral - Descompactar
// Arquivo".
bool DescompactarArquivo(const QString& arquivo, const QString& pasta, const QString& nomeEsperado,
                         qint64 maximo = kMaximoDescompactado);

}  // namespace quorlink
