#pragma once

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

// The typed line of a valid 44-digit bar code in its printed form:
// "AAAAA.AAAAA BBBBB.BBBBBB CCCCC.CCCCCC D EEEEEEEEEEEEEE".
QString linhaDigitavel(const QString& codigo44);

// What a bank would refuse in CODIGO (the bar code's digits) and LINHA (the
// typed line as printed; points and spaces are ignored): each fault as a
// short text. Empty when both hold and carry the same digits.
QStringList conferir(const QString& codigo, const QString& linha);

}  // namespace quorvel::documents::boleto
