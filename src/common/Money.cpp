/*
 * Turns money text, doubles and cent counts into exact cents and rounds them half away from zero.
 */
#include "common/Money.h"

#include <cmath>

namespace quorvel {

// Truncating division plus a look at the remainder: 250/100 gives q=2, r=50, and 2*50 >= 100 gives
// 3; -250 gives q=-2, r=-50 and so -3; 249 stays 2.
qint64 divRoundHalfAway(qint64 a, qint64 b) {
    const qint64 q = a / b;
    const qint64 r = a % b;
    if (2 * (r < 0 ? -r : r) >= b)
        return a < 0 ? q - 1 : q + 1;
    return q;
}

Money Money::fromDouble(double value) {
    // std::llround already rounds halves away from zero, so 2.345 * 100 lands on the nearest whole
    // cent.
    return Money(std::llround(value * 100.0));
}

qint64 Money::roundedUnits() const {
    return divRoundHalfAway(m_cents, 100);
}

std::optional<Money> Money::parse(const QString& input) {
    QString text = input.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (text.startsWith(QLatin1Char('-'))) {
        negative = true;
        text.remove(0, 1);
    }
    // Dots are thousands separators and are dropped anywhere in the text; only the first comma
    // splits whole from fraction, and a second one is refused.
    text.remove(QLatin1Char('.'));
    const int comma = text.indexOf(QLatin1Char(','));
    QString whole = comma < 0 ? text : text.left(comma);
    QString frac = comma < 0 ? QString() : text.mid(comma + 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    if (frac.contains(QLatin1Char(',')))
        return std::nullopt;
    for (QChar c : whole + frac) {
        if (!c.isDigit() || c.unicode() > '9')
            return std::nullopt;
    }
    // At most 15 whole digits, so whole * 100 stays well inside qint64.
    if (whole.size() > 15)
        return std::nullopt;
    qint64 cents = whole.toLongLong() * 100;
    // Digits past the cent round half away from zero.
    const QString f = (frac + QStringLiteral("000")).left(3);
    cents += f.left(2).toLongLong();
    if (f.at(2).digitValue() >= 5)
        cents += 1;
    return Money(negative ? -cents : cents);
}

}  // namespace quorvel
