#pragma once

#include <QPainter>

#include "documents/PrintDevice.h"

class QPagedPaintDevice;

namespace quorvel::documents {

// The drawing shared by the PDF writer and the printer: a QPainter whose
// units are twips.
class PainterDevice : public PrintDevice {
public:
    void text(int x, int y, const PrintFont& face, const QFont& font, const QString& text) override;
    void line(QPoint from, QPoint to, LineStyle style) override;
    void fill(const QRect& area, const QColor& color) override;
    void image(const QRect& area, const QImage& image) override;

protected:
    // Starts painting on DEVICE, whose resolution is DPI dots per inch.
    bool beginPainting(QPagedPaintDevice* device, int dpi);
    bool endPainting();
    QPainter& painter() { return m_painter; }

private:
    QPainter m_painter;
    QFont m_font;
};

}  // namespace quorvel::documents
