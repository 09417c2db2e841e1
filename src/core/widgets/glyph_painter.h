#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QRectF>

class QPainter;

namespace nivora {

// Draws the marks the shared widgets need (arrows, chevrons, the close cross, the severity
// marks of an info bar) and a few common icons as vector strokes, and recolours monochrome icons,
// so that every glyph follows the theme's colours at any screen scale.
class GlyphPainter {
public:
    enum class Glyph {
        arrowUp,
        arrowDown,
        chevronDown,
        chevronUp,
        chevronRight,
        close,
        info,
        success,
        warning,
        error,
        printer,
        search,
        document,
        people,
        attachment,
        wallet,
        folder,
        folderOpen,
        plus,
        pencil,
        trash,
        calendar,
        giveBack,
    };

    GlyphPainter() = delete;

    static void paint(QPainter& painter, Glyph glyph, const QRectF& box, const QColor& color);

    // The glyph as an icon, in black: widgets that show icons recolour them with tinted().
    static QIcon icon(Glyph glyph);
    // The glyph as an icon for a button: painted in the theme's text colour (its disabled
    // colour when the button is disabled) each time it is shown.
    static QIcon themedIcon(Glyph glyph);

    // The icon's shape filled with one colour: monochrome icons take the theme's colours.
    static QPixmap tinted(const QIcon& icon, int size, const QColor& color, qreal scale);
};

}  // namespace nivora
