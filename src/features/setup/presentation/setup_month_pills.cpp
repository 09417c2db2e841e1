/*
 * Builds the twelve month pills in a grid of two rows of six, with a summary line and an optional
 * Clear link below, and shows on them the MonthSet it is given. Pressing a pill changes nothing
 * here: it only emits monthToggled with that month's number, 1 to 12. The owner is expected to
 * call follow with the new set, which sets each pill, the summary text and colour, and whether
 * Clear shows. The constructor ends by following an empty set, so the widget starts with no months
 * on.
 */
#include "features/setup/presentation/setup_month_pills.h"

#include "core/fmt.h"
#include "core/widgets/link_button.h"
#include "core/widgets/themed_label.h"
#include "features/setup/domain/months_summary.h"
#include "features/setup/presentation/setup_month_pill.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace nivora {

SetupMonthPills::SetupMonthPills(bool offersClear, QWidget* parent)
    : QWidget(parent),
      m_summary(new ThemedLabel(QString(), TextStyle::caption)),
      m_clear(new LinkButton(QStringLiteral("Clear"))),
      m_offersClear(offersClear) {
    // Six pills to a line: the year in two lines of 330 pixels.
    auto* pills = new QGridLayout;
    pills->setContentsMargins(0, 0, 0, 0);
    pills->setSpacing(4);
    // Month m goes to row (m - 1) / 6 and column (m - 1) % 6: July (7) lands at row 1, column 0.
    // m_pills is filled in month order, so index month - 1 is what follow and pill() rely on.
    for (int month = 1; month <= 12; ++month) {
        auto* pill = new SetupMonthPill(Fmt::monthName(month).left(3));
        connect(pill, &SetupMonthPill::clicked, this,
                [this, month] { Q_EMIT monthToggled(month); });
        pills->addWidget(pill, (month - 1) / 6, (month - 1) % 6);
        m_pills.append(pill);
    }
    m_clear->setTextStyle(TextStyle::caption);
    m_clear->setToolTip(QStringLiteral("No months"));
    connect(m_clear, &LinkButton::clicked, this, &SetupMonthPills::clearClicked);

    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(m_summary);
    line->addWidget(m_clear);
    line->addStretch(1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* year = new QWidget;
    year->setLayout(pills);
    // A fixed size keeps the grid at its pills' width, so the left alignment below holds it to the
    // left instead of spreading the pills.
    year->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    column->addWidget(year, 0, Qt::AlignLeft);
    column->addLayout(line);
    follow({});
}

void SetupMonthPills::follow(const MonthSet& months) {
    for (int month = 1; month <= 12; ++month) {
        m_pills.at(month - 1)->setOn(months.contains(month));
    }
    m_summary->setText(monthsSummary(months));
    // No months set charges nobody: said in the accent so it is not missed.
    m_summary->setColor(months.empty() ? ThemeColor::accent : ThemeColor::textSecondary);
    // Clear appears only when the widget was built with offersClear and there is at least one
    // month to clear.
    m_clear->setVisible(m_offersClear && !months.empty());
}

}  // namespace nivora
