/*
 * Splits a device into lines through one reusable buffer. encher refills it, and proxima scans it
 * for LF with memchr and passes each piece to guardar. guardar stops keeping bytes one past the
 * limit, while m_tamanho still counts them all. Position, end and the end-of-file flag persist
 * between calls, so a line can span several refills.
 */
#include "import/LeitorDeLinhas.h"

#include <QIODevice>
#include <cstring>

#include "common/Error.h"

namespace quorvel::importacao {

LeitorDeLinhas::LeitorDeLinhas(QIODevice& in, qsizetype parte, qsizetype maior)
    : m_in(in), m_maior(maior), m_parte(qMax<qsizetype>(parte, 1), Qt::Uninitialized) {}

bool LeitorDeLinhas::encher() {
    if (m_acabou)
        return false;
    const qint64 n = m_in.read(m_parte.data(), m_parte.size());
    if (n < 0)
        throw Error::user(QStringLiteral("Leitura do arquivo"),
                          QStringLiteral("Arquivo não pôde ser lido: ") + m_in.errorString());
    m_pos = 0;
    m_fim = qsizetype(n);
    // Once a read returns nothing, this flag makes every later call return false without reading
    // again.
    if (n == 0)
        m_acabou = true;
    return n > 0;
}

// Keeps at most one byte beyond MAIOR, so that a CR just past it can still
// be told from the line's own content.
void LeitorDeLinhas::guardar(QByteArray& linha, const char* de, qsizetype n) {
    m_tamanho += n;
    const qsizetype cabe = qMin(n, m_maior + 1 - linha.size());
    if (cabe > 0)
        linha.append(de, cabe);
}

bool LeitorDeLinhas::proxima(QByteArray& linha) {
    linha.resize(0);
    m_tamanho = 0;
    m_longa = false;
    for (;;) {
        if (m_pos >= m_fim && !encher()) {
            // A file that ends with LF therefore yields no extra empty line, while an empty line
            // in the middle is still handed over.
            if (m_tamanho == 0)
                return false;
            break;  // a last line without an end
        }
        const char* inicio = m_parte.constData() + m_pos;
        const auto* lf = static_cast<const char*>(std::memchr(inicio, '\n', size_t(m_fim - m_pos)));
        const qsizetype n = lf ? qsizetype(lf - inicio) : m_fim - m_pos;
        guardar(linha, inicio, n);
        m_pos += n;
        m_lidos += n;
        if (lf) {
            ++m_pos;
            ++m_lidos;
            // Only when every byte of the line was kept is the kept last byte the line's own last
            // byte, so only then is a CR taken as part of the line end.
            if (m_tamanho > 0 && m_tamanho == linha.size() && linha.endsWith('\r')) {
                linha.chop(1);
                --m_tamanho;
            }
            break;
        }
    }
    // Example with MAIOR 5: "abcde\r\n" keeps 6 bytes, loses its CR above and is not long;
    // "abcdefg\n" counts 7 bytes, keeps 6, is cut to "abcde" and flagged.
    if (m_tamanho > m_maior) {
        linha.truncate(m_maior);
        m_longa = true;
    }
    ++m_numero;
    return true;
}

}  // namespace quorvel::importacao
