/*
 * Converts the text of received fields into typed values: whole numbers, nullable numbers, cents,
 * CPF numbers, a life's type from its certificate, and dates in ISO form. Blank text has a fixed
 * meaning for each converter. Text that cannot be read raises Error::user, quoting the text and,
 * when one is given, the field name.
 */
#include "exchange/ReceivedValues.h"

#include <algorithm>
#include <limits>

#include "common/Dates.h"
#include "common/Error.h"
#include "common/Money.h"

namespace quorvel::exchange::valores {

// Read in place, without a copy: nearly every field goes through here.
std::optional<qint64> digitos(QStringView text) {
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && text.at(to - 1) == QLatin1Char(' '))
        --to;
    // Nineteen digits is the most a qint64 can take, so longer runs are refused before any
    // arithmetic.
    if (to == from || to - from > 19)  // blank, or more than a qint64 holds
        return std::nullopt;
    qint64 n = 0;
    for (qsizetype i = from; i < to; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Checked before multiplying: with "9999999999999999999" the last step would pass qint64's
        // maximum, so nullopt is returned. By contrast, " 0042 " reads as 42.
        if (n > (std::numeric_limits<qint64>::max() - (c - u'0')) / 10)
            return std::nullopt;
        n = n * 10 + (c - u'0');
    }
    return n;
}

namespace {

QString citado(const QString& text, const char* campo) {
    QString out = QStringLiteral(": ");
    if (campo)
        out += QStringLiteral("campo ") + QLatin1String(campo) + QStringLiteral(": ");
    return out + QLatin1Char('"') + text + QLatin1Char('"');
}

[[noreturn]] void invalido(const QString& text, const char* campo) {
    throw Error::user(QString(), kValorInvalido + citado(text, campo));
}

bool blank(QStringView text) {
    for (QChar c : text) {
        if (c != QLatin1Char(' '))
            return false;
    }
    return true;
}

qint64 wholeNumber(const QString& text, const char* campo) {
    if (const std::optional<qint64> n = digitos(text))
        return *n;
    // Blank text reads as zero; any other unreadable text throws.
    if (blank(text))
        return 0;
    invalido(text, campo);
}

}  // namespace

QVariant numero(const QString& text, const char* campo) {
    return wholeNumber(text, campo);
}

QVariant numeroOuNulo(const QString& text, const char* campo) {
    if (blank(text))
        return QVariant(QMetaType(QMetaType::LongLong));
    return wholeNumber(text, campo);
}

QVariant centavos(const QString& text, const char* campo) {
    return Money::fromCents(wholeNumber(text, campo)).toDouble();
}

QString cpf11(const QString& text, const char* campo) {
    if (blank(text))
        return {};
    const std::optional<qint64> n = digitos(text);
    if (!n)
        invalido(text, campo);
    // Leading zeros lost by digitos are put back, so " 1234567890" becomes "01234567890". More
    // than eleven digits keep only the last eleven.
    return QString::number(*n).rightJustified(11, QLatin1Char('0')).right(11);
}

int tipoPeloCertificado(const QString& codseg) {
    const QString t = codseg.trimmed();
    if (t.isEmpty())
        return 2;
    // An even last digit gives 1; anything else, such as an odd digit, a letter or a blank, gives
    // 2. So "1234" gives 1 and "1235" gives 2.
    return QStringLiteral("02468").contains(t.back()) ? 1 : 2;
}

QVariant data(const QString& text, const char* campo) {
    // Nearly every date comes as dd/mm/yyyy: read without the copies below.
    if (text.size() == 10 && text.at(2) == QLatin1Char('/') && text.at(5) == QLatin1Char('/')) {
        const QDate d = dates::fromScreen(text);
        if (d.isValid())
            return dates::toIso(d);
    }
    QString t = text;
    while (t.startsWith(QLatin1Char(' ')))
        t.remove(0, 1);
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    // Dots are read as slashes, so dd.mm.yyyy goes through the same parse.
    t.replace(QLatin1Char('.'), QLatin1Char('/'));
    // Text that is empty after trimming, or holds only zeros and slashes such as "00/00/0000",
    // becomes a null QString value.
    bool allZero = true;
    for (QChar c : t) {
        if (c != QLatin1Char('0') && c != QLatin1Char('/'))
            allZero = false;
    }
    if (allZero)
        return QVariant(QMetaType(QMetaType::QString));
    // Digits and slashes only: no other byte is taken for padding.
    const bool digitosEBarras = std::all_of(t.cbegin(), t.cend(), [](QChar c) {
        return c == QLatin1Char('/') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    });
    const QDate d = digitosEBarras ? dates::fromScreen(t) : QDate();
    if (!d.isValid())
        throw Error::user(QString(), kDataInvalida + citado(text, campo));
    return dates::toIso(d);
}

}  // namespace quorvel::exchange::valores
