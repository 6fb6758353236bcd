#include "exchange/ReceivedValues.h"

#include "common/Dates.h"
#include "common/Error.h"
#include "common/Money.h"

namespace quorvel::exchange::valores {

namespace {

qint64 wholeNumber(const QString& text) {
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
