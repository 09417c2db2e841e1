/*
 * Opens a challan's print preview, either from a toolbar button or from a data-grid cell. The
 * button keeps the scope, id and number, and opens the preview over itself on each click. inCell
 * builds an equivalent cell action that opens over the given opener.
 */
#include "features/fees/presentation/print_challan_button.h"

#include "core/theme/app_theme.h"
#include "core/widgets/glyph_painter.h"
#include "core/widgets/painted_icon.h"
#include "features/fees/presentation/fee_preview_screen.h"

namespace nivora {

PrintChallanButton::PrintChallanButton(AppScope& scope, qint64 challanId, const QString& challanNo,
                                       QWidget* parent)
    : QToolButton(parent), m_scope(scope), m_challanId(challanId), m_challanNo(challanNo) {
    // Painted when shown, so it takes the text colour of the theme in use.
    setIcon(PaintedIcon::make([](QPainter& painter, const QRectF& box, QIcon::Mode) {
        GlyphPainter::paint(painter, GlyphPainter::Glyph::printer, box,
                            AppTheme::current().colors().text);
    }));
    setIconSize(QSize(16, 16));
    setAutoRaise(true);
    setAccessibleName(QStringLiteral("Print challan"));
    // Each click opens a new preview with the button itself as the opener.
    connect(this, &QToolButton::clicked, this,
            [this] { openChallanPreview(this, m_scope, m_challanId, m_challanNo); });
}

CellRun PrintChallanButton::inCell(QWidget* opener, AppScope& scope, const QIcon& icon,
                                   qint64 challanId, const QString& challanNo) {
    // scope is captured by reference and opener as a plain pointer, so both must outlive the cell;
    // the id and number are copied. withToolTip({}) leaves the cell without a tooltip.
    return CellRun::iconButton(icon, QStringLiteral("Print challan"),
                               [opener, &scope, challanId, challanNo] {
                                   openChallanPreview(opener, scope, challanId, challanNo);
                               })
        .withToolTip({});
}

}  // namespace nivora
