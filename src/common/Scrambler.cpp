/*
 * Scrambles and unscrambles text lines byte by byte: a byte below kBoundary is raised by kOffset
 * plus a parity bit, any other byte is lowered by the same shift. The parity is the low bit of the
 * previous plain byte, starting from kStartParity, so each byte's shift depends on the one before
 * it and lines must be unscrambled from their start. The static checks keep raised bytes within a
 * byte, keep the raised and lowered ranges apart so unscrambling can tell them apart, and keep CR
 * and LF out of any scrambled byte. Bad input throws Error::user naming the byte and its position.
 */
#include "common/Scrambler.h"

#include "common/Error.h"

namespace quorvel {

namespace {

using namespace scrambler;

static_assert(kBoundary + kOffset + 1 <= 0x100, "a raised byte must stay a byte");
// The lowest raised byte must sit above the highest lowered one, so a scrambled byte alone tells
// which way it moved.
static_assert(0xFF - kOffset < kLowestPlain + kOffset, "the two halves must not meet");
static_assert(kBoundary - kOffset - 1 > 0x0D, "no scrambled byte may be CR or LF");

// The position is shown from 1; the code both in decimal and as two hex digits.
QString byteName(unsigned char b, qsizetype position) {
    return QStringLiteral("código %1 (0x%2) na posição %3")
        .arg(b)
        .arg(b, 2, 16, QLatin1Char('0'))
        .arg(position + 1);
}

}  // namespace

void embaralharNoLugar(char* line, qsizetype size) {
    // The whole line is checked before any byte changes, so a refused line is left exactly as it
    // was.
    for (qsizetype i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c < kLowestPlain) {
            throw Error::user(QStringLiteral("Embaralha_Linha"),
                              QStringLiteral("A linha não pode ser embaralhada: o caractere de ") +
                                  byteName(c, i) + QStringLiteral(" é um caractere de controle."));
        }
    }
    int parity = kStartParity;
    for (qsizetype i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        const int shift = kOffset + parity;
        line[i] = static_cast<char>(c < kBoundary ? c + shift : c - shift);
        // The next shift follows the plain byte, which the unscrambler also has after decoding the
        // byte before.
        parity = c & 1;
    }
}

QByteArray Embaralha_Linha(const QByteArray& plainLine) {
    QByteArray out = plainLine;
    embaralharNoLugar(out.data(), out.size());
    return out;
}

QByteArray Desembaralha_Linha(const QByteArray& scrambledLine) {
    QByteArray out(scrambledLine.size(), Qt::Uninitialized);
    // Every received line comes through here: plain pointers, no checks per
    // byte.
    const char* in = scrambledLine.constData();
    char* plainOut = out.data();
    int parity = kStartParity;
    // One pass decodes and checks each byte, reusing the decoded byte's parity for the next shift.
    for (qsizetype i = 0; i < scrambledLine.size(); ++i) {
        const auto s = static_cast<unsigned char>(in[i]);
        const int shift = kOffset + parity;
        // A raised byte lies at kLowestPlain + shift or above; a lowered one
        // below it.
        const int plain = s >= kLowestPlain + shift ? s - shift : s + shift;
        const bool fromLow = s >= kLowestPlain + shift;
        // Rejects a result outside the plain range or a byte whose direction contradicts its
        // result, such as a raised byte that decodes to kBoundary or above.
        if (plain < kLowestPlain || plain > 0xFF || (fromLow != (plain < kBoundary))) {
            throw Error::user(QStringLiteral("Desembaralha_Linha"),
                              QStringLiteral("Linha embaralhada inválida: o caractere de ") +
                                  byteName(s, i) +
                                  QStringLiteral(" não pode vir do embaralhamento."));
        }
        plainOut[i] = static_cast<char>(plain);
        parity = plain & 1;
    }
    return out;
}

}  // namespace quorvel
