/*
 * Builds challan drafts from a Request without reading any storage. build runs the skip checks in
 * order, asks _line for each fee head, passes the lines through applyConcessions, and then sums
 * gross and concession. Discounts are kept on each line as shares: applyConcessions first gathers
 * new shares per line, then caps them so that a discount already on the line keeps its place. The
 * number helpers spell challan numbers from a format and say which months share one sequence, and
 * dueDate brings the due day inside the month.
 */
#include "features/fees/domain/challan_builder.h"

#include <QLatin1Char>

#include <algorithm>

namespace nivora {

namespace {

QDate firstOfMonth(const QDate& date) {
    return QDate(date.year(), date.month(), 1);
}

// Zero-pads to the width without cutting: 7 at width 4 gives "0007", and 12345 stays "12345".
QString padded(qint64 number, int width) {
    return QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0'));
}

// A draft with its dates and arrears but no lines yet.
ChallanDraft emptyDraft(const ChallanBuilder::Request& request) {
    // A session without an id is recorded as session 0.
    return ChallanDraft{
        .student = request.student,
        .sessionId = request.session.id.value_or(0),
        .periodYear = request.year,
        .periodMonth = request.month,
        .issueDate = QDate(request.year, request.month, 1),
        .dueDate = ChallanBuilder::dueDate(request.year, request.month, request.dueDay),
        .items = {},
        .gross = Money(),
        .concession = Money(),
        .arrears = request.arrears,
        .skipReason = std::nullopt,
    };
}

ChallanDraft skipped(const ChallanBuilder::Request& request, const QString& reason) {
    ChallanDraft draft = emptyDraft(request);
    draft.skipReason = reason;
    return draft;
}

// A line of zero or less is never discounted. A line with a fee head qualifies only if the
// discount lists that head; a line without one, an extra charge, qualifies only when the discount
// covers extras.
bool isEligible(const ChallanItem& line, const Concession& concession) {
    if (line.amount.paisa() <= 0) {
        return false;
    }
    if (line.feeHeadId) {
        return concession.headIds.contains(*line.feeHeadId);
    }
    return concession.coversExtra;
}

Money sharesTotal(const QList<ConcessionShare>& shares) {
    Money total;
    for (const ConcessionShare& share : shares) {
        total += share.amount;
    }
    return total;
}

}  // namespace

ChallanDraft ChallanBuilder::build(const Request& request) {
    // The checks run in this order: a student who is off the roll is reported as such even
    // when the month is billed already or the class has no fees.
    if (request.student.status() != StudentStatus::active) {
        return skipped(request, request.student.status().label() + QStringLiteral(", not billed"));
    }
    // Spelt with periodKey, the same way billedPeriods names months, so "2025-3" matches "2025-3".
    const QString period = periodKey(request.year, request.month);
    if (request.billedPeriods.contains(period)) {
        return skipped(request, QStringLiteral("Already has a challan for this month"));
    }
    if (beforeAdmission(request.student, request.year, request.month)) {
        return skipped(request, QStringLiteral("Not yet admitted"));
    }
    const QDate issueDate(request.year, request.month, 1);
    const QDate firstBilled = _firstBilledMonth(request.student, request.session);
    QList<ChallanItem> lines;
    for (const FeeHead& head : request.feeHeads) {
        if (auto line = _line(request, head, issueDate, firstBilled)) {
            lines.append(*line);
        }
    }
    // No head produced a line. The message depends only on whether the student has a class id.
    if (lines.isEmpty()) {
        return skipped(request, request.student.classId() != 0
                                    ? QStringLiteral("No fees set for their class")
                                    : QStringLiteral("No fees set for this class"));
    }
    // Discounts come off the lines before the totals are summed, so concession reflects the capped
    // shares.
    lines = applyConcessions(lines, request.concessions, issueDate);
    ChallanDraft draft = emptyDraft(request);
    draft.items = lines;
    // A cancelled month is still drafted; it only carries the mark so the run can show it before
    // writing.
    if (request.cancelled) {
        draft.cancelled = request.cancelled->mark();
    }
    for (const ChallanItem& line : lines) {
        draft.gross += line.amount;
        draft.concession += line.concession;
    }
    return draft;
}

// Months are compared as year * 12 + month. For an admission on 15 March 2025, February 2025 is
// before admission and March is not, so the admission month is billed in full.
bool ChallanBuilder::beforeAdmission(const Student& student, int year, int month) {
    const QDate admitted = student.admissionDate();
    return admitted.isValid() && year * 12 + month < admitted.year() * 12 + admitted.month();
}

std::optional<ChallanItem> ChallanBuilder::_line(const Request& request, const FeeHead& head,
                                                 const QDate& issueDate, const QDate& firstBilled) {
    // Inactive heads are never billed.
    if (!head.isActive) {
        return std::nullopt;
    }
    const qint64 headId = head.id.value_or(0);
    // Term heads are priced only from termCharges, so a term head with no charge this month comes
    // out as zero and is dropped. Other heads use the class grid and fall back to the head's
    // default amount.
    const Money amount = head.kind == FeeHeadKind::term
                             ? request.termCharges.value(headId)
                             : request.classFees.value(headId, head.defaultAmount);
    if (amount.isZero()) {
        return std::nullopt;
    }
    bool billed = false;
    // billed stays false for any kind not listed. One-time heads fall only in the first billed
    // month, and seasonal heads only when charged to the class this month.
    switch (head.kind) {
        case FeeHeadKind::tuition:
        case FeeHeadKind::recurring:
        case FeeHeadKind::term:
            billed = true;
            break;
        case FeeHeadKind::oneTime:
            billed = firstBilled.isValid() && issueDate == firstBilled;
            break;
        case FeeHeadKind::seasonal:
            billed = request.seasonalHeads.contains(headId);
            break;
    }
    if (!billed) {
        return std::nullopt;
    }
    return ChallanItem{.id = std::nullopt,
                       .challanId = 0,
                       .feeHeadId = headId,
                       .description = head.name,
                       .amount = amount,
                       .concession = Money(),
                       .paid = Money(),
                       .shares = {}};
}

// For a session starting 1 April 2025 and an admission on 20 June 2025, this gives 1 June. For an
// admission before April, it gives 1 April. With neither date valid, it gives an invalid date, so
// no one-time fee is billed.
QDate ChallanBuilder::_firstBilledMonth(const Student& student, const Session& session) {
    // The later of the session's first month and the month of admission; a date that is
    // missing does not count.
    QDate first;
    for (const QDate& date : {session.startDate, student.admissionDate()}) {
        if (date.isValid() && (!first.isValid() || firstOfMonth(date) > first)) {
            first = firstOfMonth(date);
        }
    }
    return first;
}

QList<ChallanItem> ChallanBuilder::applyConcessions(const QList<ChallanItem>& items,
                                                    const StudentConcessions& concessions,
                                                    const QDate& month) {
    // Starts from each line's existing shares, so a line that already carries discounts keeps them
    // ahead of new ones.
    QList<QList<ConcessionShare>> shares;
    shares.reserve(items.size());
    for (const ChallanItem& line : items) {
        shares.append(line.shares);
    }
    for (const Concession& concession : concessions.list) {
        // Discounts not active in this month are passed over without touching any line.
        if (!concession.isActiveIn(month)) {
            continue;
        }
        QList<qsizetype> eligible;
        QList<Money> weights;
        for (qsizetype index = 0; index < items.size(); ++index) {
            if (isEligible(items.at(index), concession)) {
                eligible.append(index);
                weights.append(items.at(index).amount);
            }
        }
        if (eligible.isEmpty()) {
            continue;
        }
        const Money eligibleTotal = Money::sum(weights);
        // A discount is worth at most the whole eligible amount, and one worth nothing is skipped.
        const Money worth = concession.kind == ConcessionKind::percent
                                ? eligibleTotal.percentageInHundredths(concession.value)
                                : concession.fixedAmount();
        const Money given = std::min(worth, eligibleTotal);
        if (given.paisa() <= 0) {
            continue;
        }
        // Spread over the eligible lines by their amounts; a line whose part comes to zero gets no
        // share.
        const QList<Money> parts = Money::spread(given, weights);
        for (qsizetype position = 0; position < eligible.size(); ++position) {
            if (parts.at(position).paisa() > 0) {
                shares[eligible.at(position)].append(ConcessionShare{
                    .concessionId = concession.id,
                    .source = concession.source,
                    .reason = concession.reason,
                    .amount = parts.at(position),
                });
            }
        }
    }
    QList<ChallanItem> result;
    result.reserve(items.size());
    for (qsizetype index = 0; index < items.size(); ++index) {
        const ChallanItem& line = items.at(index);
        // Concession the line carries without a share behind it (a discount given at the
        // counter) stays; the shares fill only the room left beside it.
        const Money unshared = line.concession - sharesTotal(line.shares);
        ChallanItem updated = line;
        // For a line of 1000 carrying a counter discount of 200 with no shares, unshared is 200
        // and the room is 800. New shares of 900 are cut to 800, and the concession becomes
        // min(200 + 800, 1000) = 1000.
        updated.shares = _capped(shares.at(index), line.amount - unshared);
        updated.concession = std::min(unshared + sharesTotal(updated.shares), line.amount);
        result.append(updated);
    }
    return result;
}

// Shares keep their order, and earlier ones are kept whole first: with a room of 500, shares of
// 300 and 300 become 300 and 200. A room of zero or less keeps none.
QList<ConcessionShare> ChallanBuilder::_capped(const QList<ConcessionShare>& shares, Money room) {
    QList<ConcessionShare> kept;
    for (const ConcessionShare& share : shares) {
        if (room.paisa() <= 0) {
            break;
        }
        ConcessionShare cut = share;
        cut.amount = std::min(share.amount, room);
        room -= cut.amount;
        kept.append(cut);
    }
    return kept;
}

// For the year 2005, "{yy}" gives "05". A sequence above 9999 is spelt wider than four digits.
QString ChallanBuilder::number(const QString& format, int year, int month, qint64 seq) {
    QString text = format;
    text.replace(QStringLiteral("{yyyy}"), QString::number(year));
    text.replace(QStringLiteral("{yy}"), padded(year % 100, 2));
    text.replace(QStringLiteral("{mm}"), padded(month, 2));
    text.replace(QStringLiteral("{seq}"), padded(seq, 4));
    return text;
}

// "QV-{yy}{mm}-{seq}" for March 2025 gives 1 March 2025 to 1 March 2025. A format with the year
// alone gives January to December of that year. A format with "{mm}" but no year, or with neither,
// gives the whole range from year 1 to 9999.
ChallanBuilder::Sequence ChallanBuilder::sequenceOf(const QString& format, int year, int month) {
    const bool spellsYear =
        format.contains(QStringLiteral("{yyyy}")) || format.contains(QStringLiteral("{yy}"));
    if (spellsYear && format.contains(QStringLiteral("{mm}"))) {
        return {QDate(year, month, 1), QDate(year, month, 1)};
    }
    if (spellsYear) {
        return {QDate(year, 1, 1), QDate(year, 12, 1)};
    }
    return {QDate(1, 1, 1), QDate(9999, 12, 1)};
}

// The month is not padded, so March is "3" and not "03".
QString ChallanBuilder::periodKey(int year, int month) {
    return QString::number(year) + QLatin1Char('-') + QString::number(month);
}

// An invalid year or month gives a null date. A due day of 31 in April 2025 gives 30 April.
QDate ChallanBuilder::dueDate(int year, int month, int dueDay) {
    const QDate first(year, month, 1);
    if (!first.isValid()) {
        return {};
    }
    return QDate(year, month, std::clamp(dueDay, 1, first.daysInMonth()));
}

}  // namespace nivora
