/*
 * Shows the week's birthdays as a card whose body holds a wrapped "none" message and a list of
 * lines, with one of the two visible at a time. setBirthdays rebuilds every line from scratch. In
 * each line the name and detail stretch, followed by a fixed-width "turns N" label and a
 * fixed-width box with a right-aligned pill saying when the birthday falls. The constructor calls
 * setBirthdays with an empty list and a null date, so the card opens on the message.
 */
#include "features/dashboard/presentation/upcoming_birthdays_card.h"

#include "core/widgets/status_pill.h"
#include "core/widgets/themed_label.h"
#include "features/dashboard/domain/birthday_texts.h"
#include "features/dashboard/presentation/name_lines.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace nivora {

namespace {

constexpr int kAgeWidth = 90;
constexpr int kWhenWidth = 150;

}  // namespace

UpcomingBirthdaysCard::UpcomingBirthdaysCard(QWidget* parent)
    : SectionCard(QStringLiteral("Upcoming birthdays"),
                  QStringLiteral("Students on the roll with a birthday in the next 7 days."),
                  parent),
      m_none(new ThemedLabel(QStringLiteral("No birthdays this week. Birthdays come from the date "
                                            "of birth on each student's record."),
                             TextStyle::body, ThemeColor::textSecondary)),
      m_list(new QWidget),
      m_lines(new QVBoxLayout(m_list)) {
    m_none->setWordWrap(true);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_none);
    column->addWidget(m_list);
    m_lines->setContentsMargins(0, 0, 0, 0);
    m_lines->setSpacing(8);
    setChild(body);
    setBirthdays({}, QDate());
}

bool UpcomingBirthdaysCard::isShowingNone() const {
    return !m_none->isHidden();
}

// Only widget items are collected; setBirthdays adds nothing else to m_lines, so the result is
// each line in order.
QList<QWidget*> UpcomingBirthdaysCard::lines() const {
    QList<QWidget*> widgets;
    for (int index = 0; index < m_lines->count(); ++index) {
        if (QWidget* widget = m_lines->itemAt(index)->widget()) {
            widgets.append(widget);
        }
    }
    return widgets;
}

void UpcomingBirthdaysCard::setBirthdays(const QList<Birthday>& birthdays, const QDate& today) {
    // Each old line widget is deleted with its layout item before the new lines are built, so
    // repeated calls don't stack lines.
    while (QLayoutItem* item = m_lines->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_none->setVisible(birthdays.isEmpty());
    m_list->setVisible(!birthdays.isEmpty());
    for (const Birthday& birthday : birthdays) {
        auto* line = new QWidget;
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        layout->addWidget(new NameLines(birthday.name(), BirthdayTexts::detail(birthday)), 1);
        auto* age = new ThemedLabel(QStringLiteral("turns %1").arg(BirthdayTexts::age(birthday)),
                                    TextStyle::body, ThemeColor::textTertiary);
        age->setFixedWidth(kAgeWidth);
        layout->addWidget(age);
        // Days are counted from `today`. A count of 0 means the birthday is today and takes the
        // success tone; any other count takes the info tone.
        const qint64 days = birthday.daysFrom(today);
        auto* whenBox = new QWidget;
        whenBox->setFixedWidth(kWhenWidth);
        auto* whenLayout = new QHBoxLayout(whenBox);
        whenLayout->setContentsMargins(0, 0, 0, 0);
        // The leading stretch pushes the pill to the right edge of its fixed-width box.
        whenLayout->addStretch(1);
        whenLayout->addWidget(new StatusPill(BirthdayTexts::when(days, birthday.on()),
                                             days == 0 ? PillTone::success : PillTone::info));
        layout->addWidget(whenBox);
        m_lines->addWidget(line);
    }
}

}  // namespace nivora
