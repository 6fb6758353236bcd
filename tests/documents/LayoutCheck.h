#pragma once

#include <QFontMetricsF>
#include <QRectF>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "documents/Fonts.h"
#include "documents/RecordingDevice.h"

namespace quorvel::test {

// The geometric check of a recorded document, as its reader sees the page:
// no text's ink overlaps another text's, a logo or a bar; no text or bar
// touches a rule that shows; every text lies inside the printable area and
// inside one of the document's AREAS (its frames and the free band above
// them; none given: the printable area alone). A rule under a later white
// box or image does not show.
//
// Each fault is one line, the same on every page it occurs:
//   overlap "A" | "B"        two texts, A drawn first
//   rule "A" | x1,y1-x2,y2   a text on a rule
//   logo "A"                 a text on a logo
//   bars "A" / bars | rule   a text on the bars, the bars on a rule
//   frame "A"                outside every area
//   margin "A"               outside the printable area
//   hidden "A"               under a white box or image drawn later
// The tests list the overlaps the layout draws on purpose and accept those.
struct LayoutAreas {
    QList<QRect> areas;
};

namespace layout_detail {

using Item = documents::RecordingDevice::Item;

// The text's ink: across, every glyph; up and down, the letters without
// their accents and cedillas, which sit in the space between lines as on
// any printed page.
inline QRectF inkBox(const Item& t) {
    const QFontMetricsF m(t.qfont);
    const QRectF across = m.tightBoundingRect(t.text);
    QString plain;
    for (QChar c : t.text.normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing)
            plain += c;
    }
    const QRectF upDown = m.tightBoundingRect(plain);
    if (across.isEmpty() || upDown.isEmpty())
        return {};
    return QRectF(QPointF(across.left(), upDown.top()), QPointF(across.right(), upDown.bottom()))
        .translated(t.x, t.y + documents::ascent(t.qfont));
}

// The rule's covered band, with the parts that a later opaque area hides
// cut away (only across the rule's length).
inline std::vector<QRectF> visibleRule(const Item& line, const QList<QRectF>& covers) {
    const bool horizontal = line.y == line.to.y();
    const double h = documents::ruleHalfWidth(line.style);
    std::vector<std::pair<double, double>> parts;
    if (horizontal)
        parts.push_back({std::min(line.x, line.to.x()), std::max(line.x, line.to.x())});
    else
        parts.push_back({std::min(line.y, line.to.y()), std::max(line.y, line.to.y())});
    for (const QRectF& c : covers) {
        const bool across = horizontal ? (c.top() <= line.y && line.y <= c.bottom())
                                       : (c.left() <= line.x && line.x <= c.right());
        if (!across)
            continue;
        const double a = horizontal ? c.left() : c.top();
        const double b = horizontal ? c.right() : c.bottom();
        std::vector<std::pair<double, double>> left;
        for (auto [s, e] : parts) {
            if (b <= s || a >= e) {
                left.push_back({s, e});
                continue;
            }
            if (s < a)
                left.push_back({s, a});
            if (b < e)
                left.push_back({b, e});
        }
        parts = std::move(left);
    }
    std::vector<QRectF> out;
    for (auto [s, e] : parts) {
        if (horizontal)
            out.push_back(QRectF(QPointF(s, line.y - h), QPointF(e, line.y + h)));
        else
            out.push_back(QRectF(QPointF(line.x - h, s), QPointF(line.x + h, e)));
    }
    return out;
}

inline bool overlaps(const QRectF& a, const QRectF& b) {
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() &&
           b.top() < a.bottom();
}

inline QString quoted(const QString& s) {
    return QLatin1Char('"') + s + QLatin1Char('"');
}

inline QString ruleName(const Item& l) {
    return QStringLiteral("%1,%2-%3,%4").arg(l.x).arg(l.y).arg(l.to.x()).arg(l.to.y());
}

}  // namespace layout_detail

