/*
 * Turns one value and a one-letter kind code into an EncodedValue holding both a value to bind and
 * its SQL literal text. C and H pass text through, D turns screen dates into ISO for binding, N
 * keeps whole numbers as integers, and V and X round to hundredths and ten-thousandths. The
 * helpers read Brazilian-formatted numbers and drop trailing zeros; the separator follows every
 * value but the last.
 */
#include "database/ValueEncoder.h"

#include <QDate>
#include <cmath>

#include "common/Dates.h"

namespace quorvel {

namespace {

QString quoted(const QString& s) {
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

// "12,5", "1.234,5" (Brazilian) or "12.5" as a number.
double toNumber(const QVariant& value) {
    if (value.typeId() == QMetaType::QString) {
        QString t = value.toString().trimmed();
        // A comma marks the Brazilian form, whose dots separate thousands. Example: "1.234,5"
        // becomes "1234.5", while "1.234" without a comma reads as 1.234.
        if (t.contains(QLatin1Char(','))) {
            t.remove(QLatin1Char('.'));
            t.replace(QLatin1Char(','), QLatin1Char('.'));
        }
        return t.toDouble();
    }
    return value.toDouble();
}

// Fixed-point text without trailing zeros ("12.50" -> "12.5", "12.00" -> "12").
QString trimmedDecimal(double v, int places) {
    QString s = QString::number(v, 'f', places);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    // Example: -0.001 at two places prints "-0.00", trims to "-0", and becomes "0".
    if (s == QStringLiteral("-0"))
        s = QStringLiteral("0");
    return s;
}

QString dateText(const QVariant& value) {
    if (value.typeId() == QMetaType::QDate)
        return dates::toScreen(value.toDate());
    QString t = value.toString();
    t.replace(QLatin1Char('.'), QLatin1Char('/'));  // Troca_Ponto_Barra
    return t;
}

}  // namespace

EncodedValue Formata_Valor_SQL(const QVariant& value, const QString& kind, bool last) {
    EncodedValue out;
    const QString k = kind.trimmed().toUpper();
    if (k == QStringLiteral("C") || k == QStringLiteral("H")) {
        const QString t = value.isNull() ? QString() : value.toString();
        out.bound = t;
        out.text = quoted(t);
    } else if (k == QStringLiteral("D")) {
        const QString t = value.isNull() ? QString() : dateText(value);
        const QDate d = dates::fromScreen(t);
        // An empty or unreadable date binds as a typed null string, while the text keeps what was
        // given.
        out.bound =
            d.isValid() ? QVariant(dates::toIso(d)) : QVariant(QMetaType(QMetaType::QString));
        out.text = quoted(t);
    } else if (k == QStringLiteral("N")) {
        const QString t = value.toString();
        bool isInt = false;
        const qint64 n = t.trimmed().toLongLong(&isInt);
        if (isInt) {
            out.bound = n;
        } else if (t.trimmed().isEmpty()) {
            // Blank binds as a typed null integer; other text such as "12,5" goes through toNumber
            // to 12.5.
            out.bound = QVariant(QMetaType(QMetaType::LongLong));
        } else {
            out.bound = toNumber(value);
        }
        out.text = t;
    } else if (k == QStringLiteral("V")) {
        // Whole hundredths, ties to even, then divided by 100.
        const double hundredths = std::nearbyint(toNumber(value));
        const double v = hundredths / 100.0;
        out.bound = v;
        out.text = trimmedDecimal(v, 2);
    } else if (k == QStringLiteral("X")) {
        // Rounds half away from zero at four places: 1.23456 gives 1.2346.
        const double v = std::round(toNumber(value) * 10000.0) / 10000.0;
        out.bound = v;
        out.text = trimmedDecimal(v, 4);
    } else {
        // An unknown kind returns at once, with no bound value, no text and no separator.
        return out;
    }
    if (!last)
        out.text += kValueSeparator;
    return out;
}

}  // namespace quorvel
