#pragma once

#include "features/students/domain/birthday.h"

#include <QDate>
#include <QList>
#include <QWidget>

namespace nivora {

class InfoBar;

// A success bar naming the students whose birthday is today; hidden when there are none.
class BirthdayTodayBanner : public QWidget {
    Q_OBJECT

public:
    explicit BirthdayTodayBanner(QWidget* parent = nullptr);

    void setBirthdays(const QList<Birthday>& birthdays, const QDate& today);
    InfoBar* bar() const { return m_bar; }

private:
    InfoBar* m_bar;
};

}  // namespace nivora
