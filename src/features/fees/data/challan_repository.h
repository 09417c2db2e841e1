#pragma once

#include "core/academics/academic_maps.h"
#include "core/academics/fee_head.h"
#include "core/academics/session.h"
#include "core/money.h"
#include "core/security/verified_approval.h"
#include "features/fees/data/receipt_numbering.h"
#include "features/fees/data/receipt_reader.h"
#include "features/fees/domain/cancelled_month.h"
#include "features/fees/domain/challan.h"
#include "features/fees/domain/challan_draft.h"
#include "features/fees/domain/challan_fee_trails.h"
#include "features/fees/domain/challan_filters.h"
#include "features/fees/domain/challan_item.h"
#include "features/fees/domain/challan_item_edit.h"
#include "features/fees/domain/challan_row.h"
#include "features/fees/domain/concession_share.h"
#include "features/fees/domain/family_receipt_request.h"
#include "features/fees/domain/leaving_challan.h"
#include "features/fees/domain/leaving_picture.h"
#include "features/fees/domain/leaving_plan.h"
#include "features/fees/domain/new_charge.h"
#include "features/fees/domain/outstanding_charge.h"
#include "features/fees/domain/pass_out_result.h"
#include "features/fees/domain/payment.h"
#include "features/fees/domain/payment_method.h"
#include "features/fees/domain/receipt.h"
#include "features/fees/domain/receipt_ref.h"
#include "features/fees/domain/receipt_request.h"
#include "features/fees/domain/receipt_summary.h"
#include "features/fees/domain/student_concessions.h"
#include "features/students/domain/student.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace nivora {

class AppSettings;
class ArchiveQueryService;
class Clock;
class Database;
class Statement;
struct ReceiptRows;

// The fee store over the one open connection: challans with their lines, payments and
// advances. Reads pass database errors on; every write of several rows is one transaction,
// refused or failed as FeeWriteException with nothing left behind.
//
// The class spreads over one source file per concern: challan_repository.cpp (reads),
// challan_repository_billing.cpp (the billing run), challan_repository_trail.cpp (the fee
// trail), challan_repository_ledger.cpp (a student's lines and edits read whole),
// challan_repository_payments.cpp (recording receipts), challan_repository_receipts.cpp
// (reading them back, a printable receipt through ReceiptReader), challan_repository_voids.cpp
// (voiding them), challan_repository_refunds.cpp (paying advances back),
// challan_repository_edits.cpp (charge edits on an issued challan),
// challan_repository_cancellations.cpp (cancelling a challan) and challan_repository_leaving.cpp
// (leaving the school, passing out a class).
class ChallanRepository {
public:
    // `archives`, when given, lets a receipt that archiving split be read back whole from the
    // archive files (receiptByNo); without it receipts are read from the live data alone.
    ChallanRepository(Database& database, const Clock& clock,
                      std::shared_ptr<const ArchiveQueryService> archives = nullptr)
        : m_database(database),
          m_clock(clock),
          m_receiptNumbers(database),
          m_receipts(database, std::move(archives)) {}

    // The clock its dates are read from; what is printed "now" reads the same clock.
    const Clock& clock() const { return m_clock; }

    // Reads.

    // The fee screen's list: newest billed month first, then by the leading number of the
    // roll number (students without one first), then by name. The status is tested in
    // memory against today.
    QList<ChallanRow> list(const ChallanFilters& filters) const;
    std::optional<ChallanRow> rowById(qint64 challanId) const;
    std::optional<Challan> byId(qint64 challanId) const;
    // Oldest billed month first.
    QList<Challan> forStudent(qint64 studentId) const;
    // In line id order.
    QList<ChallanItem> itemsFor(qint64 challanId) const;
    // Newest first.
    QList<ChallanItemEdit> chargeEdits(qint64 challanId) const;
    // Newest payment date first, then newest id.
    QList<Payment> paymentsForStudent(qint64 studentId) const;
    // Every line of the student's challans that still has a balance, oldest billed month
    // first, then by line.
    QList<OutstandingCharge> outstandingFor(qint64 studentId) const;
    // What the student's advances still hold.
    Money advanceBalanceFor(qint64 studentId) const;
    bool hasInstallmentPlan(qint64 challanId) const;
    // Every line text ever billed, in byte order.
    QStringList chargeNames() const;
    // Newest first.
    QList<int> billedYears() const;
    // The fee codes and paid months of every challan of the student, in two queries.
    ChallanFeeTrails feeTrailsFor(qint64 studentId) const;
    // The lines of every challan of the student in one query, by challan id, each list in
    // line id order as itemsFor gives it; a challan without lines has no entry.
    QHash<qint64, QList<ChallanItem>> itemsForStudent(qint64 studentId) const;
    // The edit logs of every challan of the student in one query, by challan id, each newest
    // first as chargeEdits gives it; a challan without edits has no entry.
    QHash<qint64, QList<ChallanItemEdit>> chargeEditsForStudent(qint64 studentId) const;

