/*
 * Puts a tinted search glyph at the leading edge of a line edit, reading the colour from the
 * current theme each time it is tinted.
 */
#include "core/widgets/search_box.h"

#include "core/theme/app_theme.h"
#include "core/widgets/glyph_painter.h"

#include <QAction>
#include <QEvent>

namespace nivora {

SearchBox::SearchBox(const QString& placeholder, QWidget* parent)
    : QLineEdit(parent), m_icon(addAction(QIcon(), QLineEdit::LeadingPosition)) {
    setPlaceholderText(placeholder);
    tintIcon();
}

void SearchBox::tintIcon() {
    m_icon->setIcon(GlyphPainter::tinted(GlyphPainter::icon(GlyphPainter::Glyph::search), 16,
                                         AppTheme::current().colors().textSecondary,
                                         devicePixelRatioF()));
}

void SearchBox::changeEvent(QEvent* event) {
    // A theme switch reaches the widget as a palette change; the icon is tinted again and the base
    // handler still runs.
    if (event->type() == QEvent::PaletteChange) {
        tintIcon();
    }
    QLineEdit::changeEvent(event);
}

}  // namespace nivora
