/*
 * Backs the leave-school dialog. load() reads the student's leaving picture for the chosen last
 * day and decides which later challans are ticked for cancelling. laterRows(), leavingMonthText(),
 * earlierText() and advanceText() turn that picture into the dialog's lines, and plan() gathers
 * every choice into one LeavingPlan. save() checks the plan and hands it to the challan
 * repository, with a verified approval when it moves money. Before load() succeeds, most readers
 * return fallback text or nothing, and save() refuses to run.
 */
#include "features/students/data/leave_school_dialog_model.h"

#include "core/core_providers.h"
#include "core/fmt.h"
#include "core/typed_amount.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/data/refresh_fees.h"
#include "features/fees/domain/fee_write_exception.h"
#include "features/students/data/refresh_after_write.h"
#include "features/students/data/student_providers.h"

namespace nivora {

namespace {

// Joins the parts of a row label and of the leaving-month line: two spaces, a middle dot, two
// spaces.
const QString separator = QStringLiteral("  \u00b7  ");

}  // namespace

LeaveSchoolDialogModel::LeaveSchoolDialogModel(CoreProviders& core, StudentProviders& students,
                                               FeeProviders& fees, Student student)
    : m_core(core),
      m_students(students),
      m_fees(fees),
      m_student(std::move(student)),
      m_lastDay(core.clock().today()) {}

QString LeaveSchoolDialogModel::title() const {
    return m_student.fullName() + QStringLiteral(" is leaving");
}

QString LeaveSchoolDialogModel::primaryText() const {
    return QStringLiteral("Mark as ") + status.label().toLower();
}

QList<StudentStatus> LeaveSchoolDialogModel::statuses() {
    return {StudentStatus::left, StudentStatus::struckOff, StudentStatus::passedOut};
}

void LeaveSchoolDialogModel::load() {
    // Read before anything is changed, so a throwing read leaves the ticks and the picture as they
    // were.
    LeavingPicture picture = m_fees.challanRepository().leavingPicture(*m_student.id(), m_lastDay);
    // A challan the clerk already saw keeps its tick when the last day moves: one unticked to
    // be kept must not come back ticked and be cancelled. Only a challan new to the list starts
    // ticked.
    QSet<qint64> shown;
    // Ids the previous picture showed; empty on the first load, so every cancellable challan then
    // starts ticked.
    if (m_picture) {
        for (const LeavingChallan& later : m_picture->later) {
            shown.insert(later.challan.id);
        }
    }
    QSet<qint64> cancelIds;
    for (const LeavingChallan& later : picture.later) {
        const qint64 id = later.challan.id;
        // Only counter cash or a counter discount blocks cancelling; money drawn from the advance
        // does not.
        const bool cancellable = later.cash == Money() && later.discounted == Money();
        // Worked: challan 7 was shown and unticked, so it stays out; challan 9 is new, so it goes
        // in; a ticked one that now carries cash is not cancellable and drops out.
        if (cancellable && (!shown.contains(id) || m_cancelIds.contains(id))) {
            cancelIds.insert(id);
        }
    }
    m_cancelIds = std::move(cancelIds);
    m_picture = std::move(picture);
}

QList<LeaveSchoolDialogModel::LaterRow> LeaveSchoolDialogModel::laterRows() const {
    QList<LaterRow> rows;
    if (!m_picture) {
        return rows;
    }
    const QString voidFirst = QStringLiteral(" Void that receipt first to cancel it.");
    for (const LeavingChallan& later : m_picture->later) {
        LaterRow row{.challan = later,
                     .label = QStringLiteral("Cancel ") + Fmt::monthYear(later.challan.period()) +
                              separator + later.challan.challanNo + separator +
                              later.challan.netPayable.format()};
        // Cash outranks a counter discount, so a challan with both shows only the cash note; both
        // lock the row, matching the cancellable test in load().
        if (later.cash > Money()) {
            row.locked = true;
            row.note = later.cash.format() + QStringLiteral(" was paid on it over the counter.") +
                       voidFirst;
        } else if (later.discounted > Money()) {
            row.locked = true;
            row.note = later.discounted.format() +
                       QStringLiteral(" was given off it at the counter.") + voidFirst;
        } else if (later.drawn >= Money(1)) {
            row.note = later.drawn.format() + QStringLiteral(
                                                  " it was paid from the advance goes back "
                                                  "into it.");
        }
        rows.append(row);
    }
    return rows;
}

void LeaveSchoolDialogModel::setCancelled(qint64 challanId, bool cancelled) {
    if (!cancelled) {
        // Unticking needs no check; removing an id that is absent does nothing.
        m_cancelIds.remove(challanId);
        return;
    }
    // Goes through laterRows() so the same lock rule applies; an id not in the picture, or a
    // locked one, is ignored.
    for (const LaterRow& row : laterRows()) {
        if (row.challan.challan.id == challanId && !row.locked) {
            m_cancelIds.insert(challanId);
        }
    }
}

QString LeaveSchoolDialogModel::leavingMonthText() const {
    if (!m_picture || !m_picture->leavingMonth) {
        return QStringLiteral("No challan raised for it.");
    }
    const Challan& challan = m_picture->leavingMonth->challan;
    const QString named = Fmt::monthYear(challan.period()) + separator + challan.challanNo;
    // A balance below Money(1) counts as paid in full, the same threshold asksWriteOff() uses to
    // ask for a write-off.
    if (challan.balance() < Money(1)) {
        return named + QStringLiteral("  \u00b7  paid in full.");
    }
    return named + separator + challan.balance().format() +
           QStringLiteral(
               " still owed. It is kept; forgive part of it if they left early in the "
               "month.");
}

bool LeaveSchoolDialogModel::asksWriteOff() const {
    return m_picture && m_picture->leavingMonth &&
           m_picture->leavingMonth->challan.balance() >= Money(1);
}

Money LeaveSchoolDialogModel::writeOffAmount() const {
    // An empty or unreadable box gives zero here; writeOffProblem() is what refuses it, and save()
    // checks that first.
    return TypedAmount::read(writeOffText).value();
}

std::optional<QString> LeaveSchoolDialogModel::writeOffProblem() const {
    return TypedAmount::read(writeOffText).refusal(QStringLiteral("The write-off"));
}

bool LeaveSchoolDialogModel::hasEarlierDues() const {
    return m_picture && !m_picture->earlier.isEmpty();
}

QString LeaveSchoolDialogModel::earlierText() const {
    if (!hasEarlierDues()) {
        return QStringLiteral("Nothing owed.");
    }
    const qsizetype months = m_picture->earlier.size();
    // One earlier challan gives "across 1 month", two give "across 2 months".
    return QStringLiteral("Write off the ") + m_picture->earlierDues().format() +
           QStringLiteral(" still owed across ") + QString::number(months) +
           (months == 1 ? QStringLiteral(" month") : QStringLiteral(" months"));
}

Money LeaveSchoolDialogModel::advanceAfter() const {
    if (!m_picture) {
        return {};
    }
    // Starts from what the advance holds now and adds what each ticked challan drew: an advance of
    // 500 with ticked challans that drew 200 and 300 gives 1000.
    Money after = m_picture->advance;
    for (const LeavingChallan& later : m_picture->later) {
        if (m_cancelIds.contains(later.challan.id)) {
            after += later.drawn;
        }
    }
    return after;
}

QString LeaveSchoolDialogModel::advanceText() const {
    if (!hasAdvance()) {
        return QStringLiteral("None held.");
    }
    return QStringLiteral("Refund the ") + advanceAfter().format() + QStringLiteral(" held");
}

LeavingPlan LeaveSchoolDialogModel::plan() const {
    // The refund is the whole advance after the ticked cancellations, or zero when refund is
    // unticked; earlier dues travel only as the writeOffEarlier flag.
    return LeavingPlan{.studentId = *m_student.id(),
                       .status = status,
                       .leftOn = m_lastDay,
                       .note = note,
                       .cancelIds = m_cancelIds,
                       .writeOffNow = writeOffAmount(),
                       .writeOffEarlier = writeOffEarlier,
                       .refund = refund ? advanceAfter() : Money(),
                       .refundMethod = refundMethod,
                       .reason = reason};
}

void LeaveSchoolDialogModel::save() {
    if (m_recorded) {
        return;
    }
    // Without a picture the ticks and amounts describe nothing read, so nothing is sent.
    if (!m_picture) {
        throw FeeWriteException(QStringLiteral(
            "What they owe has not been read yet, so nothing was recorded. Pick the last day "
            "again to read it."));
    }
    // Checked before the plan is built, so an unreadable box is refused rather than sent as a zero
    // write-off.
    if (const std::optional<QString> problem = writeOffProblem()) {
        throw FeeWriteException(*problem);
    }
    const LeavingPlan leaving = plan();
    std::optional<VerifiedApproval> approved;
    // A plan that moves no money is recorded with approved left empty, and without asking for a
    // reason or PIN.
    if (leaving.movesMoney()) {
        if (reason.trimmed().isEmpty()) {
            throw FeeWriteException(
                QStringLiteral("Say why, for the record of what was cancelled."));
        }
        // Asked only after the reason check, so an empty reason throws before the approver is
        // verified.
        approved = m_approval.verify(m_core.approvers());
    }
    m_fees.challanRepository().leaveSchool(leaving, approved);
    // Set after the write and before the refresh, so a second save() returns early even if
    // refreshing throws.
    m_recorded = true;
    // The leaving changes the student's status and challans, so fee data, the student list and
    // upcoming birthdays are all refreshed.
    refreshAfterWrite([this] {
        refreshFees(m_fees);
        m_students.studentListProvider.invalidate();
        m_students.upcomingBirthdaysProvider.invalidate();
    });
}

}  // namespace nivora
