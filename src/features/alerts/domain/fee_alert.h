#pragma once

#include "core/money.h"
#include "features/alerts/domain/alert_severity.h"
#include "features/students/domain/student_status.h"

#include <QString>

#include <optional>

namespace nivora {

// One student who owes money that is overdue or falls due within three days.
struct FeeAlert {
    qint64 studentId = 0;
    QString fullName;
    QString fatherName;
    QString grNo;
    // The class name, " - " and the section.
    QString className;
    std::optional<QString> guardianPhone;
    // The student's positive challan balances not on a plan being kept, due or not yet due.
    Money outstanding;
    // Days from the oldest of those due dates to today; negative while it is still ahead.
    int days = 0;
    // How many such challans.
    int unpaid = 0;
    AlertSeverity severity = AlertSeverity::info;
    StudentStatus status = StudentStatus::active;

    bool operator==(const FeeAlert&) const = default;
};

}  // namespace nivora
