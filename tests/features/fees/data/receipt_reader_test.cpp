#include "features/fees/data/receipt_reader.h"

#include "app/app_scope.h"
#include "core/database/archived_session.h"
#include "core/database/database.h"
#include "core/printing/print_page_size.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/domain/challan_print_exception.h"
#include "support/archive_rows.h"
#include "support/pdf_tools.h"
#include "support/print_checks.h"
#include "support/split_receipt_school.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

#include <functional>

namespace nivora::testing {
namespace {

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A receipt as the office meets it: read back, and printed as pdftotext reads the PDF.
struct Seen {
    std::optional<Receipt> receipt;
    QString text;
};

// Receipts of 5 April 2025 that pay March challans of session 2024-25 and April challans of
// 2025-26, read through the program's own providers before and after 2024-25 is archived.
class ReceiptAcrossArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PdfTools::available()) {
            GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo, pdfimages) are not installed";
        }
    }

    // Ali pays his March challan and his April challan in full.
    QString alisTwoMonths() {
        ReceiptRequest request{.studentId = school.ali, .paidOn = aprilFifth};
        request.allocations =
            school.inFull(school.ali, 2025, 3) + school.inFull(school.ali, 2025, 4);
        return school.challans().recordReceipt(request);
    }

    // The Ahmed family pays Bilal's March challan and Hina's April challan, and leaves 500
    // held for Hina: Bilal's part of it goes to the archive whole.
    QString ahmedsTwoMonths() {
        FamilyReceiptRequest family{.familyId = school.ahmedFamily, .advanceFor = school.hina};
        family.request.allocations =
            school.inFull(school.bilal, 2025, 3) + school.inFull(school.hina, 2025, 4);
        family.request.advance = rupees(500);
        family.request.paidOn = aprilFifth;
        return school.challans().recordFamilyReceipt(family);
    }

    // Part of what Bilal owes for April, on a receipt of its own.
    QString bilalsApril(Money amount, const QDate& paidOn) {
        const PaymentAllocation tuition = school.inFull(school.bilal, 2025, 4).constFirst();
        return school.challans().recordReceipt(ReceiptRequest{
            .studentId = school.bilal,
            .allocations = {{tuition.itemId, amount}},
            .paidOn = paidOn,
        });
    }

    Seen seen(const QString& number) {
        FeeProviders& fees = scope.fees();
        return {fees.challanRepository().receiptByNo(number),
                PdfTools::rawText(
                    fees.receiptPrintServiceProvider.read()->build(number, PrintPageSize::a5))};
    }

    // The sentence the print of the receipt is refused with; empty when it prints.
    QString refusal(const QString& number) {
        try {
            seen(number);
        } catch (const ChallanPrintException& refused) {
            return refused.message();
        }
        return QString();
    }

    qint64 livePayments(const QString& number) {
        return school.database().scalar(
            QStringLiteral("SELECT COUNT(*) FROM payments WHERE receipt_no = ?;"), number);
    }

    const QDate aprilFifth{2025, 4, 5};
    SplitReceiptSchool school;
    AppScope scope{school.database(), school.folder(), school.clock()};
};

TEST_F(ReceiptAcrossArchiveTest, AReceiptPartlyArchivedPrintsAsItDidBefore) {
    struct Case {
        QString number;
        QStringList printed;
    };
    const QList<Case> cases = {
        {alisTwoMonths(), {"Student: Ali Raza", "Mar 25 Tuition Fee", "Apr 25 Tuition Fee"}},
        {ahmedsTwoMonths(),
         {"Family: Ahmed", "Children: Bilal Ahmed, Hina Ahmed", "Mar 25 Bilal Ahmed: Tuition Fee",
          "Apr 25 Hina Ahmed: Tuition Fee", "Held as advance for coming months Rs. 500/-"}},
    };
    QMap<QString, Seen> before;
    QMap<QString, qint64> paymentsBefore;
    for (const Case& receipt : cases) {
        before.insert(receipt.number, seen(receipt.number));
        paymentsBefore.insert(receipt.number, livePayments(receipt.number));
    }

    const ArchivedSession archived = school.archiveOlder();
    const QByteArray archiveFile = fileBytes(archived.filePath);
    for (const Case& receipt : cases) {
        SCOPED_TRACE(receipt.number.toStdString());
        // The March part of it left the live data with the session.
        ASSERT_LT(livePayments(receipt.number), paymentsBefore.value(receipt.number));
        const Seen& was = before[receipt.number];
        const Seen now = seen(receipt.number);
        ASSERT_TRUE(now.receipt.has_value());
        EXPECT_EQ(*now.receipt, *was.receipt);
        EXPECT_EQ(now.text, was.text);
        EXPECT_TRUE(PrintChecks::inOrder(
            now.text, receipt.printed + QStringList{QStringLiteral("Total received ") +
                                                    was.receipt->total().format()}));
    }
    EXPECT_EQ(fileBytes(archived.filePath), archiveFile);
}

