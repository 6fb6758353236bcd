/*
 * Draws a document on a PrintDevice, keeping the font and page state between calls. The font
 * setters only mark the resolved QFont stale, and qfont rebuilds it on the next measure or draw.
 * Every drawing call goes through ready, which opens the device on first use and carries out a
 * deferred page break. newPage only raises that flag. end and abort close the device once, guarded
 * by m_ended, and the destructor aborts a document that was begun but never closed.
 */
#include "documents/Page.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "common/Error.h"

namespace quorvel::documents {

Page::Page(PrintDevice& device, Orientation orientation)
    : m_device(device), m_orientation(orientation) {}

Page::~Page() {
    // A Page that is unwound by an exception after drawing drops the device's partial output
    // instead of leaving it open.
    if (m_begun && !m_ended)
        m_device.abort();
}

void Page::setFontName(const QString& face) {
    m_font.face = face;
    m_fontDirty = true;
}
void Page::setFontSize(double points) {
    m_font.points = points;
    m_fontDirty = true;
}
void Page::setBold(bool bold) {
    m_font.bold = bold;
    m_fontDirty = true;
}

const QFont& Page::qfont() {
    // Resolving happens only after a setter changed the font, so a run of texts in one font
    // resolves it once.
    if (m_fontDirty) {
        m_resolved = resolveFont(m_font);
        m_fontDirty = false;
    }
    return m_resolved;
}

void Page::ready() {
    if (m_ended)
        throw Error::user(QStringLiteral("Impressão"), QStringLiteral("Documento já encerrado"));
    if (!m_begun) {
        // begin already supplies the first page, so a break raised before that point must not add
        // a second one.
        if (!m_device.begin(m_orientation))
            throw Error::user(QStringLiteral("Impressão"),
                              QStringLiteral("Não foi possível iniciar o documento"));
        m_begun = true;
        m_breakPending = false;
    } else if (m_breakPending) {
        // The break is issued only when something is drawn, so a newPage at the end adds no blank
        // page and repeated newPage calls give a single break.
        m_device.newPage();
        m_breakPending = false;
    }
}

void Page::Imprime_Em(int y, int x, const QString& text) {
    const QFont& f = qfont();
    ready();
    m_device.text(x, y, m_font, f, text);
}

void Page::rightAligned(int x, int y, const QString& text) {
    // Example: with X 10000 and a text 1200 twips wide, the text is printed from 8800.
    Imprime_Em(y, x - textWidth(text), text);
}

void Page::rightAlignedFrom(int x, int y, const QString& text, int minLeft) {
    // Example: with X 5000, a width of 3000 and MINLEFT 2500, the text starts at 2500 and ends at
    // 5500, past X.
    Imprime_Em(y, std::max(x - textWidth(text), minLeft), text);
}

void Page::textOnWhite(int y, int x, const QString& text) {
    const QFont& f = qfont();
    const QFontMetricsF m(f);
    // The band is ascent plus descent, rounded up, and is filled before the text so that the text
    // lies on top of it.
    fill(x, y, x + textWidth(text), y + int(std::ceil(m.ascent() + m.descent())), Qt::white);
    Imprime_Em(y, x, text);
}

void Page::shrinkToFit(const QString& text, int width, double minPoints) {
    // Each step marks the font stale, so the next textWidth measures at the new size. From 8
    // points with a minimum of 6 it tries 7.5, 7, 6.5 and 6, then stops even if the text is still
    // too wide.
    while (m_font.points > minPoints && textWidth(text) > width)
        setFontSize(m_font.points - 0.5);
}

int Page::textWidth(const QString& text) {
    return documents::textWidth(qfont(), text);
}

void Page::line(int x1, int y1, int x2, int y2, LineStyle style) {
    ready();
    m_device.line(QPoint(x1, y1), QPoint(x2, y2), style);
}

void Page::rectangle(int left, int top, int right, int bottom, LineStyle style) {
    line(left, top, right, top, style);
    line(right, top, right, bottom, style);
    line(right, bottom, left, bottom, style);
    line(left, bottom, left, top, style);
}

void Page::fill(int left, int top, int right, int bottom, const QColor& color) {
    ready();
    // QRect built from two points includes its bottom-right corner, so 1 is taken off to make
    // RIGHT and BOTTOM exclusive: a fill from 0 to 100 covers 100 twips.
    m_device.fill(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), color);
}

void Page::image(int x, int y, int width, int height, const QImage& image) {
    ready();
    m_device.image(QRect(x, y, width, height), image);
}

void Page::newPage() {
    // Before the document opens there is nothing to break from, because begin brings the first
    // page.
    if (m_begun)
        m_breakPending = true;
}

int Page::printableWidth() const {
    return m_device.printableSize().width();
}
int Page::printableHeight() const {
    return m_device.printableSize().height();
}

bool Page::end() {
    if (m_ended)
        return false;
    // A document on which nothing was drawn is opened here so that the device still writes its
    // single page; if it cannot be opened, it counts as ended and reports failure.
    if (!m_begun) {
        if (!m_device.begin(m_orientation)) {
            m_ended = true;
            return false;
        }
        m_begun = true;
    }
    // Ended is set before the device ends, so a later abort or the destructor does not reach the
    // device again.
    m_ended = true;
    return m_device.end();
}

void Page::abort() {
    // After end, abort does nothing; before begin it only marks the document ended.
    if (m_ended)
        return;
    m_ended = true;
    if (m_begun)
        m_device.abort();
}

}  // namespace quorvel::documents
