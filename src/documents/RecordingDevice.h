#pragma once

#include <QList>

#include "documents/PrintDevice.h"

namespace quorvel::documents {

// Keeps every drawing as a record, page by page, for the tests. Widths are
// measured as on the other devices, so positions are the same.
class RecordingDevice : public PrintDevice {
public:
    struct Item {
        enum Kind { Text, Line, Fill, Image } kind;
        int page;  // from 1
        int x, y;
        QString text;
        PrintFont font;
        QPoint to;  // lines
        LineStyle style = LineStyle::Solid;
        QRect area;    // fills and images
        QFont qfont;   // texts: the font as resolved, to measure their boxes
        QColor color;  // fills
    };

    bool begin(Orientation orientation) override;
    void newPage() override;
    void text(int x, int y, const PrintFont& face, const QFont& font, const QString& text) override;
    void line(QPoint from, QPoint to, LineStyle style) override;
    void fill(const QRect& area, const QColor& color) override;
    void image(const QRect& area, const QImage& image) override;
    QSize printableSize() const override;
    bool end() override;
    void abort() override;

    // Make the end fail, as a device that could not finish its file.
    bool failEnd = false;

    QList<Item> items;
    int pages = 0;
    int begins = 0;
    bool ended = false;
    bool aborted = false;
    Orientation orientation = Orientation::Portrait;

    // The texts of PAGE (0: every page), in drawing order.
    QList<Item> texts(int page = 0) const;
    // The first text equal to TEXT, or nullptr.
    const Item* find(const QString& text, int page = 0) const;
    // How many texts equal TEXT.
    int count(const QString& text) const;
};

}  // namespace quorvel::documents
