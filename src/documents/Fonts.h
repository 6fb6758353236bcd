#pragma once

#include <QFont>
#include <QString>

namespace quorvel::documents {

// A face as the documents name it ("Arial", "Tahoma", ...) at a size in
// points. Drawing units are twips, so the font's pixel size is points * 20.
struct PrintFont {
    QString face = QStringLiteral("Arial");
    double points = 10;
    bool bold = false;
};

// The installed face that stands in for FACE: its metric twin in
// fonts-liberation ("Arial" -> "Liberation Sans"). Empty for a face we do
// not know.
QString twinOf(const QString& face);

// The QFont for F, sized in twips. Raises quorvel::Error when the face is
// unknown or the font system resolves it to anything but its twin (a
// missing fonts-liberation would silently change every position).
QFont resolveFont(const PrintFont& f);

// Width of TEXT in FONT, in twips rounded to whole twips.
int textWidth(const QFont& font, const QString& text);
// Height from the top of a line of FONT to its baseline, in twips.
double ascent(const QFont& font);

}  // namespace quorvel::documents
