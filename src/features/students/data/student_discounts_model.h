#pragma once

#include "core/academics/fee_head.h"
#include "features/fees/domain/concession.h"
#include "features/students/domain/student.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace nivora {

class CoreProviders;
class FeeProviders;
class StudentProviders;

// What a student's discounts tab shows, without widgets: the student's standing discounts as
// cards, those in force or yet to start first (with their commands), then those that have
// ended, for the record. It writes nothing; the discount dialogs do.
class StudentDiscountsModel {
public:
    enum class State { inForce, startsLater, ended };

    struct Card {
        Concession concession{};
        State state = State::inForce;
        // "10% off", "Rs. 500/- off".
        QString title{};
        // What it comes off: "On Tuition Fee and extra charges added by hand".
        QString covers{};
        // Its months, its reason and who approved it, joined by "  ·  ".
        QString detail{};

        bool isSibling() const { return concession.source == ConcessionSource::sibling; }
        // Change and End are offered on every discount that has not ended.
        bool hasCommands() const { return state != State::ended; }
    };

    StudentDiscountsModel(CoreProviders& core, StudentProviders& students, FeeProviders& fees,
                          qint64 studentId);

    qint64 studentId() const { return m_studentId; }

    // Reads the student, the discounts, the fee heads and the approvers' names again, as of
    // now. A failure to read the discounts passes on (and leaves no card); without the fee
    // heads or the names the texts do without them.
    void load();

    // Nothing when the student no longer exists.
    const std::optional<Student>& student() const { return m_student; }
    // A student who has not left, been struck off or passed out: new discounts are offered.
    bool isOnRoll() const;
    const QList<Card>& current() const { return m_current; }
    const QList<Card>& ended() const { return m_ended; }
    bool isEmpty() const { return m_current.isEmpty() && m_ended.isEmpty(); }

    // "On Tuition Fee, Transport and extra charges added by hand"; a head no longer known is
    // "a removed charge".
    static QString coversLabel(const Concession& concession, const QMap<qint64, FeeHead>& heads);
    // "From April 2025", "April 2025 to March 2026" or "Never billed".
    static QString periodLabel(const Concession& concession);
    static State stateOf(const Concession& concession, const QDate& today);
    // "In force", "Starts later", "Ended".
    static QString stateLabel(State state);

    static QString emptyTitle() { return QStringLiteral("No standing discount"); }
    static QString emptyMessage();
    static QString caption();

private:
    Card cardOf(const Concession& concession, const QDate& today,
                const QMap<qint64, FeeHead>& heads, const QMap<qint64, QString>& names) const;

    CoreProviders& m_core;
    StudentProviders& m_students;
    FeeProviders& m_fees;
    qint64 m_studentId;
    std::optional<Student> m_student;
    QList<Card> m_current;
    QList<Card> m_ended;
};

}  // namespace nivora
