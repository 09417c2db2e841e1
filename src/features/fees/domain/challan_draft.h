#pragma once

#include "core/money.h"
#include "features/fees/domain/challan_item.h"
#include "features/students/domain/student.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace nivora {

// The challan one student would get for one month, before anything is written. A skipped
// draft has a reason, no lines and zero gross and concession, but keeps its dates and
// arrears so that the preview can show them.
struct ChallanDraft {
    Student student;
    // 0 when the session has no id.
    qint64 sessionId = 0;
    int periodYear = 0;
    int periodMonth = 1;
    // The first day of the billed month.
    QDate issueDate{};
    QDate dueDate{};
    // Without ids, each with its concession and shares filled.
    QList<ChallanItem> items{};
    Money gross{};
    Money concession{};
    // Printed for information; never part of what the challan asks for.
    Money arrears{};
    // Why the student is not billed; nothing for a billable draft.
    std::optional<QString> skipReason{};
    // On a billable draft of a month whose challan was cancelled before, the mark of that
    // cancellation (CancelledMonth::mark), for the office to see before billing it again.
    std::optional<QString> cancelled{};

    bool isBillable() const { return !skipReason.has_value(); }
    // What the printed challan shows as due in all.
    Money totalDue() const { return gross + arrears - concession; }
    // What the challan itself asks for.
    Money netPayable() const { return gross - concession; }

    bool operator==(const ChallanDraft&) const = default;
};

}  // namespace nivora
