#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <string_view>

// Dates are ISO text in the database, dd/MM/yyyy on screen and ddMMyyyy in
// exchange files. A null QDate is "no date".
namespace quorvel::dates {

QString toIso(const QDate& d);  // "2026-12-31", empty for no date
// The same as 10 bytes into OUT; false, with OUT untouched, for no date or a
// year outside 1 to 9999.
bool isoBytes(const QDate& d, char* out);
QDate fromIso(const QString& text);
QString toIsoDateTime(const QDateTime& dt);  // "2026-12-31 08:05:00"
QDateTime fromIsoDateTime(const QString& text);

QString toScreen(const QDate& d);  // "31/12/2026", empty for no date
QDate fromScreen(const QString& text);

QString toFile(const QDate& d);  // "31122026", "00000000" for no date
QDate fromFile(const QString& text);

// A stored value (ISO date, ISO date-time or screen form) read as a date.
QDate fromStored(const QString& text);
// The same read from the stored UTF-8 bytes.
QDate fromStored(std::string_view stored);
// A stored date written as ddMMyyyy into OUT
// (8 bytes); false, with OUT untouched, when there is no valid date.
bool storedToFile(std::string_view stored, char* out);

}  // namespace quorvel::dates
