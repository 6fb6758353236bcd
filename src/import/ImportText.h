#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>

#include "common/Money.h"

namespace quorvel {
class Clock;
struct Parametros;
}  // namespace quorvel

// Small text rules both HR layouts share. Lines are Windows-1252 bytes;
// columns count bytes.
namespace quorvel::importacao {

// Told, every few hundred lines of a pass, how many bytes of the file are
// behind: the screen moves its progress bar and lets events through.
using Andamento = std::function<void(qint64 bytes)>;
inline constexpr int kLinhasPorAndamento = 256;

// The lines of a file: CR LF or LF alone ends a line; a last line without
// an end counts.
QList<QByteArray> linhasDoArquivo(const QByteArray& arquivo);

// Only blanks (or nothing): skipped by every pass.
bool linhaEmBranco(const QByteArray& linha);

// A byte below 0x20 inside the line.
bool temByteDeControle(const QByteArray& linha);

// The bytes at 1-based column POS, WIDTH wide, as far as the line has them,
// decoded and with surrounding blanks removed. Any POS and WIDTH are safe.
QString campo(const QByteArray& linha, int pos, int largura);

QString semBrancos(const QString& s);

// Non-empty and only the digits 0-9.
bool soDigitos(const QString& s);

// Digits that are all zeros (the number 0).
bool ehZero(const QString& digitos);

// DIGITOS without leading zeros, then zero-filled on the left to WIDTH; a
// longer number stays longer (so it cannot pass for a shorter one).
QString comZeros(const QString& digitos, int largura);

// Significant digits of a digit string (without its leading zeros).
int digitosSignificativos(const QString& digitos);

// A date written exactly "dd/MM/yyyy"; a null date otherwise.
QDate dataExata(const QString& texto);

// "dd/MM/yyyy" of a date.
QString textoDaData(const QDate& d);

// A value in whole hundredths as the import holds it: whole units (half away
// from zero) when SBG_TPVALOR is 3, hundredths otherwise.
Money valorDoArquivo(qint64 centesimos, const Parametros& p);

// The movement date: the subgroup's start of cover for an exclusion,
// today otherwise.
QString dataDoMovimento(const QString& tipoMovimento, const Parametros& p, const Clock& clock);

}  // namespace quorvel::importacao
