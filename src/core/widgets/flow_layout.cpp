/*
 * Wraps items into lines. arrange is the one routine both measuring and placing go through, so
 * heightForWidth and setGeometry agree on where lines break. The layout owns its items and deletes
 * them in the destructor. Items whose isEmpty is true, such as hidden widgets, are skipped when
 * sizing and placing. sizeHint reports everything on one unwrapped line, while minimumSize is only
 * the largest single item, so the layout may shrink until each item has a line of its own.
 */
#include "core/widgets/flow_layout.h"

#include <QWidget>

#include <algorithm>

namespace nivora {

FlowLayout::FlowLayout(QWidget* parent, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent), m_horizontalSpacing(horizontalSpacing), m_verticalSpacing(verticalSpacing) {
    // Set explicitly so the layout adds no margins of its own.
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    // takeAt returns nullptr once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

void FlowLayout::addItem(QLayoutItem* item) {
    m_items.append(item);
}

int FlowLayout::count() const {
    return static_cast<int>(m_items.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const {
    // QList::value gives nullptr for an index out of range, which is what QLayout expects past the
    // last item.
    return m_items.value(index);
}

QLayoutItem* FlowLayout::takeAt(int index) {
    // Out-of-range indexes return null instead of touching the list.
    if (index < 0 || index >= m_items.size()) {
        return nullptr;
    }
    return m_items.takeAt(index);
}

int FlowLayout::heightForWidth(int width) const {
    // The zero height does not matter: with place false, arrange only measures the lines for this
    // width.
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : m_items) {
        // expandedTo takes the larger width and the larger height separately. For example, items
        // of 80×20 and 40×30 give 80×30.
        size = size.expandedTo(item->minimumSize());
    }
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowLayout::sizeHint() const {
    // One line of every item: the width it would like; the height follows the width given.
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty()) {
            continue;
        }
        // Spacing is added only between items. Three visible items 50 wide with spacing 6 give 50
        // + 56 + 56 = 162.
        width += (width > 0 ? m_horizontalSpacing : 0) + item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins margins = contentsMargins();
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect) {
    // The base class stores the rect before the items are placed in it.
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool place) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    // Lines first, so the items of a line can be placed on its height.
    struct Line {
        QList<QLayoutItem*> items;
        int height = 0;
    };
    // Starts with one empty line, so an empty layout still measures as one line of height 0.
    QList<Line> lines(1);
    int x = area.x();
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty()) {
            continue;
        }
        const QSize size = item->sizeHint();
        // Breaks only when the line already holds something, so an item wider than the area takes
        // a line alone instead of leaving an empty line. For example, with the area from 0 to 99,
        // x at 60 and an item 50 wide: 110 > 100, so a new line starts.
        if (x > area.x() && x + size.width() > area.right() + 1) {
            lines.append(Line());
            x = area.x();
        }
        lines.back().items.append(item);
        lines.back().height = std::max(lines.back().height, size.height());
        // x moves past the item and the spacing after it, so the next fit test counts the gap.
        x += size.width() + m_horizontalSpacing;
    }
    int y = area.y();
    for (const Line& line : lines) {
        if (place) {
            int left = area.x();
            if (m_lineAlignment.testFlag(Qt::AlignRight)) {
                // Starting at minus one spacing means n items add n - 1 gaps.
                int width = -m_horizontalSpacing;
                for (const QLayoutItem* item : line.items) {
                    width += item->sizeHint().width() + m_horizontalSpacing;
                }
                // A line wider than the area still starts at the left edge instead of running off
                // it.
                left = std::max(area.x(), area.right() + 1 - width);
            }
            for (QLayoutItem* item : line.items) {
                const QSize size = item->sizeHint();
                const int room = line.height - size.height();
                // When centred, integer division splits the spare height. For example, a 30-high
                // line and a 21-high item give a top offset of 4.
                const int top = y + (m_lineAlignment.testFlag(Qt::AlignBottom) ? room : room / 2);
                item->setGeometry(QRect(QPoint(left, top), size));
                left += size.width() + m_horizontalSpacing;
            }
        }
        y += line.height + m_verticalSpacing;
    }
    const QMargins margins = contentsMargins();
    // y ends one spacing past the last line, so that spacing is taken back, and the height is
    // measured from the rect's top. The top margin is already in area.y, so only the bottom margin
    // is added. For example, with no margins, lines of 20 and 30 and spacing 6: y runs 0, 26, 62,
    // giving 56. An empty layout gives 0.
    return y - m_verticalSpacing - rect.y() + margins.bottom();
}

}  // namespace nivora
