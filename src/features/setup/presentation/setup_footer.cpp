/*
 * Builds the wizard footer: a warning bar above a row holding the step counter, Back and the main
 * button. Button clicks are passed on as backClicked and mainClicked. follow sets every part from
 * the state: the warning shows when state.error holds a value, and the counter is one-based. Back
 * is hidden on the first step. While busy, both buttons are disabled and the main button shows a
 * progress ring in place of text.
 */
#include "features/setup/presentation/setup_footer.h"

#include "core/theme/app_theme.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/painted_icon.h"
#include "core/widgets/themed_label.h"
#include "features/setup/domain/setup_state.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace nivora {

namespace {

// The ring shown on the main button while a step is written.
QIcon progressRing() {
    // The colors are read when the icon is painted, so the ring follows the current theme.
    return PaintedIcon::make([](QPainter& painter, const QRectF& box, QIcon::Mode) {
        const ThemeColors& colors = AppTheme::current().colors();
        // Insetting by 1.5 keeps the 2-pixel pen inside the icon's box.
        const QRectF ring = box.adjusted(1.5, 1.5, -1.5, -1.5);
        painter.setPen(QPen(colors.divider, 2));
        painter.drawEllipse(ring);
        painter.setPen(QPen(colors.accent, 2, Qt::SolidLine, Qt::RoundCap));
        // Qt angles are in sixteenths of a degree: the arc starts at the top (90°) and the
        // negative span sweeps 100° clockwise.
        painter.drawArc(ring, 90 * 16, -100 * 16);
    });
}

}  // namespace

SetupFooter::SetupFooter(QWidget* parent)
    : QWidget(parent),
      m_error(new InfoBar(InfoBarSeverity::warning, QStringLiteral("Not quite ready"))),
      m_counter(new ThemedLabel(QString(), TextStyle::caption, ThemeColor::textSecondary)),
      m_back(new QPushButton(QStringLiteral("Back"))),
      m_main(new QPushButton(QStringLiteral("Next"))) {
    m_error->setClosable(false);
    m_error->hide();
    m_main->setProperty("accent", true);
    m_main->setMinimumWidth(96);
    m_main->setIconSize(QSize(14, 14));

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(m_counter);
    row->addStretch(1);
    row->addWidget(m_back);
    row->addWidget(m_main);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 14, 32, 16);
    column->setSpacing(12);
    column->addWidget(m_error);
    column->addLayout(row);

    connect(m_back, &QPushButton::clicked, this, &SetupFooter::backClicked);
    connect(m_main, &QPushButton::clicked, this, &SetupFooter::mainClicked);
}

void SetupFooter::follow(const SetupState& state) {
    if (state.error) {
        m_error->setText(*state.error);
        m_error->show();
    } else {
        m_error->hide();
    }
    // Step 0 reads "Step 1 of " followed by stepCount.
    m_counter->setText(QStringLiteral("Step ") + QString::number(state.step + 1) +
                       QStringLiteral(" of ") + QString::number(SetupState::stepCount));
    m_back->setVisible(state.step >= 1);
    m_back->setEnabled(!state.busy);
    // Once finished, the page is on its way out: a second press must not finish again.
    m_main->setEnabled(!state.busy && !state.finished);
    if (state.busy) {
        // The text is cleared so only the 14-pixel ring shows, and the 96-pixel minimum width
        // holds.
        m_main->setText(QString());
        m_main->setIcon(progressRing());
    } else {
        m_main->setIcon(QIcon());
        m_main->setText(state.step == SetupState::lastStep ? QStringLiteral("Finish setup")
                                                           : QStringLiteral("Next"));
    }
}

// Draws a one-pixel line in the divider color across the top edge, the full width of the footer.
void SetupFooter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(AppTheme::current().colors().divider);
    painter.drawLine(0, 0, width(), 0);
}

}  // namespace nivora
