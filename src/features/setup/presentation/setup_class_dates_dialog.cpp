/*
 * A dialog that gives one class its own start, end and billing months for a term. It works on a
 * local copy of the period, taken from the class's own dates or else the term's. A choice in any
 * month box replaces the matching year and month pair, then repaints all three boxes from that
 * copy. Nothing reaches the editor until Save or "Follow the school" runs through
 * SetupDialogActions.
 */
#include "features/setup/presentation/setup_class_dates_dialog.h"

#include "core/widgets/themed_label.h"
#include "features/setup/data/terms_editor.h"
#include "features/setup/presentation/setup_dialog_actions.h"
#include "features/setup/presentation/setup_month_combo.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace nivora {

SetupClassDatesDialog::SetupClassDatesDialog(const Term& term, const SchoolClass& schoolClass,
                                             const QList<QDate>& months,
                                             const std::optional<TermPeriod>& own,
                                             TermsEditor& editor, QWidget* parent)
    : ContentDialog(parent),
      m_term(term),
      m_class(schoolClass),
      m_editor(editor),
      m_period(own.value_or(term.period)),
      m_start(new SetupMonthCombo(170)),
      m_end(new SetupMonthCombo(170)),
      m_billing(new SetupMonthCombo(170)) {
    setTitle(term.name + QStringLiteral(" for ") + schoolClass.label());
    setMaximumDialogWidth(420);
    // The note always quotes the term's school-wide period, even for a class with its own dates,
    // so the user can compare the two.
    auto* note =
        new ThemedLabel(QStringLiteral("The school runs this term ") + term.period.label() +
                            QStringLiteral(". Change it here only for this class, such "
                                           "as a board year sitting its exams early, "
                                           "say."),
                        TextStyle::caption, ThemeColor::textSecondary);
    note->setWordWrap(true);
    auto* rows = new QGridLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setVerticalSpacing(10);
    rows->setHorizontalSpacing(0);
    int row = 0;
    // Each row pairs a 110-pixel label with its month box, and every box gets the same session
    // months. The label text is also the box's accessible name.
    for (const auto& [label, box] :
         {std::pair{QStringLiteral("Runs from"), m_start}, std::pair{QStringLiteral("To"), m_end},
          std::pair{QStringLiteral("Charges on"), m_billing}}) {
        auto* text = new ThemedLabel(label);
        text->setFixedWidth(110);
        box->setMonths(months);
        box->setAccessibleName(label);
        rows->addWidget(text, row, 0);
        rows->addWidget(box, row, 1, Qt::AlignLeft);
        ++row;
    }
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(note);
    column->addLayout(rows);
    // Room the dialog has to spare stays below the choices.
    column->addStretch(1);
    setBody(body);

    // Save writes m_period as the class's own even when it is unchanged. The second button is
    // offered only when `own` holds a value, because an empty text adds no button. Both writes
    // dereference the class's id, so the class must have one.
    SetupDialogActions::install(
        *this, [this] { m_editor.setClassPeriod(m_term, *m_class.id, m_period); },
        own ? QStringLiteral("Follow the school") : QString(),
        [this] { m_editor.clearClassPeriod(m_term, *m_class.id); });
    // The starting period is shown before the boxes are connected, so the first paint raises no
    // choice.
    showPeriod();

    connect(m_start, &SetupMonthCombo::monthChosen, this, [this](int year, int month) {
        // Only the start pair changes; the end and billing months keep their current values.
        m_period = m_period.copyWith({.startYear = year, .startMonth = month});
        showPeriod();
    });
    connect(m_end, &SetupMonthCombo::monthChosen, this, [this](int year, int month) {
        m_period = m_period.copyWith({.endYear = year, .endMonth = month});
        showPeriod();
    });
    connect(m_billing, &SetupMonthCombo::monthChosen, this, [this](int year, int month) {
        m_period = m_period.copyWith({.billingYear = year, .billingMonth = month});
        showPeriod();
    });
}

// Repaints all three boxes from m_period, so after any choice each box shows what is stored.
void SetupClassDatesDialog::showPeriod() {
    m_start->follow(m_period.startYear, m_period.startMonth);
    m_end->follow(m_period.endYear, m_period.endMonth);
    m_billing->follow(m_period.billingYear, m_period.billingMonth);
}

}  // namespace nivora
