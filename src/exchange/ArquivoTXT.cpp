/*
 * Keeps one QFile as the current stream for reading or writing lines ended by CR LF. It also has
 * helpers that append to, create or delete a named file without touching that stream. AbrirArquivo
 * must run before LerLinha or EscreverLinha, and it closes any stream already open. Every failure
 * goes through fail, which throws a user error whose source is the common prefix followed by the
 * operation's name.
 */
#include "exchange/ArquivoTXT.h"

#include "common/Error.h"

namespace quorvel::exchange {

namespace {

const QString kSource = QStringLiteral("ARQUIVO TXT - ");
const QByteArray kCrLf("\r\n");
// Longer than any line of the exchange layouts; a longer line comes in
// several parts.
constexpr qint64 kParte = 4096;

[[noreturn]] void fail(const QString& step, const QString& description) {
    throw Error::user(kSource + step, description);
}

}  // namespace

ArquivoTXT::ArquivoTXT() = default;
ArquivoTXT::~ArquivoTXT() = default;

void ArquivoTXT::AbrirArquivo(const QString& pFile, int pModo, bool Criar) {
    const QString step = QStringLiteral("Abrir Arquivo");
    // Closing first and assigning m_file only after a successful open means a failed open leaves
    // no stream, so a later read or write fails with "no file open" instead of using the previous
    // file.
    FecharArquivo();
    if (!Criar && !QFile::exists(pFile))
        fail(step, QStringLiteral("Arquivo não encontrado: ") + pFile);
    QIODevice::OpenMode mode;
    switch (pModo) {
        case Leitura:
            mode = QIODevice::ReadOnly;
            break;
        case Escrita:
            mode = QIODevice::WriteOnly | QIODevice::Truncate;
            break;
        case Acrescimo:
            mode = QIODevice::WriteOnly | QIODevice::Append;
            break;
        default:
            fail(step, QStringLiteral("Modo de abertura inválido"));
    }
    auto f = std::make_unique<QFile>(pFile);
    // With Criar, a missing file is first created by a plain write-only open and closed, so even
    // Leitura then opens an empty file instead of failing.
    if (Criar && !f->exists()) {
        if (!f->open(QIODevice::WriteOnly))
            fail(step, f->errorString());
        f->close();
    }
    if (!f->open(mode))
        fail(step, f->errorString());
    m_file = std::move(f);
}

QByteArray ArquivoTXT::LerLinha() {
    if (!m_file || !m_file->isReadable())
        fail(QStringLiteral("Ler Linha"), QStringLiteral("Nenhum arquivo aberto para leitura"));
    // Only CR LF ends a line; a lone LF stays inside it.
    QByteArray line;
    // Parts are joined until the gathered bytes end in CR LF. For "AB\nCD\r\n" the first part is
    // "AB\n", which does not end the line, the second is "CD\r\n", and the result is "AB\nCD".
    while (!m_file->atEnd()) {
        // In parts of a bounded size: without a bound Qt sizes every line's
        // buffer for its whole read chunk.
        const QByteArray part = m_file->readLine(kParte);
        if (part.isEmpty() && m_file->error() != QFileDevice::NoError) {
            // The message is taken before FecharArquivo, because closing resets m_file and the
            // QFile with it.
            const QString why = m_file->errorString();
            FecharArquivo();
            fail(QStringLiteral("Ler Linha"), why);
        }
        line += part;
        if (line.endsWith(kCrLf)) {
            line.chop(2);
            return line;
        }
    }
    // At end of file without a CR LF the gathered bytes come back as they are, possibly empty,
    // with nothing chopped.
    return line;
}

bool ArquivoTXT::FimDoArquivo() const {
    return !m_file || m_file->atEnd();
}

qint64 ArquivoTXT::Tamanho() const {
    return m_file ? m_file->size() : 0;
}

void ArquivoTXT::EscreverLinha(const QByteArray& pLinha) {
    if (!m_file || !m_file->isWritable())
        fail(QStringLiteral("Inserir Linha"), QStringLiteral("Nenhum arquivo aberto para escrita"));
    // A short write is a failure: the count written must equal the line plus the two terminator
    // bytes.
    if (m_file->write(pLinha + kCrLf) != pLinha.size() + 2)
        fail(QStringLiteral("Inserir Linha"), m_file->errorString());
}

void ArquivoTXT::InserirLinha(const QString& pFile, const QByteArray& pLinha) {
    // Works on its own QFile, which is closed when it goes out of scope, so the current stream is
    // left as it was.
    QFile f(pFile);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append) ||
        f.write(pLinha + kCrLf) != pLinha.size() + 2) {
        fail(QStringLiteral("Inserir Linha"), f.errorString());
    }
}

void ArquivoTXT::CriarArquivo(const QString& pFile) {
    QFile f(pFile);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail(QStringLiteral("Criar Arquivo"), f.errorString());
}

void ArquivoTXT::ExcluirArquivo(const QString& pFile) {
    QFile f(pFile);
    if (!f.remove())
        fail(QStringLiteral("Excluir Arquivo"), f.errorString());
}

void ArquivoTXT::FecharArquivo() {
    if (m_file) {
        m_file->close();
        m_file.reset();
    }
}

}  // namespace quorvel::exchange
