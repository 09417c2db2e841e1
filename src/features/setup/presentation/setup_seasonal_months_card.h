#pragma once

#include "core/academics/fee_head.h"
#include "core/widgets/section_card.h"

#include <QList>
#include <QMap>

#include <memory>

namespace nivora {

class ClassMonthsEditor;
class CoreProviders;
class SetupProviders;
class SetupSeasonalHeadExpander;

// "Seasonal months per class": one expander for each active seasonal charge as stored, in
// which one class can be given months of its own. It reads the stored fee heads, so a charge
// made seasonal on the fee heads step is listed once that step has been written, and it takes
// no room while there is none. Its writes are made at once, apart from Next.
class SetupSeasonalMonthsCard : public SectionCard {
    Q_OBJECT

public:
    SetupSeasonalMonthsCard(CoreProviders& core, SetupProviders& setup, QWidget* parent = nullptr);
    ~SetupSeasonalMonthsCard() override;

    // Whether the step shows the card at all; it also hides itself while it has no charge.
    void setAllowed(bool allowed);
    // Whether each class is shown with its session (with several wings).
    void setShowsSessions(bool shows);
    QList<SetupSeasonalHeadExpander*> expanders() const { return m_expanders.values(); }
    SetupSeasonalHeadExpander* expander(qint64 feeHeadId) const {
        return m_expanders.value(feeHeadId);
    }

private:
    void refresh();

    CoreProviders& m_core;
    SetupProviders& m_setup;
    std::unique_ptr<ClassMonthsEditor> m_editor;
    QWidget* m_list;
    QMap<qint64, SetupSeasonalHeadExpander*> m_expanders;
    bool m_allowed = true;
    bool m_hasHeads = false;
    bool m_showsSessions = false;
};

}  // namespace nivora
