/*
 * Keeps one SetupSeasonalHeadExpander for each active seasonal fee head that has an id, keyed by
 * that id and laid out in the order the fee head list gives. refresh() runs at construction and
 * whenever the fee head list changes. It drops expanders whose head is gone, creates any that are
 * new, reorders all of them and hands each its current head. All expanders share the one
 * ClassMonthsEditor owned here.
 */
#include "features/setup/presentation/setup_seasonal_months_card.h"

#include "core/core_providers.h"
#include "features/setup/data/class_months_editor.h"
#include "features/setup/presentation/setup_seasonal_head_expander.h"

#include <QVBoxLayout>

#include <exception>

namespace nivora {

SetupSeasonalMonthsCard::SetupSeasonalMonthsCard(CoreProviders& core, SetupProviders& setup,
                                                 QWidget* parent)
    : SectionCard(QStringLiteral("Seasonal months per class"),
                  QStringLiteral("Every class follows the months set on the charge itself. Open "
                                 "one here only if a class genuinely differs, such as a block "
                                 "whose rooms have no air conditioning until June."),
                  parent),
      m_core(core),
      m_setup(setup),
      m_editor(std::make_unique<ClassMonthsEditor>(core, setup)),
      m_list(new QWidget) {
    auto* column = new QVBoxLayout(m_list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    setChild(m_list);
    connect(&m_core.feeHeadListProvider, &ProviderBase::changed, this,
            &SetupSeasonalMonthsCard::refresh);
    refresh();
}

// Defined here, where ClassMonthsEditor is a complete type, so that the unique_ptr can destroy it.
SetupSeasonalMonthsCard::~SetupSeasonalMonthsCard() = default;

void SetupSeasonalMonthsCard::setAllowed(bool allowed) {
    m_allowed = allowed;
    setVisible(m_allowed && m_hasHeads);
}

void SetupSeasonalMonthsCard::setShowsSessions(bool shows) {
    m_showsSessions = shows;
    // Expanders created later get the setting in refresh().
    for (SetupSeasonalHeadExpander* expander : std::as_const(m_expanders)) {
        expander->setShowsSessions(shows);
    }
}

void SetupSeasonalMonthsCard::refresh() {
    // A list that cannot be read counts as empty, as one still loading would.
    QList<FeeHead> heads;
    try {
        for (const FeeHead& head : m_core.feeHeadListProvider.read()) {
            // Heads without an id are skipped, because expanders are keyed and their providers
            // looked up by id.
            if (head.isActive && head.kind == FeeHeadKind::seasonal && head.id) {
                heads.append(head);
            }
        }
    } catch (const std::exception&) {
        heads.clear();
    }

    // Expanders are kept by the charge, so one left open stays open.
    QList<qint64> ids;
    for (const FeeHead& head : heads) {
        ids.append(*head.id);
    }
    // erase() returns the next iterator, so the loop advances only when it keeps an entry.
    for (auto each = m_expanders.begin(); each != m_expanders.end();) {
        if (!ids.contains(each.key())) {
            each.value()->hide();
            each.value()->deleteLater();
            each = m_expanders.erase(each);
        } else {
            ++each;
        }
    }
    auto* column = static_cast<QVBoxLayout*>(m_list->layout());
    for (qsizetype index = 0; index < heads.size(); ++index) {
        // operator[] inserts a null pointer for an unseen id, and the test below fills that slot.
        SetupSeasonalHeadExpander*& expander = m_expanders[*heads.at(index).id];
        if (expander == nullptr) {
            expander = new SetupSeasonalHeadExpander(heads.at(index), m_core, m_setup, *m_editor);
            expander->setShowsSessions(m_showsSessions);
        }
        // Taking the expander out and inserting it at index puts it in list order. For example, an
        // expander that was first and now belongs second is reinserted at position 1.
        column->removeWidget(expander);
        column->insertWidget(static_cast<int>(index), expander);
        expander->follow(heads.at(index));
    }
    m_hasHeads = !heads.isEmpty();
    // The card shows only when the step allows it and at least one seasonal head is listed.
    setVisible(m_allowed && m_hasHeads);
}

}  // namespace nivora
