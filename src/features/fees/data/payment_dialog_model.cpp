/*
 * The widget-free model behind the payment dialog. load() reads each child's outstanding charges
 * and challans, rebuildFineLines() adds a late fee line for each overdue challan and orders the
 * lines by month, and every box starts at what its line owes. Typing an amount received spreads it
 * over the lines, oldest first. Until an amount is typed, the amount received follows the paying
 * boxes. figures(), problem() and the request builders all read the boxes through TypedAmount.
 * record() checks the boxes, writes one receipt through the challan repository and keeps its
 * number, so a second call writes nothing.
 */
#include "features/fees/data/payment_dialog_model.h"

#include "core/core_providers.h"
#include "core/fmt.h"
#include "core/typed_amount.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/data/refresh_fees.h"
#include "features/fees/domain/challan_status.h"
#include "features/fees/domain/fee_write_exception.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <exception>
#include <utility>

namespace nivora {

namespace {

// The smallest amount that counts: a late fee, payment or discount below it is left out of the
// receipt and gets no late fee line.
const Money onePaisa(1);

// What a box counts for in the figures: its amount, or zero while it cannot be recorded.
Money counted(const QString& text) {
    return TypedAmount::read(text).value();
}

// The sentence for a box named `what` that cannot be recorded; nothing when it reads.
std::optional<QString> refusalOf(const QString& what, const QString& text) {
    return TypedAmount::read(text).refusal(what);
}

// Surrounding spaces are dropped, and text that is only spaces gives nothing.
std::optional<QString> trimmedOrNone(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

}  // namespace

// With no family id, isFamily() is false. The receipt date starts at the clock's today.
PaymentDialogModel::PaymentDialogModel(CoreProviders& core, FeeProviders& fees, qint64 studentId,
                                       const QString& studentName)
    : m_core(core),
      m_fees(fees),
      m_title(QStringLiteral("Receive payment from ") + studentName),
      m_children{PaymentChild{studentId, studentName}},
      m_receivedOn(core.clock().today()) {}

PaymentDialogModel::PaymentDialogModel(CoreProviders& core, FeeProviders& fees,
                                       QList<PaymentChild> children, qint64 familyId,
                                       const QString& familyName)
    : m_core(core),
      m_fees(fees),
      m_title(QStringLiteral("Receive payment from ") + familyName),
      m_children(std::move(children)),
      m_familyId(familyId),
      m_receivedOn(core.clock().today()) {}

void PaymentDialogModel::load() {
    const ChallanRepository& repository = m_fees.challanRepository();
    QList<Line> lines;
    QList<Challan> challans;
    // Each line keeps its child's position, which the sort and the family names use.
    for (int child = 0; child < m_children.size(); ++child) {
        const qint64 studentId = m_children.at(child).id;
        for (const OutstandingCharge& charge : repository.outstandingFor(studentId)) {
            lines.append(Line{.charge = charge,
                              .child = child,
                              .periodYear = charge.periodYear,
                              .periodMonth = charge.periodMonth});
        }
        // Every challan of the child is kept, not only those with charges still owed, because late
        // fees are worked out from them.
        challans.append(repository.forStudent(studentId));
    }
    // The late fee rule is read before anything is kept, so a failed read leaves the model
    // unloaded as it was.
    m_core.appSettingsProvider.read();
    // Nothing is assigned until every read has succeeded, so a throw leaves the lines, challans
    // and loaded flag as they were.
    m_challans = std::move(challans);
    m_lines = std::move(lines);
    rebuildFineLines();
    // Every box, a late fee line's included, starts at the full amount due.
    for (Line& line : m_lines) {
        line.payingText = line.due().plainNumber();
    }
    // m_amountTyped is still false on a first load, so the amount received starts as the sum of
    // the lines.
    syncReceivedFromLines();
    m_loaded = true;
}

void PaymentDialogModel::rebuildFineLines() {
    // A late fee that is still due on the new date keeps what the office typed against it: a
    // fee waived or paid in part must not come back whole without a word.
    QHash<qint64, Line> typed;
    // There is at most one late fee line per challan, so the challan id is a unique key.
    for (const Line& line : std::as_const(m_lines)) {
        if (line.isLateFee()) {
            typed.insert(line.fineChallanId, line);
        }
    }
    // Late fee lines are removed first so that `charged` holds only challans that still have a
    // charge owed.
    m_lines.removeIf([](const Line& line) { return line.isLateFee(); });
    const AppSettings& settings = m_core.appSettingsProvider.read();
    QSet<qint64> charged;
    for (const Line& line : std::as_const(m_lines)) {
        charged.insert(line.challanId());
    }
    // A challan with nothing outstanding gets no late fee line, and one that already carries
    // its late fee lists it among its charges.
    for (const Challan& challan : std::as_const(m_challans)) {
        // A line is added only when all of these hold: fines are enabled, the challan has no fine
        // charged yet, the receipt date is at least one overdue day past the due date, and the
        // configured fine is at least one paisa.
        if (!charged.contains(challan.id) || !settings.fineEnabled() || !challan.fine.isZero() ||
            overdueDays(challan.dueDate, m_receivedOn) < 1 || settings.fineAmount() < onePaisa) {
            continue;
        }
        // The challan's child is found by student id. If none matches, the position stays 0.
        int child = 0;
        for (int index = 0; index < m_children.size(); ++index) {
            if (m_children.at(index).id == challan.studentId) {
                child = index;
                break;
            }
        }
        // Typed boxes survive only for a challan that still gets a late fee line; the rest are
        // dropped with `typed`.
        const auto kept = typed.constFind(challan.id);
        m_lines.append(Line{.child = child,
                            .fineChallanId = challan.id,
                            .fineAmount = settings.fineAmount(),
                            .periodYear = challan.periodYear,
                            .periodMonth = challan.periodMonth,
                            .payingText = kept == typed.cend() ? settings.fineAmount().plainNumber()
                                                               : kept->payingText,
                            .discountText = kept == typed.cend() ? QString() : kept->discountText});
    }
    // Stable, so each late fee comes right after its own challan's charges.
    std::stable_sort(m_lines.begin(), m_lines.end(), [](const Line& left, const Line& right) {
        // A month as one number: May 2025 is 2025*12+5 = 24305 and January 2026 is 24313, so the
        // later month sorts after the earlier one across the year end.
        const int leftPeriod = left.periodYear * 12 + left.periodMonth;
        const int rightPeriod = right.periodYear * 12 + right.periodMonth;
        return leftPeriod != rightPeriod ? leftPeriod < rightPeriod : left.child < right.child;
    });
}

QString PaymentDialogModel::monthLabel(const Line& line) {
    // The first three letters of the month's name.
    return Fmt::monthName(line.periodMonth).left(3);
}

QString PaymentDialogModel::chargeText(const Line& line) const {
    const QString charge = line.isLateFee()
                               ? QStringLiteral("Late fee (added when this is recorded)")
                               : line.charge->item.description;
    if (!isFamily()) {
        return charge;
    }
    return m_children.value(line.child).name + QStringLiteral(": ") + charge;
}

QString PaymentDialogModel::lineName(const Line& line) const {
    QString name =
        (line.isLateFee() ? QStringLiteral("the late fee") : line.charge->item.description) +
        QStringLiteral(" for ") + Fmt::monthYear(QDate(line.periodYear, line.periodMonth, 1));
    if (isFamily()) {
        name += QStringLiteral(" (") + m_children.value(line.child).name + QStringLiteral(")");
    }
    return name;
}

QString PaymentDialogModel::hint() const {
    if (m_lines.isEmpty()) {
        return QStringLiteral(
            "Nothing is outstanding, so anything taken now is held as an advance and settles the "
            "months as they are billed.");
    }
    return QStringLiteral(
        "Typing an amount spreads it over the oldest charges first. Change any line to settle a "
        "different charge instead; anything left over is held as an advance.");
}

void PaymentDialogModel::editReceived(const QString& text) {
    m_receivedText = text;
    // The flag is set even when the text does not read, and nothing in this model clears it.
    m_amountTyped = true;
    const TypedAmount reading = TypedAmount::read(text);
    // A half-typed or refused amount leaves the lines as they are until it reads.
    if (!reading.isAmount()) {
        return;
    }
    // Example: 1500 received over lines owing 1000 and 800 with no discounts pays 1000 then 500,
    // and every later line pays 0.
    Money remaining = reading.value();
    for (Line& line : m_lines) {
        // A discount larger than the amount due leaves no room rather than a negative amount.
        const Money room = std::max(line.due() - counted(line.discountText), Money());
        const Money pay = std::max(std::min(room, remaining), Money());
        line.payingText = pay.plainNumber();
        remaining -= pay;
    }
}

void PaymentDialogModel::editPaying(int line, const QString& text) {
    if (line < 0 || line >= m_lines.size()) {
        return;
    }
    m_lines[line].payingText = text;
    // Once an amount is typed, a line edit changes only the allocation. The difference then shows
    // as an advance, or as a shortfall that record() refuses.
    if (!m_amountTyped) {
        syncReceivedFromLines();
    }
}

void PaymentDialogModel::editDiscount(int line, const QString& text) {
    if (line < 0 || line >= m_lines.size()) {
        return;
    }
    m_lines[line].discountText = text;
    capPayingToDue(line);
}

void PaymentDialogModel::capPayingToDue(int line) {
    Line& edited = m_lines[line];
    // Example: 1000 due with a 200 discount leaves room for 800, so a paying box of 1000 is
    // lowered to 800. A box of 800 or less stays as typed.
    const Money room = std::max(edited.due() - counted(edited.discountText), Money());
    if (counted(edited.payingText) <= room) {
        return;
    }
    edited.payingText = room.plainNumber();
    if (!m_amountTyped) {
        syncReceivedFromLines();
    }
}

void PaymentDialogModel::syncReceivedFromLines() {
    // The amount received becomes the sum of the paying boxes.
    m_receivedText = figures().allocated.plainNumber();
}

void PaymentDialogModel::setReceivedOn(const QDate& date) {
    // An invalid or unchanged date does nothing, so the late fee boxes are not rebuilt.
    if (!date.isValid() || date == m_receivedOn) {
        return;
    }
    m_receivedOn = date;
    // Before load() the date is only stored; load's own rebuild uses it.
    if (!m_loaded) {
        return;
    }
    rebuildFineLines();
    // An amount the office has not typed is only the lines' proposal: left behind by a late
    // fee that went, it would be recorded as an advance the parent never paid.
    if (!m_amountTyped) {
        syncReceivedFromLines();
    }
}

QDate PaymentDialogModel::latestReceivedOn() const {
    return m_core.clock().today();
}

PaymentDialogModel::Figures PaymentDialogModel::figures() const {
    Figures figures;
    // An amount received that does not read counts as zero here.
    figures.received = counted(m_receivedText);
    for (const Line& line : m_lines) {
        figures.totalDue += line.due();
        figures.allocated += counted(line.payingText);
        figures.waived += counted(line.discountText);
    }
    // When the lines exceed the amount received, the advance is zero and the shortfall is left for
    // record() to refuse.
    figures.advance = std::max(figures.received - figures.allocated, Money());
    return figures;
}

bool PaymentDialogModel::asksHeldFor() const {
    return isFamily() && figures().advance > Money();
}

std::optional<QString> PaymentDialogModel::problem() const {
    // Checks run on the amount received first, then each line in display order with payment before
    // discount, so the message names the first box shown.
    if (auto message = refusalOf(QStringLiteral("The amount received"), m_receivedText)) {
        return message;
    }
    for (const Line& line : m_lines) {
        if (auto message =
                refusalOf(QStringLiteral("The payment on ") + lineName(line), line.payingText)) {
            return message;
        }
        if (auto message =
                refusalOf(QStringLiteral("The discount on ") + lineName(line), line.discountText)) {
            return message;
        }
    }
    return std::nullopt;
}

ReceiptRequest PaymentDialogModel::receiptRequest() const {
    // The first child's id. A family receipt carries this request inside familyReceiptRequest().
    ReceiptRequest request{
        .studentId = m_children.isEmpty() ? 0 : m_children.first().id,
        .advance = figures().advance,
        .method = method,
        .paidOn = m_receivedOn,
        .receivedBy = trimmedOrNone(receivedBy),
        .reference = trimmedOrNone(reference),
        .settings = m_core.appSettingsProvider.read(),
    };
    for (const Line& line : m_lines) {
        const Money paying = counted(line.payingText);
        const Money discount = counted(line.discountText);
        if (line.isLateFee()) {
            // Late fees are keyed by their challan, since no charge line exists yet to allocate
            // to.
            if (paying >= onePaisa) {
                request.finePayments.insert(line.fineChallanId, paying);
            }
            if (discount >= onePaisa) {
                request.fineWaivers.insert(line.fineChallanId, discount);
            }
            continue;
        }
        const qint64 itemId = line.charge->item.id.value_or(0);
        if (paying >= onePaisa) {
            request.allocations.append(PaymentAllocation{itemId, paying});
        }
        if (discount >= onePaisa) {
            request.waivers.insert(itemId, discount);
        }
    }
    return request;
}

FamilyReceiptRequest PaymentDialogModel::familyReceiptRequest() const {
    return FamilyReceiptRequest{
        .familyId = m_familyId.value_or(0),
        .advanceFor = m_children.value(heldFor).id,
        .request = receiptRequest(),
    };
}

QString PaymentDialogModel::record() {
    // A repeated call returns the first number without checking the boxes again, so the dialog can
    // retry safely after a failure that follows the write.
    if (m_recorded) {
        return *m_recorded;
    }
    // Without load() there are no lines, and a receipt written then would hold the whole amount as
    // an advance.
    if (!m_loaded) {
        throw FeeWriteException(
            QStringLiteral("The charges could not be read. Close the payment and open it again."));
    }
    if (const std::optional<QString> message = problem()) {
        throw FeeWriteException(*message);
    }
    const Figures now = figures();
    // Example: 1000 received over lines paying 1200 is refused. 1200 received over lines paying
    // 1000 records, with 200 held as an advance.
    if (now.received < now.allocated) {
        throw FeeWriteException(
            QStringLiteral("The lines add up to more than the ") + now.received.format() +
            QStringLiteral(" received. Raise the amount received, or pay less against a charge."));
    }
    ChallanRepository& challans = m_fees.challanRepository();
    const QString number = isFamily() ? challans.recordFamilyReceipt(familyReceiptRequest())
                                      : challans.recordReceipt(receiptRequest());
    // The number is kept before the refresh, so even an exception the catch below misses cannot
    // lead to a second receipt.
    m_recorded = number;
    // The receipt is written whatever a screen does when told its figures changed: a failure
    // there must not read as a payment not recorded, which the office would then take again.
    try {
        refreshFees(m_fees);
    } catch (const std::exception&) {
    }
    return number;
}

}  // namespace nivora
