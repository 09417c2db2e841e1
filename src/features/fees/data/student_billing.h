#pragma once

#include "core/academics/session.h"
#include "features/fees/domain/challan_draft.h"
#include "features/students/domain/student.h"

#include <QDate>
#include <QList>

namespace nivora {

class CoreProviders;
class FeeProviders;

// The billing run for one student, month by month, as the bill ahead and extra charge dialogs
// run it: the student's session is the session of their class, and each month's draft comes
// from the same builder as the monthly run, priced with the fee structure, the discounts and
// the settings as they stand at the moment it is built. Reads only; the dialogs commit.
class StudentBilling {
public:
    StudentBilling(CoreProviders& core, FeeProviders& fees, Student student);

    const Student& student() const { return m_student; }

    // The session of the student's class, read now. Refused with a FeeWriteException when the
    // class or its session is no longer there, or the session is archived.
    Session session() const;
    // The session's billing months from the month of the student's admission on: a month
    // that ended before they came is never offered for billing.
    QList<QDate> months(const Session& session) const;
    // One draft per month given (each the first day of its month), in that order, skipped ones
    // included. The fee heads, the fee grid and the settings are read once for all of them.
    QList<ChallanDraft> drafts(const Session& session, const QList<QDate>& months) const;

private:
    CoreProviders& m_core;
    FeeProviders& m_fees;
    Student m_student;
};

}  // namespace nivora
