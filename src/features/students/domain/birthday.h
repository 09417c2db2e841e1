#pragma once

#include "features/students/domain/birthday_source.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace nivora {

// One student's birthday inside a window of days.
class Birthday {
public:
    Birthday(QString name, QString fatherName, QString grNo, QString className,
             std::optional<QString> guardianPhone, QDate dob, QDate on)
        : m_name(std::move(name)),
          m_fatherName(std::move(fatherName)),
          m_grNo(std::move(grNo)),
          m_className(std::move(className)),
          m_guardianPhone(std::move(guardianPhone)),
          m_dob(dob),
          m_on(on) {}

    const QString& name() const { return m_name; }
    const QString& fatherName() const { return m_fatherName; }
    const QString& grNo() const { return m_grNo; }
    const QString& className() const { return m_className; }
    const std::optional<QString>& guardianPhone() const { return m_guardianPhone; }
    const QDate& dob() const { return m_dob; }
    // The day of the birthday inside the window.
    const QDate& on() const { return m_on; }

    // Whole days from the given day to the birthday: 0 today, 1 tomorrow, whatever the hour.
    qint64 daysFrom(const QDate& day) const { return day.daysTo(m_on); }
    qint64 daysFrom(const QDateTime& moment) const { return daysFrom(moment.date()); }

    bool operator==(const Birthday&) const = default;

private:
    QString m_name;
    QString m_fatherName;
    QString m_grNo;
    QString m_className;
    std::optional<QString> m_guardianPhone;
    QDate m_dob;
    QDate m_on;
};

// The birthday of someone born on `dob` in `year`; one born on 29 February has it on
// 28 February in a year without that day.
QDate birthdayIn(const QDate& dob, int year);

// The birthdays that fall from `first` to `last`, both days included, sorted by day and then
// by name in character-code order. A window across New Year finds a birthday in either year;
// the day of birth itself is never a birthday.
QList<Birthday> birthdaysBetween(const QList<BirthdaySource>& sources, const QDate& first,
                                 const QDate& last);

}  // namespace nivora
