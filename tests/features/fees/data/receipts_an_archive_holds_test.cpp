#include "features/fees/data/challan_repository.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/database/database.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/data/void_receipt_model.h"
#include "support/archive_rows.h"
#include "support/fee_desk.h"
#include "support/fee_snapshot.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>

#include <functional>
#include <utility>

namespace nivora {
namespace {

using testing::FeeDesk;
using testing::FeeSnapshot;

// Puts the whole balance of every line of the challan on the receipt.
void payInFull(ReceiptRequest& request, ChallanRepository& challans, const Challan& challan) {
    for (const ChallanItem& item : challans.itemsFor(challan.id)) {
        if (item.balance() > Money()) {
            request.allocations.append({*item.id, item.balance()});
        }
    }
}

// Two receipts of 15 May 2025 that each pay a March challan of session 2024-25 and something
// of 2025-26: Ali's own pays his May challan too, and the Ahmed family's pays Bilal's March and
// gives Rs. 100 off Hina's May Sports Fee. Then 2024-25, settled and over, is archived, and
// each receipt is kept part in the archive, part in the live data.
class ReceiptsAnArchiveHoldsTest : public ::testing::Test {
protected:
    ReceiptsAnArchiveHoldsTest() {
        const Session current = desk.session;
        const Session older =
            desk.addSession(QStringLiteral("2024-25"), QDate(2024, 4, 1), QDate(2025, 3, 31));
        desk.session = older;
        EXPECT_EQ(desk.bill(2025, 3, AppSettings(), {desk.ali, desk.bilal}), 2);
        desk.session = current;

        ReceiptRequest own{.studentId = desk.ali, .paidOn = QDate(2025, 5, 15)};
        payInFull(own, desk.challans(), desk.challanOf(desk.ali, 2025, 3));
        payInFull(own, desk.challans(), desk.may(desk.ali));
        aliReceipt = desk.record(own);

        FamilyReceiptRequest family{.familyId = desk.ahmedFamily,
                                    .advanceFor = desk.bilal,
                                    .request = {.paidOn = QDate(2025, 5, 15)}};
        payInFull(family.request, desk.challans(), desk.challanOf(desk.bilal, 2025, 3));
        family.request.waivers.insert(desk.line(desk.hina, QStringLiteral("Sports Fee")),
                                      testing::rupees(100));
        familyReceipt = desk.record(family);

        archived = desk.archive(*older.id);
    }

    QStringList rows(const char* sql) { return desk.rows(QString::fromUtf8(sql)); }

    // Ali's own receipt, from Ali, and the family's, from Hina whose part is live, are refused
    // in the sentence `sentenceFor` gives for the receipt's number, and nothing is written.
    void expectBothRefusedWhole(const std::function<QString(const QString&)>& sentenceFor) {
        const char* const paidSql =
            "SELECT receipt_no, SUM(amount) FROM payments GROUP BY receipt_no ORDER BY receipt_no;";
        const QStringList paid = rows(paidSql);
        const std::pair<qint64, QString> cases[] = {{desk.ali, aliReceipt},
                                                    {desk.hina, familyReceipt}};
        for (const auto& [student, number] : cases) {
            SCOPED_TRACE(number.toStdString());
            const ReceiptRef receipt = ReceiptRef::numbered(number);
            const QString sentence = sentenceFor(number);
            EXPECT_EQ(desk.challans().archivedPartOf(student, receipt), sentence);
            EXPECT_EQ(desk.guardedRefusal([&] {
                desk.challans().voidReceipt(student, receipt, QStringLiteral("Wrong month"),
                                            desk.approval());
            }),
                      sentence);
        }
        EXPECT_TRUE(rows("SELECT * FROM voided_receipts;").isEmpty());
        EXPECT_EQ(rows(paidSql), paid);
    }

    // A receipt of Sara's wholly live, dated `paidOn`, is voided as ever.
    void expectALiveReceiptVoided(const QDate& paidOn) {
        ReceiptRequest live{.studentId = desk.sara, .paidOn = paidOn};
        payInFull(live, desk.challans(), desk.may(desk.sara));
        const QString saras = desk.record(live);
        EXPECT_FALSE(desk.challans().archivedPartOf(desk.sara, ReceiptRef::numbered(saras)));
        desk.challans().voidReceipt(desk.sara, ReceiptRef::numbered(saras),
                                    QStringLiteral("Wrong month"), desk.approval());
        EXPECT_EQ(rows("SELECT receipt_no FROM voided_receipts;"), QStringList{saras});
    }

