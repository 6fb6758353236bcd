/*
 * Records each drawing call as an Item stamped with the current page number. begin counts its
 * calls and resets the page to 1 without clearing the items; newPage only advances the number. end
 * and abort only set flags, and failEnd makes end report failure. The helpers search the recorded
 * texts.
 */
#include "documents/RecordingDevice.h"

namespace quorvel::documents {

bool RecordingDevice::begin(Orientation o) {
    orientation = o;
    ++begins;
    // Items from an earlier begin stay in the list.
    pages = 1;
    return true;
}

void RecordingDevice::newPage() {
    ++pages;
}

void RecordingDevice::text(int x, int y, const PrintFont& face, const QFont& font,
                           const QString& t) {
    // The page is the one current when drawing happens, so items follow the newPage calls made
    // before them.
    Item i{Item::Text, pages, x, y, t, face, {}, LineStyle::Solid, {}, font, {}};
    items.append(i);
}

void RecordingDevice::line(QPoint from, QPoint to, LineStyle style) {
    items.append(Item{Item::Line, pages, from.x(), from.y(), {}, {}, to, style, {}, {}, {}});
}

void RecordingDevice::fill(const QRect& area, const QColor& color) {
    items.append(
        Item{Item::Fill, pages, area.x(), area.y(), {}, {}, {}, LineStyle::Solid, area, {}, color});
}

void RecordingDevice::image(const QRect& area, const QImage&) {
    items.append(
        Item{Item::Image, pages, area.x(), area.y(), {}, {}, {}, LineStyle::Solid, area, {}, {}});
}

QSize RecordingDevice::printableSize() const {
    // A4 (595 x 842 points) less 360-twip margins, as the PDF writer's page.
    return orientation == Orientation::Portrait ? QSize(11180, 16120) : QSize(16120, 11180);
}

bool RecordingDevice::end() {
    ended = true;
    return !failEnd;
}

void RecordingDevice::abort() {
    aborted = true;
}

QList<RecordingDevice::Item> RecordingDevice::texts(int page) const {
    QList<Item> out;
    for (const Item& i : items) {
        // Page 0 matches every page.
        if (i.kind == Item::Text && (page == 0 || i.page == page))
            out.append(i);
    }
    return out;
}

const RecordingDevice::Item* RecordingDevice::find(const QString& text, int page) const {
    for (const Item& i : items) {
        if (i.kind == Item::Text && i.text == text && (page == 0 || i.page == page))
            return &i;
    }
    return nullptr;
}

int RecordingDevice::count(const QString& text) const {
    int n = 0;
    for (const Item& i : items)
        n += i.kind == Item::Text && i.text == text ? 1 : 0;
    return n;
}

}  // namespace quorvel::documents
