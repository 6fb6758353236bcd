#include "common/Cp1252.h"

#include <array>

namespace quorvel::cp1252 {

namespace {

// 0x80..0x9F; the five bytes Windows leaves undefined map to the matching
// C1 control, as Windows itself does, so every byte round-trips.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

QChar toUnicode(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F)
        return QChar(kHigh[byte - 0x80]);
    return QChar(static_cast<char16_t>(byte));
}

std::optional<unsigned char> fromUnicode(QChar ch) {
    const char16_t u = ch.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<unsigned char>(u);
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == u)
            return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

QString decode(const QByteArray& bytes) {
    // 1252 is Latin-1 except for 0x80..0x9F: convert as Latin-1 (fast), then
    // mend those few.
    QString out = QString::fromLatin1(bytes);
    char16_t* data = nullptr;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80 || c > 0x9F)
            continue;
        if (!data)
            data = reinterpret_cast<char16_t*>(out.data());
        data[i] = kHigh[c - 0x80];
    }
    return out;
}

QByteArray encode(const QString& text, QChar* bad) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const auto b = fromUnicode(ch);
        if (!b) {
            if (bad)
                *bad = ch;
            return {};
        }
        out.append(static_cast<char>(*b));
    }
    return out;
}

QByteArray toUpper(const QByteArray& bytes) {
    QByteArray out = bytes;
    for (char& c : out) {
        const QChar upper = toUnicode(static_cast<unsigned char>(c)).toUpper();
        const auto b = fromUnicode(upper);
        // Keep the byte when its capital has no 1252 form or is two letters.
        if (b)
            c = static_cast<char>(*b);
    }
    return out;
}

}  // namespace quorvel::cp1252
