#pragma once

#include "core/academics/fee_head.h"
#include "core/academics/months.h"
#include "core/academics/school_class.h"
#include "core/widgets/content_dialog.h"

#include <optional>

namespace nivora {

class ClassMonthsEditor;
class SetupMonthPills;

// The months one class is charged a seasonal fee in. It starts from the class's own months,
// or the charge's when the class has none; "Save" (only with a month picked) gives the class
// these months as its own, even unchanged, and "Follow the charge" (only for a class with its
// own) removes them. Accepted once written; a failure stays open with the choices kept.
class SetupClassMonthsDialog : public ContentDialog {
    Q_OBJECT

public:
    // `session` names the class's session in the title, for a school whose wings may each run
    // a class of this name; empty for none.
    SetupClassMonthsDialog(const FeeHead& head, const SchoolClass& schoolClass,
                           const std::optional<MonthSet>& own, ClassMonthsEditor& editor,
                           const QString& session = QString(), QWidget* parent = nullptr);

    const MonthSet& months() const { return m_months; }
    SetupMonthPills* pills() const { return m_pills; }

private:
    void toggle(int month);

    FeeHead m_head;
    SchoolClass m_class;
    ClassMonthsEditor& m_editor;
    MonthSet m_months;
    SetupMonthPills* m_pills;
};

}  // namespace nivora
