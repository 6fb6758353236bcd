#pragma once

#include <QByteArray>
#include <QString>
#include <limits>

namespace quorlink {

// Detached Ed25519 signatures of update files (libsodium's multi-part
// Ed25519ph). What is signed is the fixed prefix, the file's name on the
// server, a line feed and the file's bytes, so that a signed file cannot be
// published again under another program's name or a newer version.
// Keys and signatures travel as base64 text: the public key in update.pub
// in the program folder, the signature in a ".sig" file beside the update
// file. Not in the settings: they sit in the data root beside UPD/, and
// whoever can write one can usually write the other.

struct ParDeChaves {
    QByteArray publica;  // base64 of 32 bytes
    QByteArray secreta;  // base64 of 64 bytes
};

ParDeChaves GerarParDeChaves();

// The base64 signature of the file ARQUIVO published as NOMENOSERVIDOR.
// Raises an Error when the key or the file cannot be used.
QByteArray AssinarArquivo(const QString& arquivo, const QString& nomeNoServidor,
                          const QByteArray& chaveSecreta);

// True only when ASSINATURA (base64 text, spaces and line ends ignored) is
// a valid signature of ARQUIVO under NOMENOSERVIDOR by CHAVEPUBLICA. A
// malformed key or signature, a file that is not a regular one (a link, a
// FIFO, a device), one over LIMITE bytes or an unreadable one is false.
bool AssinaturaValida(const QString& arquivo, const QString& nomeNoServidor,
                      const QByteArray& assinatura, const QByteArray& chavePublica,
                      qint64 limite = std::numeric_limits<qint64>::max());

// The public key of update.pub in the program folder; empty when the file
// is missing or unreadable.
QByteArray LerChavePublica();

// The companion UPD/<name>.sig of a downloaded update: line 1 the update's
// name on the server, line 2 its base64 signature.
struct AssinaturaDeAtualizacao {
    QString nomeNoServidor;
    QByteArray assinatura;
};
// False when the file is missing, not a regular file, too long or not two
// lines.
bool LerAssinaturaDeAtualizacao(const QString& caminho, AssinaturaDeAtualizacao* a);
// Raises an Error when the file cannot be written.
void GravarAssinaturaDeAtualizacao(const QString& caminho, const AssinaturaDeAtualizacao& a);

}  // namespace quorlink