    FeeDesk desk;
    QString aliReceipt;
    QString familyReceipt;
    ArchivedSession archived;
};

// Voiding only the live part would leave the archived part counted as collected on 15 May
// for a receipt the office sees as voided, and an archive is never written into: the void is
// refused whole, from the student whose part is live, in a sentence naming the session.
TEST_F(ReceiptsAnArchiveHoldsTest, AVoidIsRefusedWholeNamingTheArchivedSession) {
    ASSERT_EQ(aliReceipt, QStringLiteral("R-2505-0001"));
    ASSERT_EQ(familyReceipt, QStringLiteral("R-2505-0002"));
    expectBothRefusedWhole([](const QString& receipt) {
        return QStringLiteral("Part of receipt %1 is kept in the archive of the session 2024-25, "
                              "which is never changed, so this receipt cannot be voided.")
            .arg(receipt);
    });
    expectALiveReceiptVoided(QDate(2025, 5, 15));
}

// An archive recorded before the live data kept its receipts, whose file has not been read
// since, may hold part of any receipt up to the day it was made: such a receipt is refused
// whole, naming the file to put back, rather than voided in part. A receipt of a later day is
// voided as ever.
TEST_F(ReceiptsAnArchiveHoldsTest, AReceiptAnArchiveNotYetReadMayHoldPartOfIsNotVoided) {
    testing::forgetArchiveContents(desk.database(), archived,
                                   QStringLiteral("2025-05-15T10:00:00.000"),
                                   testing::Forgotten::everything);
    expectBothRefusedWhole([this](const QString& receipt) {
        return QStringLiteral("Receipt %1 cannot be voided yet: part of it may be kept in the "
                              "archive of the session 2024-25, and its file %2 has not been read. "
                              "Put that file back in the program's folder, from a backup if need "
                              "be, then close and reopen Nivora.")
            .arg(receipt, QDir::toNativeSeparators(archived.filePath));
    });
    desk.clock().setNow(QDateTime(QDate(2025, 6, 2), QTime(10, 0)));
    expectALiveReceiptVoided(QDate(2025, 6, 2));
}

// The dialog says so as soon as the receipt is chosen, and a void never costs a PIN try.
TEST_F(ReceiptsAnArchiveHoldsTest, TheVoidDialogShowsTheRefusalBeforeAnyPin) {
    AppScope scope{desk.database(), desk.folder(), desk.clock()};
    VoidReceiptModel model(scope.core(), scope.fees(), desk.ali, QStringLiteral("Ali Raza"),
                           ReceiptRef::numbered(aliReceipt));
    ASSERT_TRUE(model.shown());
    EXPECT_TRUE(model.archivedPart()->startsWith(u"Part of receipt R-2505-0001 is kept"));
    EXPECT_FALSE(model.canVoid());
    model.reason = QStringLiteral("Wrong month");
    model.approval().setApprover(model.approvers().constFirst());
    model.approval().setPin(QStringLiteral("9999"));
    EXPECT_EQ(desk.guardedRefusal([&] { model.voidReceipt(); }), *model.archivedPart());
    EXPECT_EQ(rows("SELECT failed_attempts FROM approvers;"), QStringList{"0"});
}

// Removing a charge takes the counter discounts given on it; a receipt whose other rows are
// archived still has them, as it had before the archive took them, and keeps its number.
TEST_F(ReceiptsAnArchiveHoldsTest, AChargeWhoseDiscountIsAllThatIsLiveOfAReceiptCanGo) {
    desk.challans().removeCharge(desk.line(desk.hina, QStringLiteral("Sports Fee")),
                                 QStringLiteral("Nadia"), QStringLiteral("No sports this year"));
    EXPECT_TRUE(rows("SELECT * FROM payment_waivers;").isEmpty());
    EXPECT_EQ(rows("SELECT receipt_no, paid_on FROM archived_receipts ORDER BY receipt_no;"),
              (QStringList{"R-2505-0001|2025-05-15", "R-2505-0002|2025-05-15"}));
}

}  // namespace
}  // namespace nivora
