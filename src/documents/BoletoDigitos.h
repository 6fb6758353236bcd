#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The check digits of a bank slip as the banks compute them: the bar code's
// 44 digits carry a general digit (modulo 11) in position 5; the typed line
// repeats them in five fields, the first three closed by a modulo 10 digit.
namespace quorvel::documents::boleto {

// Modulo 10 digit of DIGITS: weights 2, 1, 2, ... from the right, the
// digits of each product summed.
int dvModulo10(const QString& digits);

// The general digit of a bar code from its other 43 digits: weights 2 to 9
// from the right; 0, 10 and 11 become 1.
int dvGeral(const QString& digits43);

// The due-date factor of a bar code: days since 07/10/1997; after 9999 it
// starts again at 1000 (22/02/2025).
int fatorVencimento(const QDate& due);

// A valid 44-digit bar code: BANK's three digits, currency 9, the general
// digit, the due factor, VALUE in cents (10 digits) and the 25 digits of the
// bank's FREE field.
QString codigoDeBarras(const QString& bank, const QDate& due, qint64 cents, const QString& free);

// The typed line of a valid 44-digit bar code in its printed form:
// "AAAAA.AAAAA BBBBB.BBBBBB CCCCC.CCCCCC D EEEEEEEEEEEEEE".
QString linhaDigitavel(const QString& codigo44);

// What a bank would refuse in CODIGO (the bar code's digits) and LINHA (the
// typed line as printed; points and spaces are ignored): each fault as a
// short text. Empty when both hold and carry the same digits.
QStringList conferir(const QString& codigo, const QString& linha);

}  // namespace quorvel::documents::boleto
