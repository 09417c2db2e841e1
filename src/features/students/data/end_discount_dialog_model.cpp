/*
 * Backs the end-discount dialog. The constructor picks the current month, and setMonth() keeps any
 * chosen day as the first of its month. end() verifies the approver's PIN, asks the discount store
 * to end the concession on that month, then refreshes the fee providers.
 */
#include "features/students/data/end_discount_dialog_model.h"

#include "core/core_providers.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/data/refresh_fees.h"
#include "features/students/data/refresh_after_write.h"

namespace nivora {

EndDiscountDialogModel::EndDiscountDialogModel(CoreProviders& core, FeeProviders& fees,
                                               Student student, Concession concession)
    : m_core(core),
      m_fees(fees),
      m_student(std::move(student)),
      m_concession(std::move(concession)) {
    setMonth(m_core.clock().today());
}

QString EndDiscountDialogModel::title() const {
    return QStringLiteral("End ") + m_concession.label() + QStringLiteral(" off");
}

QString EndDiscountDialogModel::explanation() const {
    return m_student.fullName() +
           QStringLiteral(
               " keeps it on every month billed up to and including the one below, "
               "and it stays on record. One that would not have started by then is "
               "removed.");
}

void EndDiscountDialogModel::setMonth(const QDate& month) {
    // Any day picks its month: 2025-06-17 becomes 2025-06-01.
    m_month = QDate(month.year(), month.month(), 1);
}

void EndDiscountDialogModel::end() {
    if (m_ended) {
        return;
    }
    // Verification comes before the write, so a wrong PIN throws with nothing written and m_ended
    // still false, leaving end() free to be tried again.
    const VerifiedApproval approved = m_approval.verify(m_core.approvers());
    m_fees.concessionRepository().end(*m_concession.id, m_month, approved);
    // Set after the write and before the refresh, so a second end() returns early even if
    // refreshing throws.
    m_ended = true;
    refreshAfterWrite([this] { refreshFees(m_fees); });
}

}  // namespace nivora
