#pragma once

#include <QColor>
#include <QIcon>

namespace nivora {

// Small outline icons drawn by the program itself, so they follow the theme's text colour
// and look the same on every machine.
class LineIcon {
public:
    enum class Glyph { dashboard, students, families, challans, expenses, alerts, reports,
                       settings, sun, moon };

    static QIcon make(Glyph glyph, const QColor& color, int size = 16);
};

}  // namespace nivora
