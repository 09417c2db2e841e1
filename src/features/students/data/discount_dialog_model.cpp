/*
 * Holds what the discount dialog edits for one student and writes it out as a concession. A new
 * discount starts on the active tuition heads, from the later of admission and the first of this
 * month. A change starts from the existing concession's values, keeps its end and takes effect
 * from this month. The dialog sets kind, valueText, reason and coversExtra directly, while heads
 * and dates go through setters that snap to month bounds. save() checks the text and reason,
 * verifies approval, writes once, refreshes fee data and returns the id; later calls return that
 * same id.
 */
#include "features/students/data/discount_dialog_model.h"

#include "core/core_providers.h"
#include "core/typed_amount.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/data/refresh_fees.h"
#include "features/fees/domain/concession_write_exception.h"
#include "features/students/data/refresh_after_write.h"

#include <exception>

namespace nivora {

namespace {

QDate firstDayOf(const QDate& day) {
    return QDate(day.year(), day.month(), 1);
}

QDate lastDayOf(const QDate& day) {
    // The first of the next month minus one day; any day in a 30-day month, for example, gives the
    // 30th.
    return firstDayOf(day).addMonths(1).addDays(-1);
}

}  // namespace

DiscountDialogModel::DiscountDialogModel(CoreProviders& core, FeeProviders& fees, Student student,
                                         std::optional<Concession> current)
    : m_core(core), m_fees(fees), m_student(std::move(student)), m_current(std::move(current)) {
    const QDate first = firstDayOf(m_core.clock().today());
    if (m_current) {
        kind = m_current->kind;
        valueText = valueTextOf(m_current->value);
        reason = m_current->reason.value_or(QString());
        coversExtra = m_current->coversExtra;
        m_chosen = m_current->headIds;
        m_to = m_current->activeTo;
        // A change takes effect from the first of this month, whatever the concession's own start.
        m_from = first;
        return;
    }
    for (const FeeHead& head : knownHeads()) {
        if (head.id && head.isActive && head.kind == FeeHeadKind::tuition) {
            m_chosen.insert(*head.id);
        }
    }
    // A new discount never starts before admission. A later admission date is used as it is,
    // without being moved to its month's first day.
    m_from = m_student.admissionDate() > first ? m_student.admissionDate() : first;
}

QString DiscountDialogModel::title() const {
    return isChange()
               ? QStringLiteral("Change ") + m_student.fullName() + QStringLiteral("'s discount")
               : QStringLiteral("Discount for ") + m_student.fullName();
}

QString DiscountDialogModel::primaryText() const {
    return isChange() ? QStringLiteral("Save change") : QStringLiteral("Give discount");
}

QString DiscountDialogModel::startLabel() const {
    return isChange() ? QStringLiteral("Changes from") : QStringLiteral("Starts from");
}

// A failed read gives no heads, so nothing is offered and a new discount starts with no heads
// chosen.
QList<FeeHead> DiscountDialogModel::knownHeads() const {
    try {
        return m_core.feeHeadListProvider.read();
    } catch (const std::exception&) {
        return {};
    }
}

// Heads are grouped in the order FeeHeadKinds::all() gives. Heads without an id are skipped, and
// an inactive head is listed only when the current concession covers it, so a change still shows
// every head it holds.
QList<DiscountDialogModel::HeadChoice> DiscountDialogModel::offeredHeads() const {
    const QList<FeeHead> heads = knownHeads();
    QList<HeadChoice> offered;
    for (const FeeHeadKind headKind : FeeHeadKinds::all()) {
        for (const FeeHead& head : heads) {
            if (head.kind != headKind || !head.id) {
                continue;
            }
            const bool covered = m_current && m_current->headIds.contains(*head.id);
            if (head.isActive || covered) {
                offered.append(HeadChoice{
                    .head = head,
                    .label = head.name + QStringLiteral("  \u00b7  ") + kindWord(head.kind)});
            }
        }
    }
    return offered;
}

void DiscountDialogModel::setHeadChosen(qint64 headId, bool chosen) {
    if (chosen) {
        m_chosen.insert(headId);
    } else {
        m_chosen.erase(headId);
    }
}

void DiscountDialogModel::setFrom(const QDate& month) {
    m_from = firstDayOf(month);
}

void DiscountDialogModel::setTo(const QDate& month) {
    m_to = lastDayOf(month);
}

void DiscountDialogModel::setYearLong() {
    // Ends a year on from the start month: a start in the third month, for example, ends on the
    // last day of the second month of the next year.
    m_to = firstDayOf(m_from).addMonths(12).addDays(-1);
}

qint64 DiscountDialogModel::save() {
    // A repeated save returns the first id instead of writing again.
    if (m_saved) {
        return *m_saved;
    }
    // Read as rupees, the text's hundredths are the stored value either way: hundredths of a
    // percent, or paisa.
    const TypedAmount read = TypedAmount::read(valueText);
    // The too-large refusal is raised only for a fixed discount.
    if (kind == ConcessionKind::fixed && read.kind() == TypedAmount::Kind::tooLarge) {
        throw ConcessionWriteException(*read.refusal(QStringLiteral("The discount")));
    }
    // Text that cannot be read, or that comes to zero or less, is refused; "12.5", for example,
    // stores 1250.
    if (!read.isAmount() || read.value().paisa() < 1) {
        throw ConcessionWriteException(QStringLiteral("Enter how much the discount is."));
    }
    const QString why = reason.trimmed();
    if (why.isEmpty()) {
        throw ConcessionWriteException(QStringLiteral(
            "Say what the discount is for \u2014 sibling, scholarship, staff child."));
    }
    // Approval is verified before the concession is built or anything is written.
    const VerifiedApproval approved = m_approval.verify(m_core.approvers());
    const Concession concession{
        .studentId = *m_student.id(),
        .kind = kind,
        .value = read.value().paisa(),
        .headIds = m_chosen,
        .coversExtra = coversExtra,
        .source = m_current ? m_current->source : ConcessionSource(ConcessionSource::manual),
        .reason = why,
        .activeFrom = m_from,
        .activeTo = m_to,
    };
    ConcessionRepository& concessions = m_fees.concessionRepository();
    // A change keeps its source and replaces the current concession, while a new discount is
    // marked manual and saved; either way the id is kept in m_saved.
    m_saved = m_current ? concessions.replace(*m_current, concession, approved)
                        : concessions.save(concession, approved);
    // Fee data is refreshed only after a write has returned.
    refreshAfterWrite([this] { refreshFees(m_fees); });
    return *m_saved;
}

QString DiscountDialogModel::valueTextOf(qint64 hundredths) {
    // Turns stored hundredths back into text with trailing zeros dropped: 1250 gives "12.5", 1205
    // gives "12.05" and 1200 gives "12".
    QString text = QString::number(hundredths / 100);
    const qint64 fraction = hundredths % 100;
    if (fraction != 0) {
        text += QLatin1Char('.') + QString::number(fraction / 10);
        if (fraction % 10 != 0) {
            text += QString::number(fraction % 10);
        }
    }
    return text;
}

QString DiscountDialogModel::kindWord(FeeHeadKind kind) {
    // Seasonal leaves the switch and reaches the final return, which also answers any other value.
    switch (kind) {
        case FeeHeadKind::tuition:
            return QStringLiteral("tuition");
        case FeeHeadKind::recurring:
            return QStringLiteral("every month");
        case FeeHeadKind::oneTime:
            return QStringLiteral("once a session");
        case FeeHeadKind::term:
            return QStringLiteral("each term");
        case FeeHeadKind::seasonal:
            break;
    }
    return QStringLiteral("seasonal");
}

}  // namespace nivora
