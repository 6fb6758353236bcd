#pragma once

#include <QString>

#include "documents/PrintDevice.h"

namespace quorvel::documents {

// One printed document over a device: the current font, the pages, the
// placing of texts and rules in twips. The document opens on the first
// thing drawn and a new page starts only when something is drawn on it, so
// there is never a blank page at either end.
class Page {
public:
    explicit Page(PrintDevice& device, Orientation orientation = Orientation::Portrait);
    ~Page();
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    void setOrientation(Orientation o) { m_orientation = o; }
    Orientation orientation() const { return m_orientation; }

    // The font, set part by part as the documents do.
    void setFontName(const QString& face);
    void setFontSize(double points);
    void setBold(bool bold);
    const PrintFont& font() const { return m_font; }

    // Imprime_Em: TEXT with its top-left corner at (X, Y).
    void Imprime_Em(int y, int x, const QString& text);
    // TEXT ending at X (printed at X minus its width).
    void rightAligned(int x, int y, const QString& text);
    // TEXT ending at X, but moved right so that it starts at MINLEFT at the
    // earliest: a wide value never runs into its label or its column's rule.
    void rightAlignedFrom(int x, int y, const QString& text, int minLeft);
    // TEXT on a white band of its own height, so that the column rules it
    // runs across do not strike it.
    void textOnWhite(int y, int x, const QString& text);
    int textWidth(const QString& text);
    // Lowers the font size in half points, down to MINPOINTS, until TEXT is
    // at most WIDTH wide.
    void shrinkToFit(const QString& text, int width, double minPoints);

    void line(int x1, int y1, int x2, int y2, LineStyle style = LineStyle::Solid);
    void rectangle(int left, int top, int right, int bottom, LineStyle style = LineStyle::Solid);
    void fill(int left, int top, int right, int bottom, const QColor& color);
    void image(int x, int y, int width, int height, const QImage& image);

    // Starts a new page for what is drawn next; nothing happens when
    // nothing was drawn since the last one.
    void newPage();
    int printableWidth() const;
    int printableHeight() const;

    // Ends the document; true when it is complete. A document on which
    // nothing was drawn still has its one page.
    bool end();
    // Ends it after a failure.
    void abort();
    bool ended() const { return m_ended; }

private:
    void ready();  // opens the document or the pending page before drawing
    const QFont& qfont();

    PrintDevice& m_device;
    Orientation m_orientation;
    PrintFont m_font;
    QFont m_resolved;
    bool m_fontDirty = true;
    bool m_begun = false;
    bool m_breakPending = false;
    bool m_ended = false;
};

}  // namespace quorvel::documents
