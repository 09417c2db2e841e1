#pragma once

#include "core/academics/school_class.h"
#include "core/academics/term.h"
#include "core/widgets/content_dialog.h"

#include <QDate>
#include <QList>

#include <optional>

namespace nivora {

class SetupMonthCombo;
class TermsEditor;

// One class's own dates for a term: when it runs for the class and which month's challan
// carries its charges, chosen from the session's months. It starts from the class's own dates,
// or the term's; "Save" stores them as the class's own (even unchanged), "Follow the school"
// (only for a class with its own) removes them. Accepted once written; a failure stays open
// with the choices kept.
class SetupClassDatesDialog : public ContentDialog {
    Q_OBJECT

public:
    SetupClassDatesDialog(const Term& term, const SchoolClass& schoolClass,
                          const QList<QDate>& months, const std::optional<TermPeriod>& own,
                          TermsEditor& editor, QWidget* parent = nullptr);

    const TermPeriod& period() const { return m_period; }
    SetupMonthCombo* startBox() const { return m_start; }
    SetupMonthCombo* endBox() const { return m_end; }
    SetupMonthCombo* billingBox() const { return m_billing; }

private:
    void showPeriod();

    Term m_term;
    SchoolClass m_class;
    TermsEditor& m_editor;
    TermPeriod m_period;
    SetupMonthCombo* m_start;
    SetupMonthCombo* m_end;
    SetupMonthCombo* m_billing;
};

}  // namespace nivora
