#pragma once

#include "core/settings/app_settings.h"
#include "features/fees/domain/family_receipt_request.h"
#include "features/fees/domain/receipt_request.h"
#include "support/fixture_school.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

namespace nivora::testing {

// The fixture school with May 2025 billed for everyone (due on the 10th), and the questions
// the tests of payments, voids and charge edits ask of it. May's challans:
//   QV-2505-0001 Ali    Tuition Fee 2,000, Computer Fee 500, Exam Fee 1,000
//   QV-2505-0002 Sara   Tuition Fee 2,000 less 200, Computer Fee 500, Admission Fee 5,000,
//                       Exam Fee 1,000
//   QV-2505-0003 Bilal  Tuition Fee 2,500 less 500, Exam Fee 1,200, Sports Fee 300
//   QV-2505-0004 Hina   Tuition Fee 2,500 less 250, Exam Fee 1,200, Sports Fee 300
class FeeDesk : public FixtureSchool {
public:
    FeeDesk();

    // A late fee of `amount` once a challan is overdue.
    static AppSettings withFine(Money amount = Money::fromRupees(100));

    Challan may(qint64 studentId) { return challanOf(studentId, 2025, 5); }
    // The id of the student's line of that text on the month's challan.
    qint64 line(qint64 studentId, const QString& description, int month = 5);
    // An empty receipt of the student dated `paidOn`, with the late fee on.
    static ReceiptRequest request(qint64 studentId, const QDate& paidOn = QDate(2025, 5, 15));
    // Records the receipt and checks that the fee tables still keep every rule.
    QString record(const ReceiptRequest& receipt);
    // A receipt that does everything, dated 15 May when May's challans are overdue: Ali pays
    // his Tuition Fee (2,000) and 300 of his Computer Fee, is given 200 off his Exam Fee, pays
    // 60 of the late fee and is given the other 40 off, and leaves 1,000 as an advance; by
    // cheque CHQ-77, taken by Imran.
    ReceiptRequest fullReceipt();
    // The Ahmed family pays Hina's Exam Fee (1,200) and Bilal's Tuition Fee (2,000), is given
    // 100 off Hina's Sports Fee and leaves 500 held for Hina.
    FamilyReceiptRequest ahmedReceipt(const QDate& paidOn = QDate(2025, 5, 8));
    // Records the family receipt and checks that the fee tables still keep every rule.
    QString record(const FamilyReceiptRequest& receipt);
    // Every number record() was given, in order, for the rule that no receipt vanishes.
    const QStringList& issuedReceipts() const { return m_issued; }

    // Every row of a query, its columns joined by "|" ("NULL" for a null).
    QStringList rows(const QString& sql);
    // The message of the FeeWriteException that `action` throws, after checking that it left
    // every fee table as it was.
    QString refusal(const std::function<void()>& action);
    // The same for a guarded write, refused by the engine or by the approval before it: the
    // message of the FeeWriteException or ApproverException it throws.
    QString guardedRefusal(const std::function<void()>& action);

private:
    QStringList m_issued;
};

}  // namespace nivora::testing
