/*
 * Backs the instalment dialog for one challan held by value. The constructor presets firstDue from
 * the challan's due day and the clock; load() fetches the challan's plan, and view() chooses among
 * settled, form and plan from that plan and the balance. The public count, firstDue and note feed
 * both schedule() and agree(). The plan figures are asked of the loaded plan and are zero or empty
 * when there is none. Both writes go through the instalment plan repository and then refresh the
 * fee providers.
 */
#include "features/fees/data/installment_plan_dialog_model.h"

#include "core/core_providers.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/data/refresh_fees.h"
#include "features/fees/domain/fee_write_exception.h"

#include <algorithm>

namespace nivora {

InstallmentPlanDialogModel::InstallmentPlanDialogModel(CoreProviders& core, FeeProviders& fees,
                                                       Challan challan)
    : m_core(core), m_fees(fees), m_challan(std::move(challan)) {
    // today() reads m_core, already bound because members initialise in declaration order and
    // m_core comes first.
    firstDue = defaultFirstDue(m_challan.dueDate, today());
}

QString InstallmentPlanDialogModel::title() const {
    return QStringLiteral("Instalments for ") + m_challan.challanNo;
}

void InstallmentPlanDialogModel::load() {
    m_plan = m_fees.installmentPlanRepository().forChallan(m_challan.id);
    m_loaded = true;
}

InstallmentPlanDialogModel::View InstallmentPlanDialogModel::view() const {
    if (m_plan) {
        return View::plan;
    }
    // A plan is checked first, so it is shown even once the challan is paid off.
    return balance() < Money(1) ? View::settled : View::form;
}

QString InstallmentPlanDialogModel::spreadText() const {
    return QStringLiteral("Spreads the ") + balance().format() +
           QStringLiteral(
               " still owed on this challan over monthly instalments. Nothing is "
               "re-billed. The challan still owes what it owes, and this is what the "
               "parent has agreed to pay against it.");
}

QString InstallmentPlanDialogModel::countLabel(int count) {
    return QString::number(count) + QStringLiteral(" months");
}

QList<Installment> InstallmentPlanDialogModel::schedule() const {
    return InstallmentPlan::schedule(balance(), count, firstDue);
}

QDate InstallmentPlanDialogModel::defaultFirstDue(const QDate& dueDate, const QDate& today) {
    // Counting from the 1st keeps addMonths from clamping a day: on 15 December this gives 1
    // January of the next year.
    const QDate month = QDate(today.year(), today.month(), 1).addMonths(1);
    // An invalid due date falls back to the 1st.
    const int day = dueDate.isValid() ? dueDate.day() : 1;
    // A due day of 31 in a month of 30 is its 30th, never the 1st of the month after.
    return QDate(month.year(), month.month(), std::min(day, month.daysInMonth()));
}

Money InstallmentPlanDialogModel::agreed() const {
    return m_plan ? m_plan->total() : Money();
}

Money InstallmentPlanDialogModel::paidSoFar() const {
    return m_plan ? m_plan->paidTowards(m_challan) : Money();
}

Money InstallmentPlanDialogModel::behind() const {
    return m_plan ? m_plan->behindOn(m_challan, today()) : Money();
}

QList<std::pair<Installment, InstallmentStatus>> InstallmentPlanDialogModel::statuses() const {
    return m_plan ? m_plan->statusOn(m_challan, today())
                  : QList<std::pair<Installment, InstallmentStatus>>();
}

QString InstallmentPlanDialogModel::numberText(int seq, int count) {
    return QString::number(seq) + QStringLiteral(" of ") + QString::number(count);
}

qint64 InstallmentPlanDialogModel::agree() {
    // A note of only spaces is sent as no note at all.
    const QString trimmed = note.trimmed();
    const qint64 planId = m_fees.installmentPlanRepository().create(
        balance(), m_challan.id, count, firstDue,
        trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed), m_challan.studentId);
    refreshFees(m_fees);
    return planId;
}

void InstallmentPlanDialogModel::cancelPlan() {
    // Checked before any write: with no loaded plan nothing is removed.
    if (!m_plan) {
        throw FeeWriteException(
            QStringLiteral("That plan no longer exists. It may have been cancelled already."));
    }
    m_fees.installmentPlanRepository().remove(m_plan->id);
    // Dropped at once, so view() moves to the form or settled without another load().
    m_plan.reset();
    refreshFees(m_fees);
}

QDate InstallmentPlanDialogModel::today() const {
    return m_core.clock().today();
}

}  // namespace nivora
