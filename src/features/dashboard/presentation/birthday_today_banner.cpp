/*
 * Shows today's birthdays in a success InfoBar that cannot be closed. The widget starts hidden,
 * and BirthdayTexts::today decides on each setBirthdays whether it shows, along with its title,
 * text and layout.
 */
#include "features/dashboard/presentation/birthday_today_banner.h"

#include "core/widgets/info_bar.h"
#include "features/dashboard/domain/birthday_texts.h"

#include <QVBoxLayout>

namespace nivora {

BirthdayTodayBanner::BirthdayTodayBanner(QWidget* parent)
    : QWidget(parent), m_bar(new InfoBar(InfoBarSeverity::success, QString())) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 12);
    column->addWidget(m_bar);
    m_bar->setClosable(false);
    setVisible(false);
}

// An empty result from BirthdayTexts::today hides the whole widget, not just the bar.
void BirthdayTodayBanner::setBirthdays(const QList<Birthday>& birthdays, const QDate& today) {
    const std::optional<BirthdayTexts::TodayBanner> banner = BirthdayTexts::today(birthdays, today);
    if (!banner) {
        setVisible(false);
        return;
    }
    m_bar->show(InfoBarSeverity::success, banner->title, banner->text);
    m_bar->setLongLayout(banner->longLayout);
    setVisible(true);
}

}  // namespace nivora
