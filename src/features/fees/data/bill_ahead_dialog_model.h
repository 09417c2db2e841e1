#pragma once

#include "core/money.h"
#include "features/fees/data/student_billing.h"
#include "features/fees/domain/challan_draft.h"
#include "features/students/domain/student.h"

#include <QList>
#include <QString>

#include <optional>

namespace nivora {

class CoreProviders;
class FeeProviders;

// What the bill ahead dialog holds and does, without widgets: every month of a student's
// session from their admission on that has no challan yet, each built as the monthly run
// would build it now, and the storing of them one month at a time, oldest first, each month a
// write of its own. A month whose challan was cancelled before is listed with the mark of that
// cancellation, so it is never billed again unseen.
//
// A run that fails part-way keeps the months stored before the failure: they leave the list,
// the fee providers are refreshed, and the next run starts at the month that failed.
class BillAheadDialogModel {
public:
    BillAheadDialogModel(CoreProviders& core, FeeProviders& fees, Student student);

    // "Bill the rest of the session for " and the student's name.
    QString title() const;

    // Builds the drafts of every month of the session, keeping the billable ones. Throws
    // whatever the reads throw, leaving the model unloaded.
    void load();
    bool isLoaded() const { return m_loaded; }
    // The months still to bill, oldest first.
    const QList<ChallanDraft>& drafts() const { return m_drafts; }
    // When there is nothing to bill, why: "Every month of this session is already billed.",
    // or the reason the months that have no challan cannot be billed.
    QString nothingToBillText() const;

    // "Apr 2025".
    static QString monthLabel(const ChallanDraft& draft);
    // The descriptions of the draft's lines, joined by ", ".
    static QString linesText(const ChallanDraft& draft);
    // "1 month", "9 months".
    static QString monthsText(int count);
    // Gross less concession over every draft listed.
    Money total() const;
    // "Bill 9 months".
    QString billLabel() const;

    // Stores the listed months one by one, oldest first, and refreshes the fee providers;
    // returns how many months have been stored by every run so far. When a month fails, the
    // months stored before it leave the list, the fee providers are refreshed when anything
    // was stored, and the failure passes on: FeeWriteException with the sentence to show, or
    // whatever else failed.
    int bill();
    // How many months every run so far has stored.
    int billed() const { return m_billed; }
    // After a failure part-way: "1 month billed before the failure. The months below are not
    // billed yet."; nothing before anything is stored.
    std::optional<QString> storedText() const;

private:
    StudentBilling m_billing;
    FeeProviders& m_fees;
    CoreProviders& m_core;
    bool m_loaded = false;
    QList<ChallanDraft> m_drafts;
    // The reason of the first month without a challan that cannot be billed.
    std::optional<QString> m_blocked;
    int m_billed = 0;
};

}  // namespace nivora
