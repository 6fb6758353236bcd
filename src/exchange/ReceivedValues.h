#pragma once

#include <QString>
#include <QVariant>

// Received text fields turned into the values the database stores. No
// floating point on the way: money comes as whole hundredths.
namespace quorvel::exchange::valores {

// A whole number; a blank field is 0. Anything else is refused.
QVariant numero(const QString& text);
// Whole hundredths as money (1234 -> 12.34); a blank field is 0.
QVariant centavos(const QString& text);
// dd/mm/yyyy (dots taken as slashes) as an ISO date; blank or all zeros is
// no date (NULL). An impossible date is refused.
QVariant data(const QString& text);
// The CPF carried in 15 columns, as its 11 digits. A value shorter than the
// field is taken as right-aligned, so that no digit is lost; the billed lives
// and the movement read it the same way, so that they meet.
QString cpf11(const QString& text);
// Short layout: the certificate's last digit tells a titular (even, 1) from a
// spouse (odd or missing, 2).
int tipoPeloCertificado(const QString& codseg);
// Text stored exactly as received, apostrophes included.
inline QVariant texto(const QString& text) {
    return text;
}

}  // namespace quorvel::exchange::valores
