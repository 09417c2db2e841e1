#pragma once

#include "core/security/approver.h"

#include <QString>

#include <utility>

namespace nivora {

// Proof that a person typed their right PIN: only Approvers creates one, after a successful
// check, so a guarded write that asks for it cannot be reached without an approval. It
// carries who approved, for the write to record as its approver and as who did it.
class VerifiedApproval {
public:
    const Approver& approver() const { return m_approver; }
    qint64 approverId() const { return m_approver.id(); }
    const QString& name() const { return m_approver.name(); }

private:
    friend class Approvers;

    explicit VerifiedApproval(Approver approver) : m_approver(std::move(approver)) {}

    Approver m_approver;
};

}  // namespace nivora