    // The billing run.

    // One draft per student, in the order given, writing nothing. The maps are keyed by
    // class id (fee grid, term charges of the month, seasonal heads of the month) and by
    // student id (the discounts active in the month); a missing entry counts as empty. A month
    // an archive billed for a student is skipped as billed; one that an archive whose file
    // has not been read may have billed or numbered is refused as FeeWriteException.
    QList<ChallanDraft> preview(const QList<Student>& students, const Session& session, int year,
                                int month, const AppSettings& settings,
                                const QList<FeeHead>& feeHeads, const FeeGrid& feeGrid,
                                const FeeGrid& termCharges, const SeasonalMap& seasonalHeads,
                                const QHash<qint64, StudentConcessions>& concessions) const;
    // Writes the drafts that have no skip reason in one transaction, numbering each from the
    // challan number format, then spends the advances their students hold on their open
    // challans, oldest first. Returns how many challans were written; 0, writing nothing,
    // when no draft is billable. A draft in an archived session refuses the whole run, and so
    // does one whose month an archive billed, or may have billed or numbered while its file
    // has not been read (as the preview does).
    int commit(const QList<ChallanDraft>& drafts, const AppSettings& settings);
    // The name the session was archived under; nothing while it is live. Its records are kept
    // whole in the archive, which is never written into, so no challan is written in it again.
    std::optional<QString> archivedSessionName(qint64 sessionId) const;
    // A ChallanBuilder::periodKey for every month the student has a challan for, live or in
    // an archive.
    QSet<QString> billedPeriods(qint64 studentId) const;
    // The name of the archived session whose archive holds the student's challan of that
    // month; nothing when none does. An archive is never written into, so nothing goes on it.
    std::optional<QString> archivedChallanOf(qint64 studentId, int year, int month) const;
    // By student, the latest cancellation of the month's challan of every student whose
    // challan of that month was cancelled, as logged in the adjustments.
    QHash<qint64, CancelledMonth> cancelledIn(int year, int month) const;
    // The positive balances of the student's challans of months before this one.
    Money arrearsFor(qint64 studentId, int year, int month) const;
    std::optional<Challan> forStudentPeriod(qint64 studentId, int year, int month) const;

    // The sentence for a challan number format that cannot tell the challans of a month
    // apart.
    static QString formatWithoutSequenceMessage();

    // Payments.

    // Records one visit to the fee counter as one numbered receipt: the payments with their
    // allocations, the counter discounts, the late fee where it has fallen due, its payment
    // and discount, and the advance, all in one transaction. Everything is checked before
    // anything is written; every charge must be the student's. Returns the receipt number.
    QString recordReceipt(const ReceiptRequest& request);
    // The same for several children of one family under one number; every charge must be a
    // child's, and an advance must be held for one of them.
    QString recordFamilyReceipt(const FamilyReceiptRequest& request);

    // Receipts read back.

    // The printable receipt across every student on it; nothing when no payment and no
    // advance carries the number. Its part in an archive is read too (see ReceiptReader),
    // which throws ChallanPrintException when that archive cannot be read.
    std::optional<Receipt> receiptByNo(const QString& receiptNo) const;
    // The student's receipts, one per number on their payments, advances or discounts and one
    // per payment entered without a number, newest date first.
    QList<ReceiptSummary> receiptsFor(qint64 studentId) const;
    // The names of the other students whose rows carry the receipt's number on the same
    // date, by student id: those a void of the receipt undoes too.
    QStringList receiptSharedWith(qint64 studentId, const ReceiptRef& receipt) const;

    // Reversals, with the approval of the person who allowed them, who is recorded as having
    // done them.

