#pragma once

#include "core/widgets/section_card.h"
#include "features/students/domain/birthday.h"

#include <QDate>
#include <QList>

class QVBoxLayout;

namespace nivora {

class ThemedLabel;

// The card of the week's birthdays of students on the roll: who, how old they turn and when.
class UpcomingBirthdaysCard : public SectionCard {
    Q_OBJECT

public:
    explicit UpcomingBirthdaysCard(QWidget* parent = nullptr);

    // The week's birthdays, counted in days from `today`.
    void setBirthdays(const QList<Birthday>& birthdays, const QDate& today);
    bool isShowingNone() const;
    // The line widgets, in order, for tests.
    QList<QWidget*> lines() const;

private:
    ThemedLabel* m_none;
    QWidget* m_list;
    QVBoxLayout* m_lines;
};

}  // namespace nivora
