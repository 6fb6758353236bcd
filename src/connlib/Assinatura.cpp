/*
 * Signs and checks update files with libsodium's multi-part Ed25519 API, and each entry point
 * first initializes the library. Signing and checking feed the same header and file bytes through
 * alimentar, so a signature verifies only under the server name used to sign. Base64 keys and
 * signatures are decoded to their exact sizes, and raw secret key bytes are wiped after use.
 * Companion .sig files are read only as regular files and written with owner-only permissions.
 */
#include "connlib/Assinatura.h"

#include <sodium.h>

#include <QFile>
#include <QSaveFile>
#include <limits>

#include "common/DurableFile.h"
#include "common/Error.h"
#include "common/RegularFile.h"
#include "connlib/Biblioteca.h"

namespace quorlink {

namespace {

// This tag is part of every signed message, ahead of the name, so changing it makes every existing
// signature fail.
const QByteArray kPrefixo = QByteArrayLiteral("QUORVEL-UPD-1\n");

void iniciarSodium() {
    // sodium_init returns 1 when the library is already initialized, so only a negative result is
    // a failure, and calling it repeatedly does no harm.
    if (sodium_init() < 0)
        throw quorvel::Error::user(QStringLiteral("Assinatura"),
                                   QStringLiteral("Biblioteca de criptografia indisponível"));
}

QByteArray deBase64(const QByteArray& texto, qsizetype tamanho) {
    // Whitespace is dropped before decoding. A decoding error, or a size other than TAMANHO, gives
    // an empty array, which callers treat as an invalid key or signature.
    const auto r = QByteArray::fromBase64Encoding(texto.simplified().replace(' ', QByteArray()),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!r || r.decoded.size() != tamanho)
        return QByteArray();
    return r.decoded;
}

// Feeds prefix, name and the open file F (at most LIMITE bytes) into the
// signing state.
bool alimentar(crypto_sign_state& estado, QFile& f, const QString& nome, qint64 limite) {
    qint64 total = 0;
    crypto_sign_init(&estado);
    // The header is the prefix, then the name in UTF-8 and a line feed; for example, the prefix
    // followed by "Quorvel_123456789012.upd\n".
    const QByteArray cabecalho = kPrefixo + nome.toUtf8() + '\n';
    crypto_sign_update(&estado, reinterpret_cast<const unsigned char*>(cabecalho.constData()),
                       cabecalho.size());
    QByteArray bloco(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 lidos = f.read(bloco.data(), bloco.size());
        if (lidos < 0)
            return false;
        if (lidos == 0)
            return true;
        total += lidos;
        // The limit is checked after each read, so a file over LIMITE fails as soon as its running
        // total passes it, and that block is never fed.
        if (total > limite)
            return false;
        crypto_sign_update(&estado, reinterpret_cast<const unsigned char*>(bloco.constData()),
                           static_cast<unsigned long long>(lidos));
    }
}

}  // namespace

ParDeChaves GerarParDeChaves() {
    iniciarSodium();
    QByteArray pk(crypto_sign_PUBLICKEYBYTES, Qt::Uninitialized);
    QByteArray sk(crypto_sign_SECRETKEYBYTES, Qt::Uninitialized);
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(pk.data()),
                        reinterpret_cast<unsigned char*>(sk.data()));
    // Only the base64 copies leave this function; the raw secret key is wiped before it returns.
    ParDeChaves par{pk.toBase64(), sk.toBase64()};
    sodium_memzero(sk.data(), size_t(sk.size()));
    return par;
}

