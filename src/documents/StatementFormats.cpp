/*
 * Turns stored codes, documents, postal codes and amounts into the forms printed on the invoice
 * statement and the slips. Each cut checks the text's length, or that it is all digits, and
 * returns the input unchanged when it does not fit. Numeric forms go through formats::withPattern,
 * and digit texts are limited to 18 characters before toLongLong so that they fit a qint64. The
 * functions keep no state and do not depend on each other beyond the two local helpers.
 */
#include "documents/StatementFormats.h"

#include "common/Dates.h"
#include "common/Formats.h"

namespace quorvel::documents::formato {

namespace {

// Empty text is not all digits; only ASCII 0 to 9 pass.
bool allDigits(const QString& t) {
    if (t.isEmpty())
        return false;
    for (QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// All but the last character, a point, the last character.
QString lastApart(const QString& t) {
    // "123456" gives "12345.6"; one character or none is returned unchanged.
    if (t.size() < 2)
        return t;
    return t.left(t.size() - 1) + QLatin1Char('.') + t.right(1);
}

}  // namespace

QString codigoPadrao(const QString& code) {
    // "12345678901" gives "123456.78.90.1"; characters past the eleventh are dropped.
    if (code.size() < 11)
        return code;
    return code.mid(0, 6) + QLatin1Char('.') + code.mid(6, 2) + QLatin1Char('.') + code.mid(8, 2) +
           QLatin1Char('.') + code.mid(10, 1);
}

QString codigoFinanceiro(const QString& code) {
    // "12345678901" gives "1234567.8901"; characters past the eleventh are dropped.
    if (code.size() < 11)
        return code;
    return code.mid(0, 7) + QLatin1Char('.') + code.mid(7, 4);
}

QString certificadoPadrao(const QString& cert) {
    return lastApart(cert);
}

QString certificadoFinanceiro(const QString& cert) {
    const QString t = cert.trimmed();
    if (!allDigits(t) || t.size() > 18)
        return cert;
    // Leading zeros are lost in the number: "000123" gives "123".
    return formats::withPattern(t.toLongLong(), QStringLiteral("###0"));
}

QString cgc(const QString& value) {
    const QString t = value.trimmed();
    // Needs 7 to 24 digits, so the head passed to toLongLong has at most 18.
    if (t.size() <= 6 || !allDigits(t) || t.size() > 24)
        return value;
    const QString head = t.left(t.size() - 6);
    // "12345678000195" splits into head "12345678", branch "0001" and check "95", printed as
    // 012.345.678/0001-95.
    return formats::withPattern(head.toLongLong(), QStringLiteral("000,000,000")) +
           QLatin1Char('/') + t.mid(t.size() - 6, 4) + QLatin1Char('-') + t.right(2);
}

QString cep(const QString& value) {
    // "12345678" gives "12345.678"; characters past the eighth are dropped.
    if (value.size() < 8)
        return value;
    return value.mid(0, 5) + QLatin1Char('.') + value.mid(5, 3);
}

QString up(const QString& value) {
    // "12345" gives "1.23.45".
    if (value.size() < 5)
        return value;
    return value.mid(0, 1) + QLatin1Char('.') + value.mid(1, 2) + QLatin1Char('.') +
           value.mid(3, 2);
}

QString corretor(const QString& code) {
    return lastApart(code);
}

QString seisDigitos(const QString& number) {
    const QString t = number.trimmed();
    if (!allDigits(t) || t.size() > 18)
        return number;
    // "42" gives "000042".
    return formats::withPattern(t.toLongLong(), QStringLiteral("#####000000"));
}

QString cepNumero(const QString& value) {
    const QString t = value.trimmed();
    if (!allDigits(t) || t.size() > 8)
        return value;
    // Left-padding to eight digits restores a lost leading zero: "1310100" becomes "01310100",
    // then "01310-100".
    const QString d = t.rightJustified(8, QLatin1Char('0'));
    return d.left(5) + QLatin1Char('-') + d.mid(5);
}

QString cepTexto(const QString& value) {
    // Unlike cepNumero, the text is neither trimmed nor padded.
    if (value.size() < 8)
        return value;
    return value.mid(0, 5) + QLatin1Char('-') + value.mid(5, 3);
}

QString documentoNtv(const QString& code, const QString& endosso, const QString& parcela,
                     const QString& parcelas) {
    const QString nove = code.left(9);
    // A digit prefix shorter than nine is padded with zeros ("1234" gives "000001234"); one with
    // any other character is kept as it is.
    const QString inicio =
        allDigits(nove) ? formats::withPattern(nove.toLongLong(), QStringLiteral("000000000"))
                        : nove;
    // The four parts are joined with no separator.
    return inicio + endosso + parcela + parcelas;
}

QString valor(Money m) {
    return formats::withPattern(m, QStringLiteral("0.00"));
}

QString capital(qint64 v) {
    return formats::withPattern(v, QStringLiteral("#,###"));
}

QString meses(qint64 qm) {
    return formats::withPattern(qm, QStringLiteral("00"));
}

QString decimal(Money m) {
    QString t = formats::withPattern(m, QStringLiteral("0.00"));
    // Zeros are trimmed only after a decimal comma: "12,50" gives "12,5" and "12,00" gives "12".
    if (t.contains(QLatin1Char(','))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char(',')))
            t.chop(1);
    }
    return t;
}

QString data(const QString& stored) {
    const QDate d = dates::fromStored(stored);
    // A stored text that is no valid date is returned unchanged.
    return d.isValid() ? dates::toScreen(d) : stored;
}

QString texto(const QVariant& stored) {
    if (stored.isNull())
        return {};
    // A whole double prints without its decimal part: 3.0 gives "3".
    if (stored.typeId() == QMetaType::Double) {
        const double v = stored.toDouble();
        if (v == double(qint64(v)))
            return QString::number(qint64(v));
    }
    return stored.toString();
}

}  // namespace quorvel::documents::formato
