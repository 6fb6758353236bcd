#pragma once

#include <QString>
#include <QtGlobal>
#include <compare>
#include <optional>

namespace quorvel {

// Money as a whole number of cents. No floating point on the way from a file
// to the database: the database's REAL column is written from cents and read
// back rounded to cents.
class Money {
public:
    constexpr Money() = default;
    static constexpr Money fromCents(qint64 cents) { return Money(cents); }
    static constexpr Money fromUnits(qint64 units) { return Money(units * 100); }
    // A stored decimal value, rounded half away from zero to the cent.
    static Money fromDouble(double value);
    // "1.234,56", "1234,5", "-3" (Brazilian form); empty when not a number.
    static std::optional<Money> parse(const QString& text);

    constexpr qint64 cents() const { return m_cents; }
    double toDouble() const { return static_cast<double>(m_cents) / 100.0; }
    // Whole units, half away from zero (2,50 -> 3; -2,50 -> -3).
    qint64 roundedUnits() const;

    constexpr Money operator+(Money o) const { return Money(m_cents + o.m_cents); }
    constexpr Money operator-(Money o) const { return Money(m_cents - o.m_cents); }
    constexpr Money operator-() const { return Money(-m_cents); }
    constexpr Money operator*(qint64 k) const { return Money(m_cents * k); }
    Money& operator+=(Money o) {
        m_cents += o.m_cents;
        return *this;
    }
    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(qint64 cents) : m_cents(cents) {}
    qint64 m_cents = 0;
};

// Integer division of A by B rounded half away from zero (B > 0).
qint64 divRoundHalfAway(qint64 a, qint64 b);

}  // namespace quorvel
