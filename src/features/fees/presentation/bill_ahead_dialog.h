#pragma once

#include "core/widgets/content_dialog.h"
#include "features/fees/data/bill_ahead_dialog_model.h"
#include "features/students/domain/student.h"

#include <optional>

class QScrollArea;

namespace nivora {

class LineList;

class AppScope;
class MoneyText;
class ThemedLabel;

// Raises every month of a student's session that has no challan yet, so that a parent can pay
// the whole year in one go: the months with what each asks for, the total, and "Bill N
// months", which stores them one month at a time. It shows BillAheadDialogModel; after a
// failure part-way it lists only the months still to bill. It is accepted once every month is
// stored.
class BillAheadDialog : public ContentDialog {
    Q_OBJECT

public:
    BillAheadDialog(BillAheadDialogModel model, QWidget* parent = nullptr);

    const BillAheadDialogModel& model() const { return m_model; }

private:
    QWidget* buildBody();
    QWidget* buildNothingToBill();
    // Lists the months the model still holds, with their total and the button's count.
    void showMonths();
    void bill();

    BillAheadDialogModel m_model;
    LineList* m_monthList = nullptr;
    QScrollArea* m_monthScroll = nullptr;
    ThemedLabel* m_stored = nullptr;
    ThemedLabel* m_count = nullptr;
    MoneyText* m_total = nullptr;
};

// Bills the rest of the student's session; the number of months stored, nothing when none was.
std::optional<int> showBillAheadDialog(QWidget* parent, AppScope& scope, const Student& student);

}  // namespace nivora
