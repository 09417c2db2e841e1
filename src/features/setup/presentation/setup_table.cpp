/*
 * Static builders for the amount tables: a fixed-size grid whose column gap makes an amount cell
 * plus the gap fill one column, a one-pixel-high spacer, and a fixed-width heading.
 */
#include "features/setup/presentation/setup_table.h"

#include "core/widgets/themed_label.h"
#include "features/setup/presentation/setup_amount_cell.h"

#include <QGridLayout>

namespace nivora {

QGridLayout* SetupTable::grid(QWidget* table) {
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    // The gap is the column width minus the cell width, so each cell plus its gap spans exactly
    // 130 pixels.
    grid->setHorizontalSpacing(columnWidth - SetupAmountCell::cellWidth);
    grid->setVerticalSpacing(6);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    return grid;
}

QWidget* SetupTable::spacer(int width) {
    auto* cell = new QWidget;
    cell->setFixedSize(width, 1);
    return cell;
}

ThemedLabel* SetupTable::heading(const QString& text, ThemeColor color) {
    auto* label = new ThemedLabel(text, TextStyle::caption, color);
    label->setWeight(QFont::DemiBold);
    label->setFixedWidth(SetupAmountCell::cellWidth);
    // The tooltip carries the whole heading, which the fixed width may cut short.
    label->setToolTip(text);
    return label;
}

}  // namespace nivora
