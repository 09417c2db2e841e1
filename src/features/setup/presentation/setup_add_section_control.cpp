/*
 * A small line edit for adding a section to a class row, with a plus action inside its trailing
 * edge. Enter and the action both run submit, which emits added with the trimmed text. The control
 * holds no class of its own, so whatever owns it listens to added.
 */
#include "features/setup/presentation/setup_add_section_control.h"

#include "core/theme/app_theme.h"
#include "core/widgets/painted_icon.h"
#include "features/setup/presentation/setup_submit_box.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPainter>

namespace nivora {

QIcon SetupAddSectionControl::plusIcon() {
    // The lambda reads the current theme each time it paints, so the plus follows the theme in
    // use; a disabled icon uses the disabled text colour.
    return PaintedIcon::make([](QPainter& painter, const QRectF& rect, QIcon::Mode mode) {
        const ThemeColors& colors = AppTheme::current().colors();
        painter.setPen(QPen(mode == QIcon::Disabled ? colors.textDisabled : colors.textSecondary,
                            1.5, Qt::SolidLine, Qt::RoundCap));
        // The plus spans the middle half of the icon: a quarter of the width and of the height is
        // trimmed from each side.
        const QRectF box = rect.adjusted(rect.width() * 0.25, rect.height() * 0.25,
                                         -rect.width() * 0.25, -rect.height() * 0.25);
        painter.drawLine(QPointF(box.center().x(), box.top()),
                         QPointF(box.center().x(), box.bottom()));
        painter.drawLine(QPointF(box.left(), box.center().y()),
                         QPointF(box.right(), box.center().y()));
    });
}

SetupAddSectionControl::SetupAddSectionControl(QWidget* parent)
    : QWidget(parent), m_box(new SetupSubmitBox) {
    m_box->setPlaceholderText(QStringLiteral("Add section"));
    m_box->setAccessibleName(QStringLiteral("Add section"));
    m_box->setFixedWidth(120);
    // The action sits inside the box at its trailing end, so the button takes no room of its own
    // in the row.
    m_add = m_box->addAction(plusIcon(), QLineEdit::TrailingPosition);
    m_add->setToolTip(QStringLiteral("Add this section"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_box);
    // The control is fixed in both directions, so it keeps the box's 120-pixel width instead of
    // stretching across the class row.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_box, &SetupSubmitBox::submitted, this, &SetupAddSectionControl::submit);
    connect(m_add, &QAction::triggered, this, &SetupAddSectionControl::submit);
}

void SetupAddSectionControl::submit() {
    const QString section = m_box->text().trimmed();
    if (section.isEmpty()) {
        return;
    }
    // The box is cleared before the signal goes out, so a receiver that reads the box finds it
    // empty.
    m_box->clear();
    Q_EMIT added(section);
}

}  // namespace nivora
