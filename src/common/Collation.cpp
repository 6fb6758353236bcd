#include "common/Collation.h"

#include <array>
#include <optional>

namespace quorvel::collation {

namespace {

QString foldAnyText(const QString& text) {
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        switch (c.category()) {
            case QChar::Mark_NonSpacing:
            case QChar::Mark_SpacingCombining:
            case QChar::Mark_Enclosing:
                break;
            default:
                out += c;
        }
    }
    return out.toUpper();
}

// Sorting calls the comparison a million times over names that are almost
// all Latin-1, and decomposing each time dominated the consultation. Each
// Latin-1 character folds on its own to one UTF-16 unit, or to several
// ("ß" to "SS"), which the general path is left to do.
constexpr char16_t kSeveral = 0xFFFF;

const std::array<char16_t, 256>& latin1Folds() {
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        for (int c = 0; c < 256; ++c) {
            const QString f = foldAnyText(QString(QChar(c)));
            t[size_t(c)] = f.size() == 1 ? f.at(0).unicode() : kSeveral;
        }
        return t;
    }();
    return table;
}

constexpr qsizetype kShortName = 256;

// The code points of a UTF-8 text when they are all Latin-1 and there are
// at most kShortName of them; otherwise -1.
qsizetype latin1Of(std::string_view utf8, std::array<char16_t, kShortName>& out) {
    qsizetype n = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (n == kShortName)
            return -1;
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out[size_t(n++)] = b;
            continue;
        }
        if ((b != 0xC2 && b != 0xC3) || i + 1 == utf8.size())
            return -1;
        const auto next = static_cast<unsigned char>(utf8[++i]);
        if ((next & 0xC0) != 0x80)
            return -1;
        out[size_t(n++)] = char16_t(((b & 0x1F) << 6) | (next & 0x3F));
    }
    return n;
}

bool isLatin1(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

// compare() over Latin-1 code points; nothing when a character folds to
// several.
std::optional<int> compareLatin1(const char16_t* a, qsizetype na, const char16_t* b, qsizetype nb) {
    const auto& folds = latin1Folds();
    int tie = 0;
    for (qsizetype i = 0;; ++i) {
        if (i == na || i == nb) {
            if (i == na && i == nb)
                return tie;
            return i == na ? -1 : 1;
        }
        const char16_t fa = folds[a[i]];
        const char16_t fb = folds[b[i]];
        if (fa == kSeveral || fb == kSeveral)
            return std::nullopt;
        if (fa != fb)
            return fa < fb ? -1 : 1;
        if (tie == 0 && a[i] != b[i])
            tie = a[i] < b[i] ? -1 : 1;
    }
}

int compareAnyText(const QString& a, const QString& b) {
    const int folded = QString::compare(foldAnyText(a), foldAnyText(b), Qt::CaseSensitive);
    if (folded != 0)
        return folded;
    return QString::compare(a, b, Qt::CaseSensitive);
}

}  // namespace

QString fold(const QString& text) {
    if (isLatin1(text)) {
        const auto& folds = latin1Folds();
        QString out(text.size(), Qt::Uninitialized);
        char16_t* o = reinterpret_cast<char16_t*>(out.data());
        bool single = true;
        for (qsizetype i = 0; i < text.size() && single; ++i) {
            o[i] = folds[text.at(i).unicode()];
            single = o[i] != kSeveral;
        }
        if (single)
            return out;
    }
    return foldAnyText(text);
}

int compare(const QString& a, const QString& b) {
    if (isLatin1(a) && isLatin1(b)) {
        if (const auto r = compareLatin1(reinterpret_cast<const char16_t*>(a.utf16()), a.size(),
                                         reinterpret_cast<const char16_t*>(b.utf16()), b.size()))
            return *r;
    }
    return compareAnyText(a, b);
}

int compareUtf8(std::string_view a, std::string_view b) {
    std::array<char16_t, kShortName> la;
    std::array<char16_t, kShortName> lb;
    const qsizetype na = latin1Of(a, la);
    const qsizetype nb = na < 0 ? -1 : latin1Of(b, lb);
    if (nb >= 0) {
        if (const auto r = compareLatin1(la.data(), na, lb.data(), nb))
            return *r;
    }
    return compare(QString::fromUtf8(a.data(), qsizetype(a.size())),
                   QString::fromUtf8(b.data(), qsizetype(b.size())));
}

}  // namespace quorvel::collation
