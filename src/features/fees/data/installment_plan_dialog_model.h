#pragma once

#include "core/money.h"
#include "features/fees/domain/challan.h"
#include "features/fees/domain/installment.h"
#include "features/fees/domain/installment_plan.h"
#include "features/fees/domain/installment_status.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace nivora {

class CoreProviders;
class FeeProviders;

// What the instalment plan dialog holds and does, without widgets: for one challan, either the
// form that agrees a plan for what is still owed on it, with the schedule it would make, or the
// plan already agreed with what it has received, how far the family is behind and where each
// instalment stands, and its cancelling. The plan changes no charge and bills nothing. The
// challan's figures are those the caller holds; the engine refuses a plan whose total is no
// longer what the challan owes.
class InstallmentPlanDialogModel {
public:
    enum class View { settled, form, plan };

    // The choices of the number of instalments.
    static constexpr int fewest = 2;
    static constexpr int most = 12;

    InstallmentPlanDialogModel(CoreProviders& core, FeeProviders& fees, Challan challan);

    // "Instalments for " and the challan number.
    QString title() const;
    const Challan& challan() const { return m_challan; }
    // What the challan still owes: net payable less paid.
    Money balance() const { return m_challan.balance(); }

    // Reads the challan's plan. Throws whatever the read throws, leaving the model unloaded.
    void load();
    bool isLoaded() const { return m_loaded; }
    const std::optional<InstallmentPlan>& plan() const { return m_plan; }
    // The plan when there is one; otherwise the form, or "already settled" when nothing is owed.
    View view() const;

    // The form.
    // "Spreads the Rs. 10,000/- still owed on this challan over monthly instalments. ..."
    QString spreadText() const;
    // "2 months" to "12 months".
    static QString countLabel(int count);
    int count = 3;
    // Starts on the day of the challan's due date in the month after the current one, held to
    // that month's length.
    QDate firstDue;
    QString note;
    // The instalments agreeing would make.
    QList<Installment> schedule() const;

    // The day of `dueDate` in the month after `today`'s, or that month's last day when it is
    // shorter; December runs on into January.
    static QDate defaultFirstDue(const QDate& dueDate, const QDate& today);

    // The plan view, on the clock's today.
    Money agreed() const;
    Money paidSoFar() const;
    Money behind() const;
    QList<std::pair<Installment, InstallmentStatus>> statuses() const;
    // "1 of 3".
    static QString numberText(int seq, int count);

    // Agrees the plan over the balance and refreshes the fee providers; returns the plan id.
    // Throws FeeWriteException with the sentence to show when refused or when the write fails;
    // anything else that fails passes on.
    qint64 agree();
    // Cancels the plan and refreshes the fee providers. Throws as agree() does.
    void cancelPlan();

    // The clock's today.
    QDate today() const;

private:
    CoreProviders& m_core;
    FeeProviders& m_fees;
    Challan m_challan;
    bool m_loaded = false;
    std::optional<InstallmentPlan> m_plan;
};

}  // namespace nivora
