/*
 * Gives the payment, void and charge-edit tests a school with May 2025 already billed, builders
 * for typical receipts, and recorders that check the fee rules after each write. Each receipt
 * recorded through record() adds its returned number to m_issued, so FeeInvariants also checks
 * that no number handed out so far has lost its rows. The refusal helpers take a snapshot of the
 * fee tables before and after the action and expect the two to be equal, so a refused write must
 * leave nothing behind.
 */
#include "support/fee_desk.h"

#include "core/security/approver_exception.h"
#include "features/fees/domain/fee_write_exception.h"
#include "support/fee_invariants.h"
#include "support/fee_snapshot.h"
#include "support/query_rows.h"
#include "support/refusal.h"

#include <gtest/gtest.h>

namespace nivora::testing {

FeeDesk::FeeDesk() {
    // bill() is given only the year and month, so every test starts from the May challans the
    // class comment lists.
    bill(2025, 5);
}

AppSettings FeeDesk::withFine(Money amount) {
    // Starts from default settings and changes only the late fee, so tests differ from the
    // defaults in the fine alone.
    return AppSettings().copyWith({.fineEnabled = true, .fineAmount = amount});
}

qint64 FeeDesk::line(qint64 studentId, const QString& description, int month) {
    // challanOf throws when the student has no challan for that month; the items are then searched
    // by exact description and the first match wins.
    for (const ChallanItem& item : challans().itemsFor(challanOf(studentId, 2025, month).id)) {
        if (item.description == description) {
            return *item.id;
        }
    }
    // The test is marked failed but goes on, with 0 as the id.
    ADD_FAILURE() << "no line " << description.toStdString();
    return 0;
}

ReceiptRequest FeeDesk::request(qint64 studentId, const QDate& paidOn) {
    return ReceiptRequest{.studentId = studentId, .paidOn = paidOn, .settings = withFine()};
}

QString FeeDesk::record(const ReceiptRequest& receipt) {
    // If recordReceipt throws, the number is never added and the invariants are not checked.
    const QString number = challans().recordReceipt(receipt);
    m_issued << number;
    // The number is added before the check, so the check also demands that this receipt's own rows
    // exist.
    FeeInvariants::expectHeld(database(), m_issued);
    return number;
}

ReceiptRequest FeeDesk::fullReceipt() {
    // Ids are read from the challans billed in the constructor; Computer Fee gets 300 of its 500,
    // which leaves 200 open on that line.
    const qint64 challanId = may(ali).id;
    ReceiptRequest receipt = request(ali);
    receipt.allocations = {{line(ali, QStringLiteral("Tuition Fee")), rupees(2000)},
                           {line(ali, QStringLiteral("Computer Fee")), rupees(300)}};
    receipt.waivers = {{line(ali, QStringLiteral("Exam Fee")), rupees(200)}};
    // The late fee is paid and waived by challan id rather than by line id.
    receipt.finePayments = {{challanId, rupees(60)}};
    receipt.fineWaivers = {{challanId, rupees(40)}};
    receipt.advance = rupees(1000);
    receipt.method = PaymentMethod::cheque;
    receipt.reference = QStringLiteral("CHQ-77");
    receipt.receivedBy = QStringLiteral("Imran");
    return receipt;
}

FamilyReceiptRequest FeeDesk::ahmedReceipt(const QDate& paidOn) {
    return FamilyReceiptRequest{
        .familyId = ahmedFamily,
        .advanceFor = hina,
        .request = {.allocations = {{line(hina, QStringLiteral("Exam Fee")), rupees(1200)},
                                    {line(bilal, QStringLiteral("Tuition Fee")), rupees(2000)}},
                    .waivers = {{line(hina, QStringLiteral("Sports Fee")), rupees(100)}},
                    .advance = rupees(500),
                    .paidOn = paidOn,
                    .settings = withFine()},
    };
}

QString FeeDesk::record(const FamilyReceiptRequest& receipt) {
    const QString number = challans().recordFamilyReceipt(receipt);
    m_issued << number;
    FeeInvariants::expectHeld(database(), m_issued);
    return number;
}

QStringList FeeDesk::rows(const QString& sql) {
    return queryRows(database(), sql);
}

QString FeeDesk::refusal(const std::function<void()>& action) {
    const FeeSnapshot before = FeeSnapshot::of(database());
    // The message comes back whatever it is; only the row comparison below can fail the test here.
    const QString message = refusalOf<FeeWriteException>(action);
    EXPECT_EQ(FeeSnapshot::of(database()).rows, before.rows);
    return message;
}

QString FeeDesk::guardedRefusal(const std::function<void()>& action) {
    const FeeSnapshot before = FeeSnapshot::of(database());
    QString message;
    try {
        action();
        // Reached only when the action returns without throwing.
        ADD_FAILURE() << "the action was not refused";
    } catch (const FeeWriteException& error) {
        message = error.message();
    } catch (const ApproverException& error) {
        message = error.message();
    }
    // Any other exception type passes straight through, and this comparison is then skipped.
    EXPECT_EQ(FeeSnapshot::of(database()).rows, before.rows);
    return message;
}

}  // namespace nivora::testing
