#pragma once

#include "core/widgets/theme_color.h"

#include <QString>

class QGridLayout;
class QWidget;

namespace nivora {

class ThemedLabel;

// The pieces of the wizard's amount tables (the fee grid, a term's charges): 130-pixel
// columns, amount boxes 8 pixels apart, rows 6 pixels apart, headings in the caption style.
class SetupTable {
public:
    SetupTable() = delete;

    static constexpr int columnWidth = 130;

    static QGridLayout* grid(QWidget* table);
    // The empty cell over the row names.
    static QWidget* spacer(int width = columnWidth);
    // A column's heading, semi-bold, cut with an ellipsis when too long.
    static ThemedLabel* heading(const QString& text, ThemeColor color = ThemeColor::textSecondary);
};

}  // namespace nivora
