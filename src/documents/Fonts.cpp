/*
 * Maps the face names used by documents to installed faces with matching metrics, builds a
 * twip-sized QFont for each, and measures text in it. resolveFont finds the face through twinOf
 * and rejects a face with no twin or one the font system resolves to another family. It keeps each
 * accepted font in a function-local cache keyed by face, size and weight. textWidth and ascent
 * then read metrics from the QFont it returns.
 */
#include "documents/Fonts.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <cmath>

#include "common/Error.h"

namespace quorvel::documents {

namespace {

const QString kSource = QStringLiteral("Fontes de impressão");

struct Twin {
    const char* face;
    const char* twin;
};

// Tahoma has no twin in fonts-liberation; its life lines take the sans one.
constexpr Twin kTwins[] = {
    {"Arial", "Liberation Sans"},
    {"Tahoma", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Arial Narrow", "Liberation Sans Narrow"},
};

}  // namespace

// A linear, case-insensitive scan where the first matching entry wins, so "arial" and "ARIAL" both
// give the sans twin.
QString twinOf(const QString& face) {
    for (const Twin& t : kTwins) {
        if (face.compare(QLatin1String(t.face), Qt::CaseInsensitive) == 0)
            return QLatin1String(t.twin);
    }
    // resolveFont treats this empty result as an unknown face.
    return {};
}

QFont resolveFont(const PrintFont& f) {
    // Resolving asks the font system; the same few faces come back on every
    // line, so each is resolved once.
    static QHash<QString, QFont> cache;
    // The face is lowered so that "ARIAL" and "Arial" share an entry; for example Arial at 10
    // points in bold gives the key "arial|10|1".
    const QString key = f.face.toLower() + QLatin1Char('|') + QString::number(f.points) +
                        QLatin1Char('|') + QLatin1Char(f.bold ? '1' : '0');
    const auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;

    const QString twin = twinOf(f.face);
    // An unknown face fails here, before any QFont is built or cached.
    if (twin.isEmpty())
        throw Error::user(kSource, QStringLiteral("Fonte desconhecida: %1").arg(f.face));
    QFont font(twin);
    // Without font merging, a glyph missing from the twin is not borrowed from another face, so
    // every width comes from the twin alone.
    font.setStyleStrategy(QFont::NoFontMerging);
    // For example, 8 points gives pixel size 160 and 8.3 points gives 166, rounded to the nearest
    // whole pixel.
    font.setPixelSize(int(std::lround(f.points * 20)));
    font.setBold(f.bold);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    // QFontInfo reports the family that was actually matched; without this check a fallback face
    // would go unnoticed.
    const QString got = QFontInfo(font).family();
    if (got.compare(twin, Qt::CaseInsensitive) != 0)
        throw Error::user(kSource, QStringLiteral("A fonte %1 (%2) não está instalada; o sistema "
                                                  "ofereceu %3")
                                       .arg(f.face, twin, got));
    // Only fonts that passed both checks are cached, so a rejected face throws again each time it
    // is asked for.
    cache.insert(key, font);
    return font;
}

int textWidth(const QFont& font, const QString& text) {
    // The font is sized in twips, so the advance is already in twips and only needs rounding.
    return int(std::lround(QFontMetricsF(font).horizontalAdvance(text)));
}

double ascent(const QFont& font) {
    return QFontMetricsF(font).ascent();
}

}  // namespace quorvel::documents
