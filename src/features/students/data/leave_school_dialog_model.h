#pragma once

#include "core/money.h"
#include "core/security/approval_controller.h"
#include "features/fees/domain/leaving_picture.h"
#include "features/fees/domain/leaving_plan.h"
#include "features/fees/domain/payment_method.h"
#include "features/students/domain/student.h"
#include "features/students/domain/student_status.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace nivora {

class CoreProviders;
class FeeProviders;
class StudentProviders;

// What the leave-school dialog holds and does, without widgets: how and when the student
// left, and what is done with what they leave behind (challans of later months cancelled, part
// of the leaving month written off, earlier dues written off, the advance refunded), as one
// plan for the fee engine. A plan that moves money needs a reason and an approver's PIN.
//
// The write-off box is read as every amount box is (TypedAmount): "1,500"
// is fifteen hundred rupees and "12.50" twelve rupees fifty; a text that is not an amount is
// refused, never read as some other amount.
class LeaveSchoolDialogModel {
public:
    // One challan of a month after the last day, as its check box shows it.
    struct LaterRow {
        LeavingChallan challan{};
        // "Cancel June 2025  ·  QV-2506-0001  ·  Rs. 3,000/-".
        QString label{};
        // Money paid or given off it at the counter: it cannot be cancelled here.
        bool locked = false;
        // The line under it: why it is locked, or what cancelling gives back; empty for none.
        QString note{};
    };

    LeaveSchoolDialogModel(CoreProviders& core, StudentProviders& students, FeeProviders& fees,
                           Student student);
    LeaveSchoolDialogModel(const LeaveSchoolDialogModel&) = delete;
    LeaveSchoolDialogModel& operator=(const LeaveSchoolDialogModel&) = delete;

    const Student& student() const { return m_student; }
    // "Ali Raza is leaving".
    QString title() const;
    // "Mark as left", "Mark as struck off", "Mark as passed out".
    QString primaryText() const;
    // Left, struck off and passed out, in the order offered.
    static QList<StudentStatus> statuses();

    StudentStatus status = StudentStatus::left;
    QString note;
    QString writeOffText;
    QString reason;
    bool writeOffEarlier = false;
    bool refund = true;
    PaymentMethod refundMethod = PaymentMethod::cash;

    const QDate& lastDay() const { return m_lastDay; }
    // A new last day is kept; the picture for it is read by the next load().
    void setLastDay(const QDate& day) { m_lastDay = day; }

    // Reads the student's money position for the last day and ticks every later challan that
    // can be cancelled, but for one the last picture showed, which keeps its tick as it was;
    // the other choices stay. Throws what the read throws, keeping the
    // picture it had (none before the first load).
    void load();
    const std::optional<LeavingPicture>& picture() const { return m_picture; }
    bool isLoaded() const { return m_picture.has_value(); }

    QList<LaterRow> laterRows() const;
    const QSet<qint64>& cancelIds() const { return m_cancelIds; }
    // Ticking a challan that cannot be cancelled does nothing.
    void setCancelled(qint64 challanId, bool cancelled);

    // The leaving month's line, and whether it asks for a write-off.
    QString leavingMonthText() const;
    bool asksWriteOff() const;
    // The write-off as typed; zero for an empty box or one that does not read.
    Money writeOffAmount() const;
    // The sentence for a write-off box that cannot be taken; nothing when it reads.
    std::optional<QString> writeOffProblem() const;

    // Nothing when nothing earlier is owed; else the check box's text.
    bool hasEarlierDues() const;
    QString earlierText() const;
    // What the advance will hold after the ticked cancellations give back what they drew.
    Money advanceAfter() const;
    bool hasAdvance() const { return advanceAfter() >= Money(1); }
    QString advanceText() const;

    ApprovalController& approval() { return m_approval; }

    // The plan as the choices stand; who approved is not part of it.
    LeavingPlan plan() const;
    // A reason and an approver are asked: the plan cancels, writes off or refunds.
    bool movesMoney() const { return plan().movesMoney(); }

    // Checks the write-off and the reason, verifies the approver's PIN when money moves,
    // records the leaving and refreshes what changed. Throws FeeWriteException or
    // ApproverException with the sentence to show; anything else that fails passes on. Once
    // recorded, it writes nothing more.
    void save();
    bool isRecorded() const { return m_recorded; }

private:
    CoreProviders& m_core;
    StudentProviders& m_students;
    FeeProviders& m_fees;
    Student m_student;
    QDate m_lastDay;
    std::optional<LeavingPicture> m_picture;
    QSet<qint64> m_cancelIds;
    ApprovalController m_approval;
    bool m_recorded = false;
};

}  // namespace nivora
