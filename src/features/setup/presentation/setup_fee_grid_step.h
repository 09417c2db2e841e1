#pragma once

#include "features/setup/presentation/setup_step_body.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>

class QGridLayout;
class QPushButton;

namespace nivora {

class CoreProviders;
class EmptyState;
class MoneyText;
class SectionCard;
class SetupAmountCell;
class SetupController;
class SetupProviders;
class SetupSeasonalMonthsCard;
class ThemedLabel;

// Step 5: what each offered class pays for each charge that is not billed by term, in a grid
// of amounts with each class's monthly total, the button that copies the first class's
// amounts to all, and under it the seasonal months of each class. With nothing to price it
// says why instead.
class SetupFeeGridStep : public SetupStepBody {
    Q_OBJECT

public:
    SetupFeeGridStep(SetupController& controller, CoreProviders& core, SetupProviders& setup,
                     QWidget* parent = nullptr);

    void follow(const SetupState& state) override;

    SectionCard* amountsCard() const { return m_amounts; }
    QPushButton* copyButton() const { return m_copy; }
    // The box of a class (by key) and a head, or null.
    SetupAmountCell* cell(const QString& classKey, const QString& headName) const;
    MoneyText* total(const QString& classKey) const { return m_totals.value(classKey); }
    // The session under a class's name (by key), shown while the school runs several wings.
    ThemedLabel* wingLabel(const QString& classKey) const { return m_wings.value(classKey); }
    // The empty state shown, or null while there is something to price.
    EmptyState* shownEmptyState() const;
    SetupSeasonalMonthsCard* seasonalCard() const { return m_seasonal; }

private:
    void buildTable(const SetupState& state, const QStringList& heads);

    SetupController& m_controller;
    SectionCard* m_empty;
    EmptyState* m_termsOnly;
    EmptyState* m_nothing;
    SectionCard* m_amounts;
    QPushButton* m_copy;
    SetupSeasonalMonthsCard* m_seasonal;
    // What the table was built for: the offered classes' keys, then the grid heads' names.
    QStringList m_shape;
    QHash<QString, SetupAmountCell*> m_cells;
    QHash<QString, ThemedLabel*> m_names;
    QHash<QString, ThemedLabel*> m_wings;
    QHash<QString, MoneyText*> m_totals;
    QString m_firstClass;
};

}  // namespace nivora
