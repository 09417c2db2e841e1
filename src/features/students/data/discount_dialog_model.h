#pragma once

#include "core/academics/fee_head.h"
#include "core/security/approval_controller.h"
#include "features/fees/domain/concession.h"
#include "features/students/domain/student.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <set>

namespace nivora {

class CoreProviders;
class FeeProviders;

// What the discount dialog holds and does, without widgets: a new standing discount for a
// student, or a change to one of theirs, with the approver's PIN. The dialog shows the choices
// and forwards every edit here; nothing is written before save().
//
// The value box is read through Money's one typed-amount reading, as an exact decimal rounded
// to the hundredth with halves away from zero: "12.5" percent is 1250 hundredths and "500.5"
// rupees is 50050 paisa; "nan", "inf", an exponent or any other text is refused.
class DiscountDialogModel {
public:
    // One fee head offered, with the text of its check box ("Tuition Fee  ·  tuition").
    struct HeadChoice {
        FeeHead head{};
        QString label{};
    };

    // A new discount for `student`, or, given `current`, a change to that one. The fee heads
    // first ticked are those known now: the current discount's, or every tuition head offered.
    DiscountDialogModel(CoreProviders& core, FeeProviders& fees, Student student,
                        std::optional<Concession> current = std::nullopt);
    DiscountDialogModel(const DiscountDialogModel&) = delete;
    DiscountDialogModel& operator=(const DiscountDialogModel&) = delete;

    const Student& student() const { return m_student; }
    bool isChange() const { return m_current.has_value(); }
    const std::optional<Concession>& current() const { return m_current; }

    // "Discount for Ali Raza" or "Change Ali Raza's discount".
    QString title() const;
    // "Give discount" or "Save change".
    QString primaryText() const;
    // "Starts from" or "Changes from".
    QString startLabel() const;

    ConcessionKind kind = ConcessionKind::percent;
    QString valueText;
    QString reason;
    bool coversExtra = false;

    // The fee heads offered, grouped by kind (tuition, every month, once a session, each
    // term, seasonal), each kind in the list's order: the active ones, and any inactive one
    // the discount being changed covers. Empty while the fee heads cannot be read.
    QList<HeadChoice> offeredHeads() const;
    const std::set<qint64>& chosenHeads() const { return m_chosen; }
    void setHeadChosen(qint64 headId, bool chosen);

    // The first day of the start month (a new discount for a student admitted later this
    // month starts on the admission day itself, until a month is picked).
    const QDate& from() const { return m_from; }
    void setFrom(const QDate& month);
    // The last day of the end month; nothing for open-ended.
    const std::optional<QDate>& to() const { return m_to; }
    void setTo(const QDate& month);
    // Ends it after twelve months counted from the start month.
    void setYearLong();
    void clearEnd() { m_to.reset(); }

    ApprovalController& approval() { return m_approval; }

    // Checks the value and the reason, verifies the approver's PIN and stores the discount,
    // then refreshes the fee providers; returns the id of the row that carries it. Throws
    // ConcessionWriteException or ApproverException with the sentence to show; anything else
    // that fails passes on. Once saved, it returns the same id again and writes nothing.
    qint64 save();
    const std::optional<qint64>& savedId() const { return m_saved; }

    // The value as the box shows it: 1250 hundredths "12.5", 50000 paisa "500".
    static QString valueTextOf(qint64 hundredths);
    // "tuition", "every month", "once a session", "each term", "seasonal".
    static QString kindWord(FeeHeadKind kind);

private:
    QList<FeeHead> knownHeads() const;

    CoreProviders& m_core;
    FeeProviders& m_fees;
    Student m_student;
    std::optional<Concession> m_current;
    std::set<qint64> m_chosen;
    QDate m_from;
    std::optional<QDate> m_to;
    ApprovalController m_approval;
    std::optional<qint64> m_saved;
};

}  // namespace nivora
