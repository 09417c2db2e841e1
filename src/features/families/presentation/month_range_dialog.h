#pragma once

#include "core/widgets/content_dialog.h"
#include "features/families/domain/month_range_choice.h"

#include <QDate>
#include <QString>

#include <optional>
#include <utility>

namespace nivora {

class LabelledField;
class MonthBox;

// Asks for a range of months before a family statement is printed: "From" and "To" month
// pickers, "Print" and "Cancel". While the last month is before the first it says so under
// "To" and "Print" is disabled; a range of one month is allowed.
class MonthRangeDialog : public ContentDialog {
    Q_OBJECT

public:
    MonthRangeDialog(const QString& title, const QDate& first, const QDate& last,
                     QWidget* parent = nullptr);

    const MonthRangeChoice& choice() const { return m_choice; }
    MonthBox* firstBox() const { return m_first; }
    MonthBox* lastBox() const { return m_last; }
    LabelledField* lastField() const { return m_lastField; }

private:
    void showChoice();

    MonthRangeChoice m_choice;
    MonthBox* m_first;
    MonthBox* m_last;
    LabelledField* m_lastField;
};

// Shows the range dialog over `context`: the first days of the first and the last month
// chosen, or nothing when it was cancelled.
std::optional<std::pair<QDate, QDate>> pickMonthRange(QWidget* context, const QDate& first,
                                                      const QString& title, const QDate& last);

}  // namespace nivora
