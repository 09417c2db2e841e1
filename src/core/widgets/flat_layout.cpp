/*
 * Each helper creates the layout on its owner widget, which installs it there, then zeroes its
 * margins and applies the given spacing.
 */
#include "core/widgets/flat_layout.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace nivora {

QHBoxLayout* FlatLayout::row(QWidget* owner, int spacing) {
    auto* row = new QHBoxLayout(owner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    return row;
}

QVBoxLayout* FlatLayout::column(QWidget* owner, int spacing) {
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

}  // namespace nivora
