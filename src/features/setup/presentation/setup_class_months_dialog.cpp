/*
 * A dialog for the months in which one class pays a charge, shown as month pills. The set starts
 * as the class's own months or else the charge's. Each pill click toggles one month in the local
 * set and repaints the pills. Save writes the set through the editor and is disabled while the set
 * is empty.
 */
#include "features/setup/presentation/setup_class_months_dialog.h"

#include "core/widgets/themed_label.h"
#include "features/setup/data/class_months_editor.h"
#include "features/setup/domain/months_summary.h"
#include "features/setup/presentation/setup_dialog_actions.h"
#include "features/setup/presentation/setup_month_pills.h"

#include <QVBoxLayout>

namespace nivora {

SetupClassMonthsDialog::SetupClassMonthsDialog(const FeeHead& head, const SchoolClass& schoolClass,
                                               const std::optional<MonthSet>& own,
                                               ClassMonthsEditor& editor, const QString& session,
                                               QWidget* parent)
    : ContentDialog(parent),
      m_head(head),
      m_class(schoolClass),
      m_editor(editor),
      m_months(own.value_or(head.activeMonths)),
      m_pills(new SetupMonthPills(false)) {
    // The session is added after a middle dot only when it is given, so two wings' classes of one
    // name get different titles.
    setTitle(head.name + QStringLiteral(": ") + schoolClass.label() +
             (session.isEmpty() ? QString() : QStringLiteral(" \u00b7 ") + session));
    setMaximumDialogWidth(460);
    auto* note = new ThemedLabel(
        head.activeMonths.empty()
            ? QStringLiteral("This charge has no months of its own yet.")
            : QStringLiteral("The charge itself is ") + monthsSummary(head.activeMonths) +
                  QStringLiteral(". Give this class its own months only if it differs."),
        TextStyle::caption);
    note->setWordWrap(true);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(note);
    column->addWidget(m_pills);
    // Room the dialog has to spare stays below the choices.
    column->addStretch(1);
    setBody(body);

    // "Follow the charge" stands before Cancel and is offered only when the class has months of
    // its own.
    SetupDialogActions::install(
        *this, [this] { m_editor.setMonths(*m_head.id, *m_class.id, m_months); },
        own ? QStringLiteral("Follow the charge") : QString(),
        [this] { m_editor.followCharge(*m_head.id, *m_class.id); },
        SecondaryPlace::beforeClose);
    m_pills->follow(m_months);
    // The empty-set rule is applied at the start too, so a charge with no months opens with Save
    // disabled.
    setPrimaryEnabled(!m_months.empty());
    connect(m_pills, &SetupMonthPills::monthToggled, this, &SetupClassMonthsDialog::toggle);
}

void SetupClassMonthsDialog::toggle(int month) {
    // erase returns how many months it removed; zero means the month was absent, so it is added.
    // Toggling month 3 twice leaves the set as it began.
    if (m_months.erase(month) == 0) {
        m_months.insert(month);
    }
    m_pills->follow(m_months);
    setPrimaryEnabled(!m_months.empty());
}

}  // namespace nivora
