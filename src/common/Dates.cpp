#include "common/Dates.h"

namespace quorvel::dates {

namespace {
const QString kIso = QStringLiteral("yyyy-MM-dd");
const QString kIsoDateTime = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString kScreen = QStringLiteral("dd/MM/yyyy");
const QString kFile = QStringLiteral("ddMMyyyy");
}  // namespace

QString toIso(const QDate& d) {
    return d.isValid() ? d.toString(kIso) : QString();
}
QDate fromIso(const QString& text) {
    return QDate::fromString(text.trimmed(), kIso);
}

QString toIsoDateTime(const QDateTime& dt) {
    return dt.isValid() ? dt.toString(kIsoDateTime) : QString();
}
QDateTime fromIsoDateTime(const QString& text) {
    return QDateTime::fromString(text.trimmed(), kIsoDateTime);
}

QString toScreen(const QDate& d) {
    return d.isValid() ? d.toString(kScreen) : QString();
}
QDate fromScreen(const QString& text) {
    return QDate::fromString(text.trimmed(), kScreen);
}

QString toFile(const QDate& d) {
    return d.isValid() ? d.toString(kFile) : QStringLiteral("00000000");
}
QDate fromFile(const QString& text) {
    if (text.size() != 8)
        return {};
    return QDate::fromString(text, kFile);
}

QDate fromStored(const QString& text) {
    const QString t = text.trimmed();
    if (t.size() >= 10 && t.at(4) == QLatin1Char('-'))
        return fromIso(t.left(10));
    if (t.size() == 10 && t.at(2) == QLatin1Char('/'))
        return fromScreen(t);
    return {};
}

}  // namespace quorvel::dates
