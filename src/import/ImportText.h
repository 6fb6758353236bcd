#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>

#include "common/Money.h"

class QIODevice;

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

// Where a line stands in its file.
struct LinhaLida {
    qint64 numero = 0;   // from 1
    bool longa = false;  // cut by the reader: far too long to be a line
};
using PorLinha = std::function<void(const QByteArray& linha, const LinhaLida& lida)>;

// Every line of IN that is not blank, read as a stream (LeitorDeLinhas),
// into FN; ANDAMENTO is told the bytes behind every kLinhasPorAndamento
// lines.
void porLinha(QIODevice& in, const Andamento& andamento, const PorLinha& fn);
void porLinha(const QByteArray& arquivo, const Andamento& andamento, const PorLinha& fn);

// Only blanks (or nothing): skipped by every pass.
bool linhaEmBranco(const QByteArray& linha);

// A byte that no name can hold and no send file can carry: below 0x20,
// DEL, or one of the five that Windows-1252 leaves undefined.
bool temByteDeControle(const QByteArray& linha);

// The line ends inside the field at 1-based POS, WIDTH wide, and what it
// holds of it is not blank: a number or a date cut short, never to be read
// as a smaller one.
bool campoCortado(const QByteArray& linha, int pos, int largura);

// The error text of a line cut inside the field ROTULO; NUMERO is the
// line's number in the file (0: not known).
QString textoDoCorte(qint64 numero, const QString& rotulo);

// Blanks at its end aside, the line is long enough to hold a record of
// LARGURA bytes twice: its records are not separated (no line ends, or
// ends that are not CR LF).
bool registrosJuntos(const QByteArray& linha, int largura);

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
