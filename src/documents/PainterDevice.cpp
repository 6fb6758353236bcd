/*
 * Carries out the PrintDevice drawing calls on one QPainter, scaled so that one unit is one twip.
 * Subclasses open it on their paged device with beginPainting and close it with endPainting. Each
 * rule style maps to a pen through penFor, and the font is set on the painter only when it
 * changes.
 */
#include "documents/PainterDevice.h"

#include <QPagedPaintDevice>
#include <QPen>

namespace quorvel::documents {

namespace {

QPen penFor(LineStyle style) {
    // Widths are in twips because the painter is scaled. Flat caps make a rule end exactly at its
    // end points.
    QPen pen(Qt::black, style == LineStyle::Thick ? kThick : kHairline);
    pen.setCapStyle(Qt::FlatCap);
    if (style == LineStyle::Dotted) {
        pen.setStyle(Qt::CustomDashLine);
        // Qt measures dash patterns in pen widths, so a 15-twip hairline gives 15 twips on and 45
        // off.
        pen.setDashPattern({1.0, 3.0});
    } else if (style == LineStyle::Dashed) {
        pen.setStyle(Qt::CustomDashLine);
        pen.setDashPattern({6.0, 4.0});
    }
    return pen;
}

}  // namespace

bool PainterDevice::beginPainting(QPagedPaintDevice* device, int dpi) {
    if (!m_painter.begin(device))
        return false;
    // Example: a 600 dpi printer gives 600/1440, about 0.417, so 1440 twips (one inch) become 600
    // dots; the PDF at 1440 dpi needs no scaling.
    const double scale = double(dpi) / 1440.0;
    if (scale != 1.0)
        m_painter.scale(scale, scale);
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    return true;
}

bool PainterDevice::endPainting() {
    // Gives false when painting never started or has already ended.
    return m_painter.isActive() ? m_painter.end() : false;
}

void PainterDevice::text(int x, int y, const PrintFont&, const QFont& font, const QString& text) {
    if (m_font != font) {
        m_painter.setFont(font);
        m_font = font;
    }
    m_painter.setPen(Qt::black);
    // drawText places the baseline, so adding the ascent makes Y the top of the text.
    m_painter.drawText(QPointF(x, y + ascent(font)), text);
}

void PainterDevice::line(QPoint from, QPoint to, LineStyle style) {
    m_painter.setPen(penFor(style));
    if (style != LineStyle::Double) {
        m_painter.drawLine(from, to);
        return;
    }
    // Two rules either side of the position, across the line's direction.
    const bool horizontal = from.y() == to.y();
    // Any rule that is not horizontal is shifted in x. A horizontal rule at y 100 is drawn at 80
    // and 120.
    const QPoint off = horizontal ? QPoint(0, kDoubleGap) : QPoint(kDoubleGap, 0);
    m_painter.drawLine(from - off, to - off);
    m_painter.drawLine(from + off, to + off);
}

void PainterDevice::fill(const QRect& area, const QColor& color) {
    m_painter.fillRect(area, color);
}

void PainterDevice::image(const QRect& area, const QImage& image) {
    // The white fill makes the transparent parts of the image opaque, as PrintDevice::image
    // requires.
    m_painter.fillRect(area, Qt::white);
    m_painter.drawImage(area, image);
}

}  // namespace quorvel::documents
