#pragma once

#include "core/security/approval_controller.h"
#include "features/fees/domain/concession.h"
#include "features/students/domain/student.h"

#include <QDate>
#include <QString>

namespace nivora {

class CoreProviders;
class FeeProviders;

// What the end-discount dialog holds and does, without widgets: the last month a standing
// discount applies to and the approver's PIN. A month before the discount's start removes it,
// unless a month it covers has already been billed, which the discount store refuses.
class EndDiscountDialogModel {
public:
    EndDiscountDialogModel(CoreProviders& core, FeeProviders& fees, Student student,
                           Concession concession);
    EndDiscountDialogModel(const EndDiscountDialogModel&) = delete;
    EndDiscountDialogModel& operator=(const EndDiscountDialogModel&) = delete;

    const Concession& concession() const { return m_concession; }
    // "End 10% off".
    QString title() const;
    // What ending it does, naming the student.
    QString explanation() const;

    // The first day of the last month it applies to; the current month at first.
    const QDate& month() const { return m_month; }
    void setMonth(const QDate& month);

    ApprovalController& approval() { return m_approval; }

    // Verifies the approver's PIN, ends the discount and refreshes the fee providers. Throws
    // ApproverException or ConcessionWriteException with the sentence to show; anything else
    // that fails passes on. Once ended, it writes nothing more.
    void end();
    bool isEnded() const { return m_ended; }

private:
    CoreProviders& m_core;
    FeeProviders& m_fees;
    Student m_student;
    Concession m_concession;
    QDate m_month;
    ApprovalController m_approval;
    bool m_ended = false;
};

}  // namespace nivora
