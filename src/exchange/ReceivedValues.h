#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>
#include <optional>

// Received text fields turned into the values the database stores. No
// floating point on the way: money comes as whole hundredths.
namespace quorvel::exchange::valores {

// How a refused value's message begins; the field (CAMPO, when the caller
// names it) and the text as it stands follow: ...: campo CPF: "+1234".
inline const QString kValorInvalido = QStringLiteral("Valor numérico inválido no arquivo recebido");
inline const QString kDataInvalida = QStringLiteral("Data inválida no arquivo recebido");

// Digits with spaces around, as every numeric field of a received line
// comes; nothing for a blank field or any other text (a sign included).
std::optional<qint64> digitos(QStringView text);
// A whole number; a blank field is 0. Anything but digits is refused, with
// the text as it stands.
QVariant numero(const QString& text, const char* campo = nullptr);
// The same, but a blank field is no value (NULL): for what a life may lack
// (sex, marital status, CPF, PIS, employee number), where 0 is no code.
QVariant numeroOuNulo(const QString& text, const char* campo = nullptr);
// Whole hundredths as money (1234 -> 12.34); a blank field is 0.
QVariant centavos(const QString& text, const char* campo = nullptr);
// dd/mm/yyyy (dots taken as slashes) as an ISO date; blank or all zeros is
// no date (NULL). An impossible date is refused.
QVariant data(const QString& text, const char* campo = nullptr);
// The CPF carried in 15 columns, as its 11 digits. A value shorter than the
// field is taken as right-aligned, so that no digit is lost; the billed lives
// and the movement read it the same way, so that they meet. A blank field
// stays blank; anything but digits is refused as it stands.
QString cpf11(const QString& text, const char* campo = nullptr);
// Short layout: the certificate's last digit tells a titular (even, 1) from a
// spouse (odd or missing, 2).
int tipoPeloCertificado(const QString& codseg);
// Text stored exactly as received, apostrophes included.
inline QVariant texto(const QString& text) {
    return text;
}

}  // namespace quorvel::exchange::valores
