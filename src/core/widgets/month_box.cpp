#include "core/widgets/month_box.h"

#include <QLocale>

namespace nivora {

namespace {

QDate firstOfMonth(const QDate& day) {
    return QDate(day.year(), day.month(), 1);
}

}  // namespace

MonthBox::MonthBox(const QDate& month, QWidget* parent) : QDateEdit(parent) {
    // The month names are the program's fixed English ones, never the system's language.
    setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    setDisplayFormat(QStringLiteral("MMMM yyyy"));
    setCalendarPopup(true);
    setDate(firstOfMonth(month));
    connect(this, &QDateEdit::dateChanged, this, [this](QDate day) {
        if (day.day() != 1) {
            // Calls back here with the first of the month, which is announced.
            setDate(firstOfMonth(day));
            return;
        }
        Q_EMIT monthChanged(day);
    });
}

void MonthBox::stepBy(int steps) {
    if (currentSection() != MonthSection) {
        QDateEdit::stepBy(steps);
        return;
    }
    // December steps on to January of the next year rather than stopping, as a month list
    // would.
    setDate(date().addMonths(steps));
    setSelectedSection(MonthSection);
}

QAbstractSpinBox::StepEnabled MonthBox::stepEnabled() const {
    if (currentSection() != MonthSection) {
        return QDateEdit::stepEnabled();
    }
    StepEnabled enabled = StepNone;
    if (date().addMonths(1) <= maximumDate()) {
        enabled |= StepUpEnabled;
    }
    if (date().addMonths(-1) >= minimumDate()) {
        enabled |= StepDownEnabled;
    }
    return enabled;
}

void MonthBox::setMonth(const QDate& day) {
    setDate(firstOfMonth(day));
}

}  // namespace nivora
