#pragma once

#include "core/academics/fee_head.h"
#include "core/academics/session.h"
#include "core/money.h"
#include "features/fees/domain/cancelled_month.h"
#include "features/fees/domain/challan_draft.h"
#include "features/fees/domain/challan_item.h"
#include "features/fees/domain/student_concessions.h"
#include "features/students/domain/student.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <optional>

namespace nivora {

// The billing rules of the school, as pure functions over values: who is billed for a month,
// which fee heads fall due and at what amount, how standing discounts come off the lines,
// when the challan is due, and how challan and receipt numbers are spelt.
class ChallanBuilder {
public:
    // Everything one draft is built from.
    struct Request {
        Student student;
        // Its id and start date are used.
        Session session;
        int year = 0;
        int month = 1;
        // The setting challan_due_day.
        int dueDay = 10;
        // In the order the lines are to appear.
        QList<FeeHead> feeHeads;
        // The class's row of the fee grid: fee head id -> amount.
        QMap<qint64, Money> classFees;
        // The term charges of the class that fall in this month: fee head id -> amount.
        QMap<qint64, Money> termCharges;
        // The seasonal heads charged to the class this month.
        QSet<qint64> seasonalHeads;
        // One periodKey for every month the student already has a challan for.
        QSet<QString> billedPeriods;
        // The latest cancellation of this month's challan, when it was cancelled.
        std::optional<CancelledMonth> cancelled;
        // The student's discounts active this month.
        StudentConcessions concessions;
        Money arrears;
    };

    ChallanBuilder() = delete;

    static ChallanDraft build(const Request& request);

    // True for a month that ended before the student was admitted: it owes nothing. A student
    // without an admission date is billed for every month.
    static bool beforeAdmission(const Student& student, int year, int month);

    // The lines with the discounts active in the month of `month` applied, one for each line
    // given and in the same order. Each discount is worth its share of the whole eligible
    // amount, spread over the eligible lines to the paisa; stacked discounts are cut only at
    // a line's amount, the earlier discount keeping its share first.
    static QList<ChallanItem> applyConcessions(const QList<ChallanItem>& items,
                                               const StudentConcessions& concessions,
                                               const QDate& month);

    // The format with every "{yyyy}", "{yy}", "{mm}" and "{seq}" filled in, in that order:
    // "QV-{yy}{mm}-{seq}" for the seventh number of March 2025 is "QV-2503-0007".
    static QString number(const QString& format, int year, int month, qint64 seq);

    // The months whose numbers `format` spells from one sequence, `year`-`month` among them,
    // as the first day of the first and of the last: a format that spells the year and the
    // month starts a sequence every month, one that spells the year alone every year, and any
    // other never, since a number of one month could be spelt again in another.
    struct Sequence {
        QDate first;
        QDate last;
    };
    static Sequence sequenceOf(const QString& format, int year, int month);

    // "2025-3": how the months a student already has a challan for are named.
    static QString periodKey(int year, int month);

    // The due day of the month, brought into the month: a due day of 31 falls on the 30th in
    // April and on the 28th or 29th in February, and one below 1 on the 1st.
    static QDate dueDate(int year, int month, int dueDay);

private:
    static QDate _firstBilledMonth(const Student& student, const Session& session);
    static std::optional<ChallanItem> _line(const Request& request, const FeeHead& head,
                                            const QDate& issueDate, const QDate& firstBilled);
    static QList<ConcessionShare> _capped(const QList<ConcessionShare>& shares, Money room);
};

}  // namespace nivora
