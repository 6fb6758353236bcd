#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include "documents/Fonts.h"

namespace quorvel::documents {

enum class Orientation { Portrait, Landscape };
enum class LineStyle { Solid, Dotted, Dashed, Double, Thick };

// How wide a rule is drawn, in twips: a hairline is one pixel at 96 dpi; a
// double rule is two hairlines either side of its position.
inline constexpr int kHairline = 15;
inline constexpr int kThick = 45;
inline constexpr int kDoubleGap = 20;

// Half the width a rule of STYLE covers across its direction.
constexpr double ruleHalfWidth(LineStyle style) {
    return style == LineStyle::Thick    ? kThick / 2.0
           : style == LineStyle::Double ? kDoubleGap + kHairline / 2.0
                                        : kHairline / 2.0;
}

// Where pages go: a PDF file, a printer, or a recording for the tests.
// Coordinates are twips from the top-left corner of the printable area.
class PrintDevice {
public:
    virtual ~PrintDevice() = default;

    // Opens the document with its first page; false when it cannot be
    // opened (a file that cannot be written, a printer that refuses).
    virtual bool begin(Orientation orientation) = 0;
    virtual void newPage() = 0;
    // TEXT with its top-left corner at (X, Y). FACE is the face as the
    // document named it, FONT what it resolved to.
    virtual void text(int x, int y, const PrintFont& face, const QFont& font,
                      const QString& text) = 0;
    virtual void line(QPoint from, QPoint to, LineStyle style) = 0;
    virtual void fill(const QRect& area, const QColor& color) = 0;
    // IMAGE stretched to AREA, opaque.
    virtual void image(const QRect& area, const QImage& image) = 0;
    // The printable area in twips.
    virtual QSize printableSize() const = 0;
    // Ends the document; true when it is complete (every page written).
    virtual bool end() = 0;
    // Ends the document after a failure: whatever was written is dropped
    // where the device can drop it.
    virtual void abort() = 0;
};

}  // namespace quorvel::documents
