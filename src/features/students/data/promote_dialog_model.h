#pragma once

#include "core/academics/class_choices.h"
#include "core/security/approval_controller.h"
#include "features/fees/domain/pass_out_result.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace nivora {

class CoreProviders;
class FeeProviders;
class StudentProviders;

// What the promotion dialog holds and does, without widgets: one class's active students moved
// into another class, or passed out on a last day with their challans of later months
// cancelled (those paid or discounted at the counter kept). Promotion needs no PIN; a pass-out
// asks for a reason and an approver's PIN only when its preview has challans to cancel.
class PromoteDialogModel {
public:
    // The target that stands for passing the class out; no class has this id.
    static constexpr qint64 passOut = -1;

    // What the dialog did: the number moved by a promotion, or the counts of a pass-out.
    struct Outcome {
        std::optional<int> moved{};
        std::optional<PassOutResult> passedOut{};
    };

    // The message that reports a pass-out.
    struct Notice {
        QString title{};
        QString text{};
    };

    // Starts on `fromClassId` (the roster's class filter) when it is among the choices, or on no
    // class.
    PromoteDialogModel(CoreProviders& core, StudentProviders& students, FeeProviders& fees,
                       std::optional<qint64> fromClassId);
    PromoteDialogModel(const PromoteDialogModel&) = delete;
    PromoteDialogModel& operator=(const PromoteDialogModel&) = delete;

    // Every class of every session, in sort order, then name, then section: students may still
    // sit in a class of a session since archived, and are promoted out of it from here.
    QList<ClassChoice> fromChoices() const;
    // The same without the classes of archived sessions, whose months are never billed again.
    QList<ClassChoice> targetChoices() const;

    // Counts the starting class's active students (and previews nothing yet): run once the
    // dialog is open. Throws what the reads throw.
    void start();

    // One of fromChoices(), or nothing: a class the box cannot show (the roster's filter on a
    // class whose list cannot be read, say) is never promoted or passed out.
    const std::optional<qint64>& from() const { return m_from; }
    // Counts the class's active students and refreshes the preview; a class not among the
    // choices leaves none chosen. Throws what the reads throw, leaving the count unknown.
    void setFrom(std::optional<qint64> classId);
    // One of targetChoices(), passOut, or nothing.
    const std::optional<qint64>& target() const { return m_target; }
    // A target not among the choices (an archived session's class) leaves none chosen.
    void setTarget(std::optional<qint64> target);
    const QDate& lastDay() const { return m_lastDay; }
    void setLastDay(const QDate& day);

    bool isPassOut() const { return m_target == passOut; }
    const std::optional<int>& activeCount() const { return m_activeCount; }
    const std::optional<PassOutResult>& preview() const { return m_preview; }

    QString reason = QStringLiteral("Passed out");
    ApprovalController& approval() { return m_approval; }

    // "Pass out class" or "Promote class".
    QString title() const;
    // "Cannot pass out" or "Cannot promote".
    QString failureTitle() const;
    // "Pass out" or "Promote".
    QString primaryText() const;
    // The information bar: what the choice will do.
    QString infoTitle() const;
    QString infoText() const;
    // A class is chosen and has nobody active.
    bool isClassEmpty() const { return m_activeCount == 0; }
    // The primary action may run: a class with active students is chosen.
    bool canRun() const { return m_activeCount.value_or(0) > 0; }
    // The pass-out will cancel challans, so it asks for a reason and an approver.
    bool asksApproval() const;

    // Promotes or passes out as chosen, then refreshes what changed. Throws
    // StudentWriteException, FeeWriteException or ApproverException with the sentence to
    // show; anything else that fails passes on. Once done, it writes nothing more.
    Outcome run();
    bool isDone() const { return m_done; }

    static Notice noticeFor(const PassOutResult& result);
    // The message the students page shows once `moved` students were promoted.
    static Notice promotedNotice(int moved);

private:
    void refreshPreview();

    CoreProviders& m_core;
    StudentProviders& m_students;
    FeeProviders& m_fees;
    std::optional<qint64> m_from;
    std::optional<qint64> m_target;
    QDate m_lastDay;
    std::optional<int> m_activeCount;
    std::optional<PassOutResult> m_preview;
    ApprovalController m_approval;
    bool m_done = false;
};

}  // namespace nivora
