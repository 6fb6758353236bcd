/*
 * Draws the documents' three fixed images (the maker's logo, the insurer's logo and the scissors
 * cut mark) with QPainter on white RGB32 canvases. The shapes are drawn from fixed coordinates.
 * The text beside each logo goes through fitted(), which shrinks the font until the text fits its
 * box. Each public accessor keeps its image in a function-local static, so the first call draws it
 * and every later call returns that same image.
 */
#include "documents/Artwork.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "documents/Fonts.h"

namespace quorvel::documents {

namespace {

// Drawn at 4 pixels per 15 twips-ish: sharp on paper, small in a PDF.
QImage canvas(int width, int height) {
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// The face comes from the shared font lookup, and only the pixel size is overridden afterwards,
// because the canvas is measured in pixels and not points.
QFont logoFont(int pixels, bool bold) {
    QFont f = resolveFont(PrintFont{QStringLiteral("Arial"), 10, bold});
    f.setPixelSize(pixels);
    return f;
}

// TEXT in AREA at the largest size up to PIXELS that fits its width.
void fitted(QPainter& p, const QRectF& area, const QString& text, int pixels, bool bold) {
    QFont f = logoFont(pixels, bold);
    // The font shrinks 2 pixels at a time and stops at 8 even if the text is still too wide. From
    // 118 the sizes tried are 116, 114 and so on.
    while (pixels > 8 && QFontMetricsF(f).horizontalAdvance(text) > area.width()) {
        pixels -= 2;
        f.setPixelSize(pixels);
    }
    p.setFont(f);
    p.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, text);
}

QImage drawMaker() {
    // A three-leaf clover beside the name.
    QImage img = canvas(880, 280);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor green(0x1d, 0x6b, 0x3a);
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    const QPointF c(140, 140);
    // Each leaf is a circle of radius 58 whose centre is 62 from the clover's centre. The
    // rotations of -90, 30 and 150 degrees put one leaf above and two below.
    for (int i = 0; i < 3; ++i) {
        p.save();
        p.translate(c);
        p.rotate(-90 + i * 120);
        p.drawEllipse(QPointF(62, 0), 58, 58);
        p.restore();
    }
    p.setPen(QPen(green, 16, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(140, 140), QPointF(170, 265));
    p.setPen(green);
    fitted(p, QRectF(280, 40, 590, 150), QStringLiteral("TREVALINOS"), 118, true);
    fitted(p, QRectF(284, 180, 590, 70), QStringLiteral("Seguros de Pessoas"), 52, false);
    return img;
}

QImage drawInsurer() {
    // A compass star over a horizon line.
    QImage img = canvas(680, 280);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor navy(0x12, 0x2e, 0x5c);
    p.setPen(Qt::NoPen);
    p.setBrush(navy);
    QPainterPath star;
    const QPointF c(120, 130);
    // Even points reach 110 and odd points 28, at 45-degree steps starting at -90 (straight up).
    // This makes a star with long points up, right, down and left and short points between them.
    for (int i = 0; i < 8; ++i) {
        const double r = i % 2 == 0 ? 110 : 28;
        const double a = (i * 45 - 90) * 3.14159265358979 / 180.0;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0)
            star.moveTo(pt);
        else
            star.lineTo(pt);
    }
    star.closeSubpath();
    p.drawPath(star);
    p.setPen(navy);
    fitted(p, QRectF(240, 40, 430, 140), QStringLiteral("Nortavia"), 104, true);
    fitted(p, QRectF(244, 180, 430, 70), QStringLiteral("Vida e Previdência"), 46, false);
    return img;
}

QImage drawScissors() {
    QImage img = canvas(160, 160);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 10));
    p.setBrush(Qt::NoBrush);
    // Finger rings at the right, blades crossing towards the left.
    p.drawEllipse(QPointF(128, 52), 22, 22);
    p.drawEllipse(QPointF(128, 108), 22, 22);
    p.setPen(QPen(Qt::black, 12, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(108, 64), QPointF(10, 112));
    p.drawLine(QPointF(108, 96), QPointF(10, 48));
    return img;
}

}  // namespace

// C++ initialises a function-local static once, on first use, so drawScissors runs once per run
// however many slips ask for the mark.
const QImage& scissors() {
    static const QImage img = drawScissors();
    return img;
}

const QImage& makerLogo() {
    static const QImage img = drawMaker();
    return img;
}

const QImage& insurerLogo() {
    static const QImage img = drawInsurer();
    return img;
}

}  // namespace quorvel::documents
