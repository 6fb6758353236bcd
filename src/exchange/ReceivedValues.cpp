#include "exchange/ReceivedValues.h"

#include <optional>

#include "common/Dates.h"
#include "common/Error.h"
#include "common/Money.h"

namespace quorvel::exchange::valores {

namespace {

// Plain digits with spaces around, as nearly every numeric field comes:
// read without a copy. Nothing for any other form.
std::optional<qint64> plainDigits(QStringView text) {
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from).isSpace())
        ++from;
    while (to > from && text.at(to - 1).isSpace())
        --to;
    if (to - from > 18)  // more could overflow
        return std::nullopt;
    qint64 n = 0;
    for (qsizetype i = from; i < to; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        n = n * 10 + (c - u'0');
    }
    return n;
}

qint64 wholeNumber(const QString& text) {
    if (const std::optional<qint64> n = plainDigits(text))
        return *n;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok) {
        throw Error::user(QString(),
                          QStringLiteral("Valor numérico inválido no arquivo recebido: ") + t);
    }
    return n;
}

}  // namespace

QVariant numero(const QString& text) {
    return wholeNumber(text);
}

QVariant centavos(const QString& text) {
    return Money::fromCents(wholeNumber(text)).toDouble();
}

QString cpf11(const QString& text) {
    return text.trimmed().rightJustified(15, QLatin1Char('0')).right(11);
}

int tipoPeloCertificado(const QString& codseg) {
    const QString t = codseg.trimmed();
    if (t.isEmpty())
        return 2;
    return QStringLiteral("02468").contains(t.back()) ? 1 : 2;
}

QVariant data(const QString& text) {
    // Nearly every date comes as dd/mm/yyyy: read without the copies below.
    if (text.size() == 10 && text.at(2) == QLatin1Char('/') && text.at(5) == QLatin1Char('/')) {
        const QDate d = dates::fromScreen(text);
        if (d.isValid())
            return dates::toIso(d);
    }
    QString t = text.trimmed();
    t.replace(QLatin1Char('.'), QLatin1Char('/'));
    bool allZero = true;
    for (QChar c : t) {
        if (c != QLatin1Char('0') && c != QLatin1Char('/'))
            allZero = false;
    }
    if (allZero)
        return QVariant(QMetaType(QMetaType::QString));
    const QDate d = dates::fromScreen(t);
    if (!d.isValid())
        throw Error::user(QString(), QStringLiteral("Data inválida no arquivo recebido: ") + t);
    return dates::toIso(d);
}

}  // namespace quorvel::exchange::valores
