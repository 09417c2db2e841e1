#pragma once

#include "core/database/archived_session.h"
#include "features/fees/domain/payment_method.h"
#include "support/fixture_school.h"

#include <QDate>
#include <QMap>
#include <QString>

#include <optional>

namespace nivora::testing {

// The fixture school with three months of fee history written through the program's own
// repositories, the first of them in a session since archived, for the reports. Amounts in
// rupees; every moment is 2025. Sara and Hina are admitted on 1 April 2024 here, so that March
// bills them.
//
// Session 2024-25 (1 April 2024 to 31 March 2025), archived on 1 April at 8:00 AM:
//   1 Mar  8:00 AM  Bilal's advance of 2,500 received ("ADV-1", cash).
//   1 Mar  9:00 AM  March billed, due on the 10th; Bilal's challan is paid from his advance:
//                   QV-2503-0001 Ali   Tuition 2,000, Computer 500, Admission 5,000 less 500
//                                      ("Admission offer", a standing discount): 7,000
//                   QV-2503-0002 Sara  Tuition 2,000, Computer 500: 2,500
//                   QV-2503-0003 Bilal Tuition 2,500: 2,500
//                   QV-2503-0004 Hina  Tuition 2,500: 2,500
//   5 Mar 11:00 AM  Ali pays 7,000, cash, taken by Imran.
//   6 Mar 12:30 PM  Hina pays 2,300 of her Tuition and is given 200 off it at the counter,
//                   cash, Imran.
//  10 Mar 10:15 AM  Sara pays 1,500 of her Tuition, cheque CHQ-12, Asma.
//  20 Mar  1:00 PM  Hina leaves 3,000 as an advance, bank transfer TRX-3, Asma.
//  25 Mar  4:00 PM  1,000 of it is refunded, cash, "Paid twice by mistake", by Nadia; the other
//                   2,000 is still held when the session is archived, so it stays live.
//  31 Mar  3:00 PM  Sara leaves the school; the 1,000 she owes (500 Tuition, 500 Computer) is
//                   written off, "Family moved to another city", by Nadia.
// Session 2025-26 (live):
//   1 Apr  9:00 AM  April billed, due on the 10th (Sara has left, Omar is inactive and Zara's
//                   fees are all 0); Hina's held 2,000 is drawn onto her Tuition:
//                   QV-2504-0001 Ali   Tuition 2,000, Computer 500, Admission 5,000, Sports
//                                      300: 7,800
//                   QV-2504-0002 Bilal Tuition 2,500 less 166.67, Admission 5,000 less 333.33
//                                      ("Hardship"): 7,000
//                   QV-2504-0003 Hina  Tuition 2,500 less 250 (sibling), Admission 5,000: 7,250
//   8 Apr 10:00 AM  Ali pays 7,800, bank transfer TRX-9, Imran.
//  12 Apr 11:00 AM  Bilal pays 3,000 of his Admission, cash, Asma.
//  20 Apr  9:30 AM  Bilal pays 500 of his Tuition, cash; voided on 21 Apr at 10:00 AM,
//                   "Entered twice", by Nadia.
//   1 May  9:00 AM  May billed for Ali alone: QV-2505-0001, Tuition 2,000, Computer 500, Exam
//                   1,000: 3,500; cancelled on 3 May at 2:00 PM, "Billed before the fee was
//                   agreed", by Nadia.
//  14 May 12:00 PM  Hina pays 1,500 of her Admission, cash, Imran.
// Expenses: 28 Mar Generator Fuel 4,000 (Shell, cash); 2 Apr Electricity Bill 12,000 (LESCO,
// cash, "Bill 0425"); 15 Apr Staff Salaries - Teaching 50,000 (Teachers, bank transfer,
// "SAL-04"); 3 May, no category, 1,500 (Tea and sugar, cash).
// Dates of birth and guardian phones: Ali 29 Feb 2016, "0300 1234567"; Bilal 20 May 2015,
// "0321-7654321"; Hina 16 May 2017, "0300123456"; Zara 25 Dec 2018; Omar (inactive) 18 May
// 2015; Sara (left) 17 May 2016.
// The clock is back at 15 May 2025, 10:00 AM, at the end.
class ReportSchool : public FixtureSchool {
public:
    ReportSchool();

    // The archived session as its record reads back.
    ArchivedSession archived;
    qint64 olderSession = 0;
    // Receipt numbers the program gave.
    QString hinaCounterReceipt;
    QString hinaAdvanceReceipt;
    QString voidedReceipt;

private:
    // One receipt of the student: money on the lines of the month's challan named by their
    // text, discounts on others, and money left as an advance.
    QString receive(qint64 studentId, const QDate& month, const QMap<QString, Money>& paid,
                    PaymentMethod method, const std::optional<QString>& reference,
                    const QString& receivedBy, const QMap<QString, Money>& waived = {},
                    Money advance = Money());
    qint64 lineOf(qint64 challanId, const QString& description);
    void at(const QDate& day, int hour, int minute = 0);
    void expense(const QDate& day, const std::optional<QString>& category, Money amount,
                 const QString& paidTo, PaymentMethod method,
                 const std::optional<QString>& reference);
};

}  // namespace nivora::testing