    // Undoes the receipt for the student and for everyone else whose rows carry its number on
    // the same date: its discounts, its payments and those later drawn from its advance, the
    // advance itself and a late fee that no payment and no other receipt's discount supports
    // any more. One voided_receipts row per student keeps what was undone. Refused while money
    // from its advance has been refunded, and for a receipt an archive holds in part.
    void voidReceipt(qint64 studentId, const ReceiptRef& receipt, const QString& reason,
                     const VerifiedApproval& approval);
    // Why the student's receipt cannot be voided because an archive holds part of it, which is
    // never written into, or may hold part of it while its file has not been read; nothing
    // when no archive holds or may hold any of it.
    std::optional<QString> archivedPartOf(qint64 studentId, const ReceiptRef& receipt) const;
    // Pays `amount` of the student's held advance back, oldest credit first.
    void refundAdvance(qint64 studentId, Money amount, PaymentMethod method, const QString& reason,
                       const VerifiedApproval& approval);

    // Charge edits on an issued challan. Each keeps the challan's totals in step with its
    // lines and logs the change; none touches money already received or the late fee.

    // Adds a line with the student's standing percentage discounts, then spends any advance
    // the student holds on the grown challan.
    void addCharge(const NewCharge& charge);
    // Changes a line's amount; never below what was paid and discounted on it.
    void editCharge(qint64 lineId, Money newAmount);
    // Deletes a line nothing has been paid on, with the discounts given on it; refused while
    // it holds the only rows of a receipt.
    void removeCharge(qint64 lineId, const std::optional<QString>& removedBy,
                      const std::optional<QString>& reason);

    // Cancellations, leaving and passing out. A cancelled challan is gone from the books; its
    // number, student, month, amount and lines stay in challan_adjustments, and the number is
    // never issued again. Nothing paid or discounted over the counter is ever cancelled: that
    // takes a void of the receipt first, so no receipt loses its rows.

    // Deletes a challan that has no counter payment or counter discount, giving what it drew
    // from the student's advances back to them.
    void cancelChallan(qint64 challanId, const QString& reason, const VerifiedApproval& approval);
    // The student's challans around the month of `leftOn`, and the advance they hold.
    LeavingPicture leavingPicture(qint64 studentId, const QDate& leftOn) const;
    // Cancels, writes off, refunds and takes the student off the roll in one transaction. A
    // plan that moves money needs a reason and an approval; one that does not needs neither.
    void leaveSchool(const LeavingPlan& plan,
                     const std::optional<VerifiedApproval>& approval = std::nullopt);
    // What passing the class out on `date` would do, writing nothing.
    PassOutResult passOutPreview(qint64 classId, const QDate& date) const;
    // Passes the class's active students out on `date`, cancelling their challans of later
    // months that have no counter payment or counter discount. Cancelling needs a reason and
    // an approval.
    PassOutResult passOutClass(qint64 classId, const QDate& date, const QString& reason,
                               const std::optional<VerifiedApproval>& approval = std::nullopt);

private:
    struct ItemBalance;
    struct ChargeLine;
    // A student as the adjustments log keeps them, whatever becomes of the row later.
    struct StudentSnapshot {
        QString className;
        QString grNo;
        QString name;
    };
    struct PassOutPlan {
        QList<qint64> students;
        QList<Challan> toCancel;
        int kept = 0;
    };
    static Challan _challan(const Statement& row);
    static ChallanRow _row(const Statement& row);
    static Payment _payment(const Statement& row);
    static ChallanItem _item(const Statement& row);
    static ChallanItemEdit _edit(const Statement& row);
    QList<ChallanItem> _items(qint64 challanId) const;
    // The list's select with `conditions` (joined by AND; none for every challan), their
    // values bound by `bind`.
    QList<ChallanRow> _rows(const QStringList& conditions,
                            const std::function<void(Statement&)>& bind) const;

    qint64 _writeChallan(const ChallanDraft& draft, const QString& challanNo,
                         const QString& createdAt);
    void _writeShares(qint64 lineId, const QList<ConcessionShare>& shares);
    // Refuses, as FeeWriteException, drafts of a month that an archive whose file has not been
    // read may have billed for their student, or whose numbers it may hold.
    void _refuseWhatAnArchiveMayHold(const QList<const ChallanDraft*>& billable,
                                     const QString& challanNoFormat) const;
    // Spends the student's held advances on their open challans, oldest challan and oldest
    // advance first, inside the caller's transaction.
    void _drawDownAdvances(qint64 studentId);
    // Puts a payment on the challan's lines that still have a balance, in line order.
    void _allocateOldestFirst(qint64 paymentId, qint64 challanId, Money amount);
    QSet<qint64> _studentsHoldingAdvances() const;

