/*
 * Builds the reports' fixture by driving the program's own repositories through a scripted
 * timeline. Each step first moves the shared clock with `at`, so every bill, receipt, refund, void
 * and leaving carries its scripted moment. The older session is made current for March, archived
 * at 8:00 on 1 April, and then the saved current session is restored for April and May. `receive`
 * turns fee names into the month's challan line ids through `lineOf`. `expense` writes through its
 * own ExpenseRepository and puts the clock back afterwards. Dates of birth and phones are set
 * directly in SQL at the end.
 */
#include "support/report_school.h"

#include "features/expenses/data/expense_repository.h"
#include "features/expenses/domain/expense.h"
#include "features/expenses/domain/expense_category.h"
#include "features/fees/domain/concession.h"
#include "features/fees/domain/leaving_plan.h"
#include "features/fees/domain/receipt_request.h"

#include <QDateTime>
#include <QTime>

#include <stdexcept>

namespace nivora::testing {

ReportSchool::ReportSchool() {
    // Kept because `session` is switched to the older session for March and restored from this
    // copy afterwards.
    const Session current = session;
    const Session older =
        addSession(QStringLiteral("2024-25"), QDate(2024, 4, 1), QDate(2025, 3, 31));
    olderSession = *older.id;

    // Limited to March 2025, so the 500 comes off March's Admission line only and April's stays at
    // 5,000.
    concessions().save(Concession{.studentId = ali,
                                  .kind = ConcessionKind::fixed,
                                  .value = rupees(500).paisa(),
                                  .headIds = {admission},
                                  .reason = QStringLiteral("Admission offer"),
                                  .activeFrom = QDate(2025, 3, 1),
                                  .activeTo = QDate(2025, 3, 31)},
                       approval());

    // Billed from March of the older session, so admitted in it: on its first day, which keeps
    // their admission fees in the current session's first month.
    database().execute(QStringLiteral("UPDATE students SET admission_date = '2024-04-01'"
                                      " WHERE id IN (?, ?);"),
                       sara, hina);

    // March's advance, bills and receipts are written while the older session is current, so they
    // belong to 2024-25.
    session = older;
    const QDate march(2025, 3, 1);
    // Bilal's advance is recorded at 8:00, an hour before March is billed, so it is already held
    // when his challan is raised.
    at(march, 8);
    advance(bilal, rupees(2500), march, QStringLiteral("ADV-1"));
    at(march, 9);
    bill(2025, 3);
    at(QDate(2025, 3, 5), 11);
    receive(ali, march,
            {{QStringLiteral("Tuition Fee"), rupees(2000)},
             {QStringLiteral("Computer Fee"), rupees(500)},
             {QStringLiteral("Admission Fee"), rupees(4500)}},
            PaymentMethod::cash, std::nullopt, QStringLiteral("Imran"));
    at(QDate(2025, 3, 6), 12, 30);
    // The last map waives 200 of Hina's Tuition at the counter, on top of the 2,300 paid.
    hinaCounterReceipt = receive(hina, march, {{QStringLiteral("Tuition Fee"), rupees(2300)}},
                                 PaymentMethod::cash, std::nullopt, QStringLiteral("Imran"),
                                 {{QStringLiteral("Tuition Fee"), rupees(200)}});
    at(QDate(2025, 3, 10), 10, 15);
    receive(sara, march, {{QStringLiteral("Tuition Fee"), rupees(1500)}}, PaymentMethod::cheque,
            QStringLiteral("CHQ-12"), QStringLiteral("Asma"));
    at(QDate(2025, 3, 20), 13);
    // Empty `paid` and `waived` maps mean no challan is looked up, and the whole 3,000 is taken as
    // an advance.
    hinaAdvanceReceipt = receive(hina, march, {}, PaymentMethod::bankTransfer,
                                 QStringLiteral("TRX-3"), QStringLiteral("Asma"), {}, rupees(3000));
    at(QDate(2025, 3, 25), 16);
    challans().refundAdvance(hina, rupees(1000), PaymentMethod::cash,
                             QStringLiteral("Paid twice by mistake"), approval());
    at(QDate(2025, 3, 31), 15);
    challans().leaveSchool(LeavingPlan{.studentId = sara,
                                       .status = StudentStatus::left,
                                       .leftOn = QDate(2025, 3, 31),
                                       .writeOffNow = rupees(1000),
                                       .reason = QStringLiteral("Family moved to another city")},
                           approval());
    expense(QDate(2025, 3, 28), QStringLiteral("Generator Fuel"), rupees(4000),
            QStringLiteral("Shell"), PaymentMethod::cash, std::nullopt);

    const QDate april(2025, 4, 1);
    at(april, 8);
    // The archive is written at 8:00, before April is billed at 9:00 in the restored session.
    archived = archive(olderSession);

    session = current;
    at(april, 9);
    bill(2025, 4);
    expense(QDate(2025, 4, 2), QStringLiteral("Electricity Bill"), rupees(12000),
            QStringLiteral("LESCO"), PaymentMethod::cash, QStringLiteral("Bill 0425"));
    at(QDate(2025, 4, 8), 10);
    receive(ali, april,
            {{QStringLiteral("Tuition Fee"), rupees(2000)},
             {QStringLiteral("Computer Fee"), rupees(500)},
             {QStringLiteral("Admission Fee"), rupees(5000)},
             {QStringLiteral("Sports Fee"), rupees(300)}},
            PaymentMethod::bankTransfer, QStringLiteral("TRX-9"), QStringLiteral("Imran"));
    at(QDate(2025, 4, 12), 11);
    receive(bilal, april, {{QStringLiteral("Admission Fee"), rupees(3000)}}, PaymentMethod::cash,
            std::nullopt, QStringLiteral("Asma"));
    expense(QDate(2025, 4, 15), QStringLiteral("Staff Salaries - Teaching"), rupees(50000),
            QStringLiteral("Teachers"), PaymentMethod::bankTransfer, QStringLiteral("SAL-04"));
    at(QDate(2025, 4, 20), 9, 30);
    voidedReceipt = receive(bilal, april, {{QStringLiteral("Tuition Fee"), rupees(500)}},
                            PaymentMethod::cash, std::nullopt, QStringLiteral("Asma"));
    at(QDate(2025, 4, 21), 10);
    challans().voidReceipt(bilal, ReceiptRef::numbered(voidedReceipt),
                           QStringLiteral("Entered twice"), approval());

    const QDate may(2025, 5, 1);
    at(may, 9);
    // Only Ali is billed for May; the default AppSettings are passed explicitly so that the
    // student list can follow.
    bill(2025, 5, AppSettings(), {ali});
    at(QDate(2025, 5, 3), 14);
    challans().cancelChallan(challanOf(ali, 2025, 5).id,
                             QStringLiteral("Billed before the fee was agreed"), approval());
    expense(QDate(2025, 5, 3), std::nullopt, rupees(1500), QStringLiteral("Tea and sugar"),
            PaymentMethod::cash, std::nullopt);
    at(QDate(2025, 5, 14), 12);
    // Paid in May against April's challan: `month` chooses the challan, while the receipt date
    // comes from the clock.
    receive(hina, april, {{QStringLiteral("Admission Fee"), rupees(1500)}}, PaymentMethod::cash,
            std::nullopt, QStringLiteral("Imran"));

    const QList<std::tuple<qint64, const char*, std::optional<const char*>>> births = {
        {ali, "2016-02-29", "0300 1234567"}, {bilal, "2015-05-20", "0321-7654321"},
        {hina, "2017-05-16", "0300123456"},  {zara, "2018-12-25", std::nullopt},
        {omar, "2015-05-18", std::nullopt},  {sara, "2016-05-17", std::nullopt},
    };
    // A student without a phone is passed nullopt instead of a text.
    for (const auto& [id, dob, phone] : births) {
        database().execute(
            QStringLiteral("UPDATE students SET dob = ?, guardian_phone = ? WHERE id = ?;"),
            QString::fromLatin1(dob),
            phone ? std::optional<QString>(QString::fromLatin1(*phone)) : std::nullopt, id);
    }
    // Leaves the clock at 15 May, 10:00 AM, the moment the tests start from.
    at(QDate(2025, 5, 15), 10);
}

// Seconds are always zero, and the minute defaults to 0.
void ReportSchool::at(const QDate& day, int hour, int minute) {
    clock().setNow(QDateTime(day, QTime(hour, minute)));
}

// Returns the first line whose description is exactly equal; a misspelled fee name throws and
// stops the fixture from being built.
qint64 ReportSchool::lineOf(qint64 challanId, const QString& description) {
    for (const ChallanItem& item : challans().itemsFor(challanId)) {
        if (item.description == description) {
            return *item.id;
        }
    }
    throw std::logic_error("the challan has no such line");
}

QString ReportSchool::receive(qint64 studentId, const QDate& month,
                              const QMap<QString, Money>& paid, PaymentMethod method,
                              const std::optional<QString>& reference, const QString& receivedBy,
                              const QMap<QString, Money>& waived, Money advance) {
    // The receipt is dated from the clock, so it follows the last call to `at`.
    ReceiptRequest request{.studentId = studentId,
                           .advance = advance,
                           .method = method,
                           .paidOn = clock().today(),
                           .receivedBy = receivedBy,
                           .reference = reference};
    // The challan is needed only to resolve line names, so a pure advance does not need a challan
    // for that month.
    if (!paid.isEmpty() || !waived.isEmpty()) {
        const qint64 challanId = challanOf(studentId, month.year(), month.month()).id;
        // QMap iterates in key order, so allocations are appended alphabetically by description,
        // not in the order the caller wrote them.
        for (auto line = paid.begin(); line != paid.end(); ++line) {
            request.allocations.append({lineOf(challanId, line.key()), line.value()});
        }
        for (auto line = waived.begin(); line != waived.end(); ++line) {
            request.waivers.insert(lineOf(challanId, line.key()), line.value());
        }
    }
    return challans().recordReceipt(request);
}

void ReportSchool::expense(const QDate& day, const std::optional<QString>& category, Money amount,
                           const QString& paidTo, PaymentMethod method,
                           const std::optional<QString>& reference) {
    // Entered at five in the afternoon of its day, through the expenses area's own store.
    const QDateTime before = clock().now();
    at(day, 17);
    ExpenseRepository expenses(database(), clock());
    std::optional<qint64> categoryId;
    // Every category is checked and the last match wins; a category of nullopt, or a name that
    // does not exist, leaves the expense without a category.
    for (const ExpenseCategory& known : expenses.categories()) {
        if (category && known.name == *category) {
            categoryId = known.id;
        }
    }
    expenses.add(Expense{.categoryId = categoryId,
                         .amount = amount,
                         .expenseDate = day,
                         .paidTo = paidTo,
                         .method = method,
                         .reference = reference});
    clock().setNow(before);
}

}  // namespace nivora::testing
