#pragma once

#include "core/settings/school_profile.h"
#include "features/fees/data/challan_repository.h"
#include "features/fees/data/installment_plan_repository.h"
#include "features/fees/data/ledger_repository.h"
#include "support/fee_desk.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace nivora::testing {

// The fee desk as the print services see it: a letterhead with a logo, the repositories they
// read through, and a history worth printing. On top of May (see FeeDesk):
//   April 2025 billed for everyone (Ali's QV-2504-0001: Tuition 2,000, Computer 500,
//   Admission 5,000, Sports 300), and Ali paid 1,500 of it on 20 April as R-2504-0001;
//   the full receipt of 15 May (R-2505-0001) and the Ahmed family's of 8 May (R-2505-0002);
//   Ali's May balance of 1,000 spread over three instalments from 20 May.
class PrintDesk : public FeeDesk {
public:
    PrintDesk();

    // Green Valley School, 12 Canal Road, Lahore, an office and a principal's phone.
    static SchoolProfile profile();
    // A small PNG.
    static QByteArray logo();

    std::shared_ptr<ChallanRepository> challanStore;
    std::shared_ptr<InstallmentPlanRepository> planStore;
    std::shared_ptr<LedgerRepository> ledgerStore;
    QString aliReceipt;
    QString ahmedReceiptNo;
};

}  // namespace nivora::testing