    // Recording a receipt whose charges all belong to `owners`; `strangerMessage` refuses
    // one that does not.
    QString _record(const ReceiptRequest& request, const QSet<qint64>& owners,
                    const QString& strangerMessage);
    QHash<qint64, ItemBalance> _itemBalances(const QList<qint64>& itemIds) const;
    QString _nextReceiptNo(const QDate& paidOn, const AppSettings& settings);
    void _chargeFine(const Challan& challan, Money amount, const QString& stamp);
    Money _applyWaivers(qint64 challanId, const QHash<qint64, ItemBalance>& balances,
                        const QMap<qint64, Money>& waivers, const QDate& paidOn,
                        const QString& receiptNo, const QString& stamp);
    void _waiveFine(qint64 challanId, Money amount, const QDate& paidOn, const QString& receiptNo,
                    const QString& stamp);
    // What is still owed on the challan's late fee lines.
    Money _fineBalance(qint64 challanId);
    qint64 _fineItemId(qint64 challanId);
    void _allocate(qint64 paymentId, qint64 itemId, Money amount);
    void _noteWaiver(const QString& receiptNo, qint64 itemId, Money amount, const QDate& paidOn);
    void _moveChallanTotals(qint64 challanId, Money gross, Money concession, Money fine,
                            const QString& stamp);

    ReceiptRows _rowsOf(qint64 studentId, const ReceiptRef& receipt) const;
    static ReceiptSummary _summarize(const ReceiptRef& receipt, const ReceiptRows& rows);
    // The other students whose rows carry the receipt's number on the date of this
    // student's part, by id.
    QList<qint64> _sharedWith(qint64 studentId, const ReceiptRef& receipt) const;

    void _voidWithin(qint64 studentId, const ReceiptRef& receipt, std::optional<qint64> approverId,
                     const QString& voidedBy, const QString& reason, const QString& stamp);
    void _dropFineIfUnpaidFor(qint64 challanId, const QString& stamp);
    // Deletes the rows of `table` (one of the fee tables, named by the code) with those ids.
    void _deleteIds(const QString& table, const QList<qint64>& ids);
    // Pays advance money back inside the caller's transaction, oldest credit first.
    void _refund(qint64 studentId, Money amount, PaymentMethod method, const QString& reason,
                 const QString& doneBy, std::optional<qint64> approverId);

    ChargeLine _chargeLine(qint64 lineId) const;
    qint64 _studentIdOf(qint64 challanId) const;
    ChallanItem _standingConcessionOn(qint64 challanId, qint64 studentId,
                                      std::optional<qint64> feeHeadId, Money amount) const;
    void _logEdit(qint64 challanId, std::optional<qint64> lineId, const QString& description,
                  ChargeEdit action, Money oldAmount, Money newAmount,
                  const std::optional<QString>& reason, const std::optional<QString>& changedBy,
                  const QString& stamp);

    LeavingChallan _leavingChallan(const Challan& challan) const;
    // The refusal for a challan with money paid on it over the counter.
    static QString _paidOverCounter(const LeavingChallan& challan);
    // The refusal for a challan with discounts given on it at the counter, which deleting it
    // would take from their receipts; nothing when it has none.
    std::optional<QString> _discountedOverCounter(const Challan& challan) const;
    // Refuses when the student no longer exists.
    StudentSnapshot _studentSnapshot(qint64 studentId) const;
    // Cancels one challan inside the caller's transaction.
    void _cancel(qint64 challanId, const StudentSnapshot& snapshot, const QString& reason,
                 const QString& doneBy, std::optional<qint64> approverId);
    void _logAdjustment(const QString& kind, const Challan& challan, Money amount,
                        const QStringList& detail, const StudentSnapshot& snapshot,
                        const QString& reason, const QString& doneBy,
                        std::optional<qint64> approverId);
    // Writes `amount` off the challan's open lines, oldest line first, inside the caller's
    // transaction.
    void _writeOff(qint64 challanId, Money amount, const StudentSnapshot& snapshot,
                   const QString& reason, const QString& doneBy, std::optional<qint64> approverId);
    PassOutPlan _passOutPlan(qint64 classId, const QDate& date) const;

    Database& m_database;
    const Clock& m_clock;
    ReceiptNumbering m_receiptNumbers;
    ReceiptReader m_receipts;
};

}  // namespace nivora