TEST_F(ReceiptAcrossArchiveTest, AReceiptWhollyLiveReadsAsBeforeAndNeedsNoArchive) {
    ahmedsTwoMonths();
    alisTwoMonths();
    // The first is of a day the archive answers for, as its March payments are of that day;
    // the second of a day after everything it holds.
    const QString sameDay = bilalsApril(rupees(1000), aprilFifth);
    const QString dayAfter = bilalsApril(rupees(500), QDate(2025, 4, 6));
    const Seen sameDayBefore = seen(sameDay);
    const Seen dayAfterBefore = seen(dayAfter);

    const ArchivedSession archived = school.archiveOlder();
    const Seen sameDayNow = seen(sameDay);
    EXPECT_EQ(sameDayNow.receipt, sameDayBefore.receipt);
    EXPECT_EQ(sameDayNow.text, sameDayBefore.text);

    // Without the archive both still print: the live data knows which receipts the archive
    // holds part of, and no archive is opened for any other.
    ASSERT_TRUE(QFile::remove(archived.filePath));
    EXPECT_EQ(seen(sameDay).text, sameDayBefore.text);
    const Seen dayAfterNow = seen(dayAfter);
    EXPECT_EQ(dayAfterNow.receipt, dayAfterBefore.receipt);
    EXPECT_EQ(dayAfterNow.text, dayAfterBefore.text);
}

TEST_F(ReceiptAcrossArchiveTest, AnArchiveThatCannotBeReadStopsTheReceipt) {
    const QString number = alisTwoMonths();
    ahmedsTwoMonths();
    const ArchivedSession archived = school.archiveOlder();

    struct Case {
        const char* what;
        std::function<bool()> damage;
        QString why;
    };
    const QList<Case> cases = {
        {"emptied", [&] { return QFile::resize(archived.filePath, 0); },
         QStringLiteral("could not be read (the file is empty)")},
        {"removed", [&] { return QFile::remove(archived.filePath); }, QStringLiteral("is missing")},
    };
    for (const Case& broken : cases) {
        SCOPED_TRACE(broken.what);
        ASSERT_TRUE(broken.damage());
        EXPECT_EQ(refusal(number),
                  "Receipt " + number +
                      " cannot be printed: part of it may be in the archived session 2024-25, "
                      "and its archive file " +
                      QDir::toNativeSeparators(archived.filePath) + " " + broken.why +
                      ". Put that file back in the program's folder, from a backup if need be, "
                      "then print the receipt again.");
    }
}

// An archive recorded before the live data kept its receipts, whose file has not been read
// since (the database was carried to a new PC without its archives folder), bears only its
// session's dates, 1 April 2024 to 31 March 2025; yet it may hold part of a receipt of any
// day up to the one it was made on. Such a receipt is refused rather than printed short of
// its March money, and one dated after that day prints as before.
TEST_F(ReceiptAcrossArchiveTest, AReceiptAnArchiveNotYetReadMayHoldIsNeverPrintedShort) {
    const QString split = alisTwoMonths();
    ahmedsTwoMonths();
    const QString later = bilalsApril(rupees(500), QDate(2025, 4, 12));
    const Seen laterBefore = seen(later);
    const ArchivedSession archived = school.archiveOlder();
    forgetArchiveContents(school.database(), archived, QStringLiteral("2025-04-10T10:00:00.000"),
                          Forgotten::everything);

    EXPECT_EQ(refusal(split), "Receipt " + split +
                                  " cannot be printed: part of it may be in the archived session "
                                  "2024-25, and its archive file " +
                                  QDir::toNativeSeparators(archived.filePath) +
                                  " is missing. Put that file back in the program's folder, "
                                  "from a backup if need be, then print the receipt again.");
    const Seen laterNow = seen(later);
    EXPECT_EQ(laterNow.receipt, laterBefore.receipt);
    EXPECT_EQ(laterNow.text, laterBefore.text);
}

}  // namespace
}  // namespace nivora::testing
