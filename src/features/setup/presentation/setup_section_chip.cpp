/*
 * Draws one class section as a small rounded chip with its name and a remove button. The chip only
 * re-emits the button's click as removeClicked(); removing the section is left to whoever listens.
 */
#include "features/setup/presentation/setup_section_chip.h"

#include "core/theme/app_theme.h"
#include "core/widgets/close_button.h"
#include "core/widgets/themed_label.h"

#include <QHBoxLayout>
#include <QPainter>

namespace nivora {

SetupSectionChip::SetupSectionChip(const QString& section, QWidget* parent)
    : QWidget(parent),
      m_section(section),
      m_remove(new CloseButton(QStringLiteral("Remove section ") + section)) {
    m_remove->setFixedSize(20, 20);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 2, 2, 2);
    row->setSpacing(4);
    row->addWidget(new ThemedLabel(section, TextStyle::body));
    row->addWidget(m_remove);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Signal-to-signal connection: each click of the button emits removeClicked() with no
    // arguments.
    connect(m_remove, &CloseButton::clicked, this, &SetupSectionChip::removeClicked);
}

void SetupSectionChip::paintEvent(QPaintEvent*) {
    const ThemeColors& colors = AppTheme::current().colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colors.stroke);
    painter.setBrush(colors.control);
    // The half-pixel inset keeps the antialiased border inside the widget's rect instead of
    // clipping it at the edges.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

}  // namespace nivora