// The faults of DEVICE's pages, each once, sorted.
inline QStringList layoutFaults(const documents::RecordingDevice& device,
                                const LayoutAreas& frames = {}) {
    using namespace layout_detail;
    QSet<QString> faults;
    const QSize size = device.printableSize();
    const QRectF printable(0, 0, size.width(), size.height());
    for (int page = 1; page <= device.pages; ++page) {
        struct Text {
            QRectF box;
            QString text;
            int order;
        };
        std::vector<Text> texts;
        std::vector<std::pair<QRectF, int>> bars, logos;
        std::vector<std::pair<const Item*, int>> lines;
        QList<std::pair<QRectF, int>> covers;
        int order = 0;
        for (const Item& i : device.items) {
            if (i.page != page)
                continue;
            ++order;
            switch (i.kind) {
                case Item::Text: {
                    const QRectF box = inkBox(i);
                    if (!box.isEmpty())
                        texts.push_back({box, i.text, order});
                    break;
                }
                case Item::Line:
                    lines.push_back({&i, order});
                    break;
                case Item::Fill:
                    if (i.color == QColor(Qt::black))
                        bars.push_back({QRectF(i.area), order});
                    else if (i.color == QColor(Qt::white))
                        covers.append({QRectF(i.area), order});
                    break;
                case Item::Image:
                    logos.push_back({QRectF(i.area), order});
                    covers.append({QRectF(i.area), order});
                    break;
            }
        }

        // Texts against texts: sorted by top, each compared with those that
        // start above its bottom.
        std::vector<const Text*> byTop;
        for (const Text& t : texts)
            byTop.push_back(&t);
        std::sort(byTop.begin(), byTop.end(),
                  [](const Text* a, const Text* b) { return a->box.top() < b->box.top(); });
        for (size_t a = 0; a < byTop.size(); ++a) {
            for (size_t b = a + 1; b < byTop.size() && byTop[b]->box.top() < byTop[a]->box.bottom();
                 ++b) {
                if (!overlaps(byTop[a]->box, byTop[b]->box))
                    continue;
                const Text* first = byTop[a]->order < byTop[b]->order ? byTop[a] : byTop[b];
                const Text* second = first == byTop[a] ? byTop[b] : byTop[a];
                faults.insert(QStringLiteral("overlap %1 | %2")
                                  .arg(quoted(first->text), quoted(second->text)));
            }
        }

        for (const auto& [line, lineOrder] : lines) {
            QList<QRectF> later;
            for (const auto& [c, o] : covers) {
                if (o > lineOrder)
                    later.append(c);
            }
            for (const QRectF& band : visibleRule(*line, later)) {
                for (const Text& t : texts) {
                    if (overlaps(band, t.box))
                        faults.insert(
                            QStringLiteral("rule %1 | %2").arg(quoted(t.text), ruleName(*line)));
                }
                for (const auto& [bar, o] : bars) {
                    if (overlaps(band, bar.adjusted(0, -1, 0, 1)))
                        faults.insert(QStringLiteral("bars | %1").arg(ruleName(*line)));
                }
            }
        }

        for (const Text& t : texts) {
            for (const auto& [logo, o] : logos) {
                if (overlaps(logo, t.box))
                    faults.insert(QStringLiteral("logo %1").arg(quoted(t.text)));
            }
            for (const auto& [bar, o] : bars) {
                if (overlaps(bar, t.box))
                    faults.insert(QStringLiteral("bars %1").arg(quoted(t.text)));
            }
            for (const auto& [c, o] : covers) {
                if (o > t.order && overlaps(c, t.box))
                    faults.insert(QStringLiteral("hidden %1").arg(quoted(t.text)));
            }
            if (!printable.contains(t.box))
                faults.insert(QStringLiteral("margin %1").arg(quoted(t.text)));
            if (!frames.areas.isEmpty() &&
                std::none_of(frames.areas.begin(), frames.areas.end(),
                             [&](const QRect& a) { return QRectF(a).contains(t.box); }))
                faults.insert(QStringLiteral("frame %1").arg(quoted(t.text)));
        }
    }
    QStringList out(faults.begin(), faults.end());
    out.sort();
    return out;
}

// The faults of DEVICE that ALLOWED does not list.
inline QStringList unexpectedFaults(const documents::RecordingDevice& device,
                                    const LayoutAreas& frames, const QStringList& allowed) {
    QStringList out;
    for (const QString& f : layoutFaults(device, frames)) {
        if (!allowed.contains(f))
            out << f;
    }
    return out;
}

}  // namespace quorvel::test
