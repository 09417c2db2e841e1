#include "core/widgets/flow_layout.h"

#include <QWidget>

#include <algorithm>

namespace nivora {

FlowLayout::FlowLayout(int horizontalSpacing, int verticalSpacing, QWidget* parent)
    : QLayout(parent), m_horizontalSpacing(horizontalSpacing), m_verticalSpacing(verticalSpacing) {
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

void FlowLayout::addItem(QLayoutItem* item) {
    m_items.append(item);
}

QLayoutItem* FlowLayout::itemAt(int index) const {
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int FlowLayout::heightForWidth(int width) const {
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : m_items) {
        if (!item->isEmpty()) {
            size = size.expandedTo(item->minimumSize());
        }
    }
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowLayout::sizeHint() const {
    // One row of everything, the width the layout would like.
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty()) {
            continue;
        }
        width += (width > 0 ? m_horizontalSpacing : 0) + item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins margins = contentsMargins();
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    QList<QList<QLayoutItem*>> rows(1);
    int x = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty()) {
            continue;
        }
        const int width = item->sizeHint().width();
        if (x > 0 && x + m_horizontalSpacing + width > area.width()) {
            rows.append(QList<QLayoutItem*>());
            x = 0;
        }
        x += (x > 0 ? m_horizontalSpacing : 0) + width;
        rows.last().append(item);
    }
    int y = area.y();
    bool first = true;
    for (const QList<QLayoutItem*>& row : rows) {
        if (row.isEmpty()) {
            continue;
        }
        int height = 0;
        for (const QLayoutItem* item : row) {
            height = std::max(height, item->sizeHint().height());
        }
        if (!first) {
            y += m_verticalSpacing;
        }
        first = false;
        if (apply) {
            int left = area.x();
            for (QLayoutItem* item : row) {
                const QSize size = item->sizeHint();
                const int width = std::min(size.width(), area.width());
                item->setGeometry(QRect(left, y + height - size.height(), width, size.height()));
                left += width + m_horizontalSpacing;
            }
        }
        y += height;
    }
    const QMargins margins = contentsMargins();
    return y - area.y() + margins.top() + margins.bottom();
}

}  // namespace nivora
