/*
 * Builds the classes step: one card holds a SetupClassRow for each class, above the card that adds
 * a class. follow() refreshes the card's count of classes and sections. It then matches the rows
 * to state.classes by key: matching rows are kept, missing ones are appended, and any other change
 * rebuilds them all. Each row then follows its own form.
 */
#include "features/setup/presentation/setup_class_step.h"

#include "core/widgets/section_card.h"
#include "features/setup/data/setup_controller.h"
#include "features/setup/domain/setup_state.h"
#include "features/setup/presentation/setup_add_class_card.h"
#include "features/setup/presentation/setup_class_row.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace nivora {

SetupClassStep::SetupClassStep(SetupController& controller, SetupTextControllers& texts,
                               QWidget* parent)
    : SetupStepBody(parent),
      m_controller(controller),
      m_texts(texts),
      m_card(new SectionCard(QStringLiteral("Classes you run"))),
      m_rowsLayout(new QVBoxLayout),
      m_addClass(new SetupAddClassCard(controller)) {
    auto* rows = new QWidget;
    rows->setLayout(m_rowsLayout);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(10);
    m_card->setChild(rows);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(m_card);
    column->addWidget(m_addClass);
    column->addStretch(1);
}

// Compares the text now in each name box, so it finds a name as typed; the first match wins.
SetupClassRow* SetupClassStep::rowNamed(const QString& name) const {
    for (SetupClassRow* row : m_rows) {
        if (row->nameBox()->text() == name) {
            return row;
        }
    }
    return nullptr;
}

SetupClassRow* SetupClassStep::rowWithKey(const QString& key) const {
    for (SetupClassRow* row : m_rows) {
        if (row->key() == key) {
            return row;
        }
    }
    return nullptr;
}

void SetupClassStep::follow(const SetupState& state) {
    m_card->setSubtitle(QString::number(state.selectedClasses().size()) +
                        QStringLiteral(" classes selected, ") +
                        QString::number(state.sectionCount()) +
                        QStringLiteral(" sections in total. Rename any class or section. Nothing "
                                       "here is fixed to the preset list."));

    // Rows are kept by the class's key: an added class appends its row, and only a new list
    // (the school read from the database) makes them again.
    QStringList keys;
    for (const ClassForm& form : state.classes) {
        keys.append(form.key);
    }
    // Rows are kept only if their keys match the start of the new list in order. Rows a, b with
    // keys a, b, c keep both and add c; keys b, a or just a make every row again.
    bool sameStart = m_rows.size() <= keys.size();
    for (qsizetype index = 0; sameStart && index < m_rows.size(); ++index) {
        sameStart = m_rows.at(index)->key() == keys.at(index);
    }
    if (!sameStart) {
        for (SetupClassRow* row : m_rows) {
            // Hidden at once so the row vanishes now; deleteLater frees it once control returns to
            // the event loop.
            row->hide();
            row->deleteLater();
        }
        m_rows.clear();
    }
    while (m_rows.size() < keys.size()) {
        auto* row = new SetupClassRow(keys.at(m_rows.size()), m_controller, m_texts);
        m_rowsLayout->addWidget(row);
        m_rows.append(row);
    }
    // Rows and classes now have the same length and order, so the index pairs each row with its
    // form.
    for (qsizetype index = 0; index < m_rows.size(); ++index) {
        m_rows.at(index)->follow(state.classes.at(index), state);
    }
}

}  // namespace nivora
