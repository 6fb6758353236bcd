/*
 * Writes fixed-point numbers in Brazilian form from a small display pattern. formatScaled reads
 * the decimals, grouping and minimum digits from the pattern, rescales the value with half-away
 * rounding, and then builds the integer and decimal parts. The other functions only pick a scale
 * and a pattern: 123456 cents as money gives "1.234,56".
 */
#include "common/Formats.h"

namespace quorvel::formats {

QString formatScaled(qint64 value, int scale, const QString& pattern) {
    const int point = pattern.indexOf(QLatin1Char('.'));
    const QString intPart = point < 0 ? pattern : pattern.left(point);
    const int decimals = point < 0 ? 0 : int(pattern.size() - point - 1);
    const bool grouping = intPart.contains(QLatin1Char(','));
    const int minDigits = int(intPart.count(QLatin1Char('0')));

    // Bring the value to DECIMALS places, rounding half away from zero.
    qint64 v = value;
    if (scale > decimals) {
        qint64 div = 1;
        for (int i = decimals; i < scale; ++i)
            div *= 10;
        v = divRoundHalfAway(v, div);
    }
    for (int i = scale; i < decimals; ++i)
        v *= 10;

    const bool negative = v < 0;
    // Computed as -(v+1)+1 so the most negative qint64 still yields its magnitude without
    // overflow.
    const quint64 magnitude = negative ? quint64(-(v + 1)) + 1 : quint64(v);
    quint64 pow = 1;
    for (int i = 0; i < decimals; ++i)
        pow *= 10;
    const quint64 ip = magnitude / pow;
    const quint64 fp = magnitude % pow;

    // A zero integer part starts empty and is padded to the pattern's count of '0': 0 with "#,##0"
    // gives "0", while 0 with "#,###" gives "".
    QString digits = ip == 0 ? QString() : QString::number(ip);
    while (digits.size() < minDigits)
        digits.prepend(QLatin1Char('0'));
    if (grouping) {
        // Dots are inserted every three digits from the right: "1234567" becomes "1234.567", then
        // "1.234.567".
        for (int i = int(digits.size()) - 3; i > 0; i -= 3)
            digits.insert(i, QLatin1Char('.'));
    }
    QString out = digits;
    if (decimals > 0) {
        out += QLatin1Char(',');
        out += QString::number(fp).rightJustified(decimals, QLatin1Char('0'));
    }
    if (out.isEmpty())
        return out;
    if (negative && magnitude != 0)
        out.prepend(QLatin1Char('-'));
    return out;
}

QString money(Money m) {
    return formatScaled(m.cents(), 2, QStringLiteral("#,##0.00"));
}
QString whole(qint64 n) {
    return formatScaled(n, 0, QStringLiteral("#,##0"));
}
QString wholeOfMoney(Money m) {
    return formatScaled(m.cents(), 2, QStringLiteral("#,##0"));
}
QString withPattern(qint64 n, const QString& pattern) {
    return formatScaled(n, 0, pattern);
}
QString withPattern(Money m, const QString& pattern) {
    return formatScaled(m.cents(), 2, pattern);
}

}  // namespace quorvel::formats
