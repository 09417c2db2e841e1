/*
 * Lists a row for each head in state.feeHeads, in that order, with the add card below. follow
 * checks whether the current rows' names are a prefix of the state's head names. If they are, it
 * keeps those rows and appends rows for any new heads; if not, it discards every row and builds
 * them again. Each row then follows the head at its index.
 */
#include "features/setup/presentation/setup_fee_head_step.h"

#include "core/widgets/section_card.h"
#include "features/setup/data/setup_controller.h"
#include "features/setup/domain/setup_state.h"
#include "features/setup/presentation/setup_add_fee_head_card.h"
#include "features/setup/presentation/setup_fee_head_row.h"

#include <QVBoxLayout>

namespace nivora {

SetupFeeHeadStep::SetupFeeHeadStep(SetupController& controller, SetupTextControllers& texts,
                                   QWidget* parent)
    : SetupStepBody(parent),
      m_controller(controller),
      m_texts(texts),
      m_card(new SectionCard(
          QStringLiteral("What you charge for"),
          QStringLiteral("Tick the heads your school uses. Exactly one must be the monthly "
                         "tuition. That is what the monthly challan is built from."))),
      m_rowsLayout(new QVBoxLayout),
      m_add(new SetupAddFeeHeadCard(controller)) {
    auto* rows = new QWidget;
    rows->setLayout(m_rowsLayout);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    m_card->setChild(rows);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(m_card);
    column->addWidget(m_add);
    column->addStretch(1);
}

// A linear search that returns the first row with that name.
SetupFeeHeadRow* SetupFeeHeadStep::rowNamed(const QString& name) const {
    for (SetupFeeHeadRow* row : m_rows) {
        if (row->headName() == name) {
            return row;
        }
    }
    return nullptr;
}

void SetupFeeHeadStep::follow(const SetupState& state) {
    // Rows are kept by the head's name: an added head appends its row, and only a new list
    // (the school read from the database) makes them again.
    bool sameStart = m_rows.size() <= state.feeHeads.size();
    // Rows [Tuition, Exam] against heads [Tuition, Exam, Transport] are kept, and Transport is
    // appended; against [Tuition] the size check fails and the rows are rebuilt.
    for (qsizetype index = 0; sameStart && index < m_rows.size(); ++index) {
        sameStart = m_rows.at(index)->headName() == state.feeHeads.at(index).name;
    }
    if (!sameStart) {
        // Hiding takes the old rows off screen at once, while deleteLater waits until control
        // returns to the event loop before destroying them.
        for (SetupFeeHeadRow* row : m_rows) {
            row->hide();
            row->deleteLater();
        }
        m_rows.clear();
    }
    while (m_rows.size() < state.feeHeads.size()) {
        auto* row =
            new SetupFeeHeadRow(state.feeHeads.at(m_rows.size()).name, m_controller, m_texts);
        m_rowsLayout->addWidget(row);
        m_rows.append(row);
    }
    for (qsizetype index = 0; index < m_rows.size(); ++index) {
        m_rows.at(index)->follow(state.feeHeads.at(index));
    }
}

}  // namespace nivora
