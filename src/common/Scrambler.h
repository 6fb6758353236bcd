#pragma once

#include <QByteArray>

// The line scrambler of the exchange files (send file, received files, the
// history of sent files). It works on Windows-1252 bytes, one line at a time,
// without the line terminator.
namespace quorvel {

namespace scrambler {

// Chosen once, here; the insurer's side uses the same (README, "File
// formats"). A plain byte below kBoundary moves up by kOffset plus the parity
// of the previous plain byte of the line; a byte at or above it moves down by
// the same amount. Before the first byte the parity is kStartParity.
//
// With shifts of 112 and 113 the two halves can never meet, so every byte
// 0x20..0xFF comes back, and with the boundary at 0x8F the lowest result is
// 0x1E: no scrambled byte is CR (0x0D) or LF (0x0A). Keeping every result at
// 0x20 or above is impossible for both parities: it would need a shift of
// exactly 112 for one and the same 224 bytes, so 0x8F and 0x90 give 0x1F and
// 0x1E, the only control bytes that can appear.
inline constexpr int kBoundary = 0x8F;
inline constexpr int kOffset = 112;
inline constexpr int kStartParity = 0;

// The lowest plain byte that can be scrambled: control bytes (tab, CR, LF,
// ...) are refused.
inline constexpr int kLowestPlain = 0x20;

}  // namespace scrambler

// Raises quorvel::Error naming the first byte that cannot be scrambled (a
// control byte below 0x20) and its position; nothing is returned then.
QByteArray Embaralha_Linha(const QByteArray& plainLine);
// The same on a line of SIZE bytes, in place; on a refusal the line is left
// as it was.
void embaralharNoLugar(char* line, qsizetype size);

// The inverse. Raises quorvel::Error for a byte that no plain byte can give
// (a damaged line), naming it and its position.
QByteArray Desembaralha_Linha(const QByteArray& scrambledLine);

}  // namespace quorvel