QByteArray AssinarArquivo(const QString& arquivo, const QString& nomeNoServidor,
                          const QByteArray& chaveSecreta) {
    iniciarSodium();
    QByteArray sk = deBase64(chaveSecreta, crypto_sign_SECRETKEYBYTES);
    if (sk.isEmpty())
        throw quorvel::Error::user(QStringLiteral("Assinatura"),
                                   QStringLiteral("Chave secreta inválida"));
    crypto_sign_state estado;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly) ||
        !alimentar(estado, f, nomeNoServidor, std::numeric_limits<qint64>::max())) {
        // The decoded secret key is wiped on this failure path as well, before the throw.
        sodium_memzero(sk.data(), size_t(sk.size()));
        throw quorvel::Error::user(
            QStringLiteral("Assinatura"),
            QStringLiteral("Não foi possível ler o arquivo %1").arg(arquivo));
    }
    QByteArray sig(crypto_sign_BYTES, Qt::Uninitialized);
    crypto_sign_final_create(&estado, reinterpret_cast<unsigned char*>(sig.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(sk.constData()));
    sodium_memzero(sk.data(), size_t(sk.size()));
    return sig.toBase64();
}

bool AssinaturaValida(const QString& arquivo, const QString& nomeNoServidor,
                      const QByteArray& assinatura, const QByteArray& chavePublica, qint64 limite) {
    iniciarSodium();
    const QByteArray pk = deBase64(chavePublica, crypto_sign_PUBLICKEYBYTES);
    QByteArray sig = deBase64(assinatura, crypto_sign_BYTES);
    if (pk.isEmpty() || sig.isEmpty())
        return false;
    // What is checked came from outside: a regular file only, never
    // through a link.
    QFile f;
    if (quorvel::openRegularFile(arquivo, limite, f) != quorvel::RegularFile::Ok)
        return false;
    crypto_sign_state estado;
    if (!alimentar(estado, f, nomeNoServidor, limite))
        return false;
    // Zero means the signature matches; any other result, a bad public key included, is false.
    return crypto_sign_final_verify(&estado, reinterpret_cast<unsigned char*>(sig.data()),
                                    reinterpret_cast<const unsigned char*>(pk.constData())) == 0;
}

QByteArray LerChavePublica() {
    QFile f(PastaDeProgramas() + QStringLiteral("/update.pub"));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    // At most 4096 bytes are read and the surrounding whitespace is trimmed; deBase64 later
    // decides whether the text is a usable key.
    return f.read(4096).trimmed();
}

bool LerAssinaturaDeAtualizacao(const QString& caminho, AssinaturaDeAtualizacao* a) {
    QByteArray texto;
    if (quorvel::readRegularFile(caminho, 4096, &texto) != quorvel::RegularFile::Ok)
        return false;
    // After trimming, exactly one line feed must remain: "name\nsig\n" passes, while a single line
    // or a third line fails. A CR before a line feed is removed by each line's own trim.
    const QList<QByteArray> linhas = texto.trimmed().split('\n');
    if (linhas.size() != 2)
        return false;
    a->nomeNoServidor = QString::fromUtf8(linhas.at(0).trimmed());
    a->assinatura = linhas.at(1).trimmed();
    return !a->nomeNoServidor.isEmpty() && !a->assinatura.isEmpty();
}

void GravarAssinaturaDeAtualizacao(const QString& caminho, const AssinaturaDeAtualizacao& a) {
    // A link planted at its name is removed, not written through; the file
    // is its owner's only, as everything in the data root.
    QFile::remove(caminho);
    // QSaveFile writes to a temporary file and puts it at the name only on commit, so a failed
    // write leaves no partial companion file.
    QSaveFile f(caminho);
    // Both parts end in a line feed, which is the two-line form that LerAssinaturaDeAtualizacao
    // expects.
    const QByteArray texto = a.nomeNoServidor.toUtf8() + '\n' + a.assinatura.trimmed() + '\n';
    if (!f.open(QIODevice::WriteOnly) || f.write(texto) != texto.size() ||
        !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        !quorvel::commitDurably(f))
        throw quorvel::Error::user(
            QStringLiteral("Assinatura"),
            QStringLiteral("Não foi possível gravar o arquivo %1").arg(caminho));
}

}  // namespace quorlink
