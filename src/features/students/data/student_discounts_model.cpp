/*
 * Builds the discount cards for one student's tab. load rereads the student, the concessions, the
 * fee heads and the approver names, and turns each concession into a card judged against a single
 * today. It then sorts the cards into current and ended lists, which the accessors expose until
 * the next load. The label helpers are static, so card texts come from a concession alone. cardOf
 * joins them into the title, the covers line and the detail line.
 */
#include "features/students/data/student_discounts_model.h"

#include "core/core_providers.h"
#include "core/fmt.h"
#include "core/security/approvers.h"
#include "features/fees/data/fee_providers.h"
#include "features/students/data/student_providers.h"

#include <QStringList>

#include <exception>

namespace nivora {

namespace {

// Joins the parts of a card's detail line.
const QString separator = QStringLiteral("  \u00b7  ");

}  // namespace

StudentDiscountsModel::StudentDiscountsModel(CoreProviders& core, StudentProviders& students,
                                             FeeProviders& fees, qint64 studentId)
    : m_core(core), m_students(students), m_fees(fees), m_studentId(studentId) {}

void StudentDiscountsModel::load() {
    // Emptied first, so a load whose concession read throws leaves no cards from the previous
    // load.
    m_current.clear();
    m_ended.clear();
    // An absent student leaves isOnRoll false.
    m_student = m_students.studentRepository().byId(m_studentId);
    // Not guarded: a failure here leaves load and reaches the caller.
    const QList<Concession> concessions = m_fees.studentConcessionsProvider(m_studentId).read();

    QMap<qint64, FeeHead> heads;
    QMap<qint64, QString> names;
    try {
        for (const FeeHead& head : m_core.feeHeadListProvider.read()) {
            // A head without an id cannot be matched by a concession, so it is left out of the
            // map.
            if (head.id) {
                heads.insert(*head.id, head);
            }
        }
    } catch (const std::exception&) {
        // Heads not known read as removed ones; the discounts still show.
    }
    try {
        names = m_core.approvers().names();
    } catch (const std::exception&) {
        // The approved-by entry is left out.
    }
    // Taken once, so every card is judged against the same month.
    const QDate today = m_core.clock().today();
    for (const Concession& concession : concessions) {
        // Ended cards go to m_ended, and in-force and starts-later ones go to m_current, each list
        // keeping the concessions' read order.
        const Card card = cardOf(concession, today, heads, names);
        (card.state == State::ended ? m_ended : m_current).append(card);
    }
}

bool StudentDiscountsModel::isOnRoll() const {
    // A student that could not be found counts as off the roll.
    return m_student && m_student->status().isOnRoll();
}

StudentDiscountsModel::Card StudentDiscountsModel::cardOf(
    const Concession& concession, const QDate& today, const QMap<qint64, FeeHead>& heads,
    const QMap<qint64, QString>& names) const {
    QStringList detail{periodLabel(concession)};
    // A blank or whitespace-only reason is left out; a kept reason is shown as stored.
    if (concession.reason && !concession.reason->trimmed().isEmpty()) {
        detail << *concession.reason;
    }
    // The approver is named only when the names were read and hold this id; otherwise that entry
    // is dropped.
    if (concession.approverId && names.contains(*concession.approverId)) {
        detail << QStringLiteral("approved by ") + names.value(*concession.approverId);
    }
    return Card{.concession = concession,
                .state = stateOf(concession, today),
                .title = concession.label() + QStringLiteral(" off"),
                .covers = coversLabel(concession, heads),
                .detail = detail.join(separator)};
}

QString StudentDiscountsModel::coversLabel(const Concession& concession,
                                           const QMap<qint64, FeeHead>& heads) {
    QStringList entries;
    for (const qint64 headId : concession.headIds) {
        entries << (heads.contains(headId) ? heads.value(headId).name
                                           : QStringLiteral("a removed charge"));
    }
    if (concession.coversExtra) {
        entries << QStringLiteral("extra charges added by hand");
    }
    // With zero or one entry the text is "On " plus that entry. Heads Tuition Fee and Transport
    // with coversExtra give "On Tuition Fee, Transport and extra charges added by hand".
    if (entries.size() < 2) {
        return QStringLiteral("On ") + entries.join(QString());
    }
    const QString last = entries.takeLast();
    return QStringLiteral("On ") + entries.join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           last;
}

QString StudentDiscountsModel::periodLabel(const Concession& concession) {
    if (!concession.activeTo) {
        return QStringLiteral("From ") + Fmt::monthYear(concession.activeFrom);
    }
    // An end month before the start month leaves no month in range, so April 2025 to March 2025
    // reads "Never billed".
    if (Concession::monthIndex(*concession.activeTo) <
        Concession::monthIndex(concession.activeFrom)) {
        return QStringLiteral("Never billed");
    }
    return Fmt::monthYear(concession.activeFrom) + QStringLiteral(" to ") +
           Fmt::monthYear(*concession.activeTo);
}

StudentDiscountsModel::State StudentDiscountsModel::stateOf(const Concession& concession,
                                                            const QDate& today) {
    // Ended is checked first, so it takes precedence over starting later.
    if (concession.endedBefore(today)) {
        return State::ended;
    }
    // Compared by month index rather than by full date. With today in March and a start in April,
    // the result is startsLater.
    if (Concession::monthIndex(today) < Concession::monthIndex(concession.activeFrom)) {
        return State::startsLater;
    }
    return State::inForce;
}

QString StudentDiscountsModel::stateLabel(State state) {
    switch (state) {
        case State::inForce:
            return QStringLiteral("In force");
        case State::startsLater:
            return QStringLiteral("Starts later");
        case State::ended:
            // Ended falls through to the return after the switch.
            break;
    }
    return QStringLiteral("Ended");
}

QString StudentDiscountsModel::emptyMessage() {
    return QStringLiteral(
        "A sibling, staff-child or scholarship discount comes off the charges you pick every "
        "time a month is billed.");
}

QString StudentDiscountsModel::caption() {
    return QStringLiteral(
        "Discounts on the same charge add up, never past the charge itself. Challans already "
        "raised are not changed.");
}

}  // namespace nivora
