#include "core/widgets/line_list.h"

#include <QVBoxLayout>

namespace nivora {

LineList::LineList(int spacing, QWidget* parent)
    : QWidget(parent), m_spacing(spacing), m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
}

void LineList::setLines(const QList<QWidget*>& lines) {
    if (m_lines) {
        m_lines->hide();
        m_layout->removeWidget(m_lines);
        // Out of the list at once, so nothing finds the old lines among the new ones.
        m_lines->setParent(nullptr);
        m_lines->deleteLater();
    }
    m_lines = new QWidget;
    auto* column = new QVBoxLayout(m_lines);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(m_spacing);
    for (QWidget* line : lines) {
        column->addWidget(line);
    }
    m_layout->addWidget(m_lines);
    // Shown now rather than at the next pass of the event loop, so a dialog that grows to fit
    // measures the new lines.
    m_lines->show();
}

}  // namespace nivora
