#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Windows-1252, the encoding of every exchange file. Our own table, so that
// no text stream or system codec ever touches those bytes.
namespace quorvel::cp1252 {

QChar toUnicode(unsigned char byte);
std::optional<unsigned char> fromUnicode(QChar ch);

QString decode(const QByteArray& bytes);

// Characters without a 1252 byte are refused: BAD receives the first one and
// the result is empty.
QByteArray encode(const QString& text, QChar* bad = nullptr);

// Upper-cases byte by byte within 1252, keeping the length ("ç" -> "Ç").
QByteArray toUpper(const QByteArray& bytes);

}  // namespace quorvel::cp1252
