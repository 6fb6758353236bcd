#include "common/Dates.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>

namespace quorvel::dates {

namespace {
const QString kIso = QStringLiteral("yyyy-MM-dd");
const QString kIsoDateTime = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString kScreen = QStringLiteral("dd/MM/yyyy");
const QString kFile = QStringLiteral("ddMMyyyy");

// Reception and reports convert dates by the hundred thousand: the common
// all-digit forms are read and written here, anything else by QDate.
int digits(const QString& t, qsizetype from, qsizetype count) {
    int n = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = t.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// Y at YEARAT, M at MONTHAT, D at DAYAT, the separator SEP at SEPS; nothing
// when TEXT is not exactly in that form.
std::optional<QDate> quick(const QString& t, qsizetype size, qsizetype yearAt, qsizetype monthAt,
                           qsizetype dayAt, QChar sep, std::initializer_list<qsizetype> seps) {
    if (t.size() != size)
        return std::nullopt;
    for (qsizetype p : seps) {
        if (t.at(p) != sep)
            return std::nullopt;
    }
    const int y = digits(t, yearAt, 4);
    const int m = digits(t, monthAt, 2);
    const int d = digits(t, dayAt, 2);
    if (y < 0 || m < 0 || d < 0)
        return std::nullopt;
    return QDate(y, m, d);  // invalid for an impossible date, as QDate::fromString gives
}

// Year, month and day in one calendar conversion instead of three.
std::array<int, 3> partes(const QDate& d) {
    std::array<int, 3> p{};
    d.getDate(&p[0], &p[1], &p[2]);
    return p;
}

void put(char16_t* out, int value, int width) {
    for (int i = width - 1; i >= 0; --i) {
        out[i] = char16_t(u'0' + value % 10);
        value /= 10;
    }
}

}  // namespace

bool isoBytes(const QDate& d, char* out) {
    if (!d.isValid())
        return false;
    const auto [y, m, day] = partes(d);
    if (y < 1 || y > 9999)
        return false;
    const auto put = [out](int at, int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10)
            out[at + i] = char('0' + value % 10);
    };
    put(0, y, 4);
    out[4] = '-';
    put(5, m, 2);
    out[7] = '-';
    put(8, day, 2);
    return true;
}

QString toIso(const QDate& d) {
    char b[10];
    if (isoBytes(d, b))
        return QString::fromLatin1(b, sizeof b);
    return d.isValid() ? d.toString(kIso) : QString();
}
QDate fromIso(const QString& text) {
    const QString t = text.trimmed();
    if (const auto d = quick(t, 10, 0, 5, 8, QLatin1Char('-'), {4, 7}))
        return *d;
    return QDate::fromString(t, kIso);
}

QString toIsoDateTime(const QDateTime& dt) {
    return dt.isValid() ? dt.toString(kIsoDateTime) : QString();
}
QDateTime fromIsoDateTime(const QString& text) {
    return QDateTime::fromString(text.trimmed(), kIsoDateTime);
}

QString toScreen(const QDate& d) {
    if (!d.isValid())
        return QString();
    const auto [y, m, day] = partes(d);
    if (y < 1 || y > 9999)
        return d.toString(kScreen);
    QString s(10, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(s.data());
    put(out, day, 2);
    out[2] = u'/';
    put(out + 3, m, 2);
    out[5] = u'/';
    put(out + 6, y, 4);
    return s;
}
QDate fromScreen(const QString& text) {
    const QString t = text.trimmed();
    if (const auto d = quick(t, 10, 6, 3, 0, QLatin1Char('/'), {2, 5}))
        return *d;
    return QDate::fromString(t, kScreen);
}

QString toFile(const QDate& d) {
    if (!d.isValid())
        return QStringLiteral("00000000");
    const auto [y, m, day] = partes(d);
    if (y < 1 || y > 9999)
        return d.toString(kFile);
    QString s(8, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(s.data());
    put(out, day, 2);
    put(out + 2, m, 2);
    put(out + 4, y, 4);
    return s;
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

namespace {

// The stored ISO form's year, month and day, read digit by digit: reception
// and the send file go through one per life. Nothing when STORED is in
// another form.
std::optional<std::array<int, 3>> isoParts(std::string_view stored) {
    auto digit = [&](size_t i) { return stored[i] >= '0' && stored[i] <= '9'; };
    auto number = [&](size_t from, size_t count) {
        int n = 0;
        for (size_t i = from; i < from + count; ++i)
            n = n * 10 + (stored[i] - '0');
        return n;
    };
    const bool iso = (stored.size() == 10 || (stored.size() > 10 && stored[10] == ' ')) &&
                     stored[4] == '-' && stored[7] == '-' && digit(0) && digit(1) && digit(2) &&
                     digit(3) && digit(5) && digit(6) && digit(8) && digit(9);
    if (!iso)
        return std::nullopt;
    return std::array<int, 3>{number(0, 4), number(5, 2), number(8, 2)};
}

}  // namespace

QDate fromStored(std::string_view stored) {
    if (const auto p = isoParts(stored))
        return QDate((*p)[0], (*p)[1], (*p)[2]);  // invalid for an impossible date
    return fromStored(QString::fromUtf8(stored.data(), qsizetype(stored.size())));
}

bool storedToFile(std::string_view stored, char* out) {
    // The stored ISO form is copied digit by digit, anything else goes
    // through QDate.
    if (const auto p = isoParts(stored)) {
        if ((*p)[0] < 1 || !QDate::isValid((*p)[0], (*p)[1], (*p)[2]))
            return false;
        const char order[8] = {8, 9, 5, 6, 0, 1, 2, 3};
        for (int i = 0; i < 8; ++i)
            out[i] = stored[size_t(order[i])];
        return true;
    }
    const QDate d = fromStored(QString::fromUtf8(stored.data(), qsizetype(stored.size())));
    if (!d.isValid())
        return false;
    const QByteArray text = toFile(d).toLatin1();
    if (text.size() != 8)
        return false;
    std::copy(text.begin(), text.end(), out);
    return true;
}

}  // namespace quorvel::dates
