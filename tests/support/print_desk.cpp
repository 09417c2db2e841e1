/*
 * Builds the print fixture on top of FeeDesk: the constructor creates three repositories over the
 * desk's shared database and clock, then writes an April bill, a part payment, two receipts and an
 * instalment plan in that order.
 */
#include "support/print_desk.h"

#include "support/test_logo.h"

namespace nivora::testing {

// ledgerStore takes challanStore and planStore, so those two must be declared, and therefore
// built, before it.
PrintDesk::PrintDesk()
    : challanStore(std::make_shared<ChallanRepository>(database(), clock())),
      planStore(std::make_shared<InstallmentPlanRepository>(database(), clock())),
      ledgerStore(
          std::make_shared<LedgerRepository>(database(), challanStore, planStore, clock())) {
    // April must be billed first, because the payment is made against Ali's April challan.
    bill(2025, 4);
    pay(challanOf(ali, 2025, 4).id, rupees(1500), QDate(2025, 4, 20),
        QStringLiteral("R-2504-0001"));
    aliReceipt = record(fullReceipt());
    ahmedReceiptNo = record(ahmedReceipt());
    const Challan aliMay = may(ali);
    // Spreads the whole of Ali's May balance over 3 instalments starting 20 May.
    planStore->create(aliMay.balance(), aliMay.id, 3, QDate(2025, 5, 20), std::nullopt, ali);
}

SchoolProfile PrintDesk::profile() {
    SchoolProfile school;
    school.name = QStringLiteral("Green Valley School");
    school.address = QStringLiteral("12 Canal Road, Lahore");
    school.phones = {{QStringLiteral("Office"), QStringLiteral("042-1234567")},
                     {QStringLiteral("Principal"), QStringLiteral("0300-1234567")}};
    return school;
}

QByteArray PrintDesk::logo() {
    return testLogoPng();
}

}  // namespace nivora::testing
