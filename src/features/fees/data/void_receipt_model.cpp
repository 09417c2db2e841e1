/*
 * Backs the void receipt dialog without holding a copy of the receipts: every query rereads them
 * from the fee providers, so shown() follows whatever the providers hold at that moment. The two
 * questions that cost a repository call, which other students a receipt also paid for and whether
 * an archive holds part of it, are answered once per receipt and kept in m_shared and m_archived
 * for the life of the model. voidReceipt checks the archive, then the reason and approver, then
 * the PIN, and only then asks the repository to void; m_voided then turns any later call into
 * nothing.
 */
#include "features/fees/data/void_receipt_model.h"

#include "core/core_providers.h"
#include "core/fmt.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/data/refresh_fees.h"
#include "features/fees/domain/fee_write_exception.h"

#include <exception>
#include <utility>

namespace nivora {

namespace {

// Set between the parts of both the receipt label and the dated line, so the two read with the
// same spacing.
const QString separator = QStringLiteral("  \u00b7  ");

}  // namespace

// The receipt may be empty, leaving nothing selected; the approval controller and both caches
// start empty.
VoidReceiptModel::VoidReceiptModel(CoreProviders& core, FeeProviders& fees, qint64 studentId,
                                   QString studentName, std::optional<ReceiptRef> receipt)
    : m_core(core),
      m_fees(fees),
      m_studentId(studentId),
      m_studentName(std::move(studentName)),
      m_selected(std::move(receipt)) {}

QString VoidReceiptModel::title() const {
    return QStringLiteral("Void a receipt for ") + m_studentName;
}

// Any std::exception from the read is swallowed into an empty list, so a failed read looks the
// same as a student with no receipts.
QList<ReceiptSummary> VoidReceiptModel::receipts() const {
    try {
        return m_fees.studentReceiptsProvider(m_studentId).read();
    } catch (const std::exception&) {
        return {};
    }
}

// Reads the receipts again rather than using a kept list.
QString VoidReceiptModel::receiptPlaceholder() const {
    return receipts().isEmpty() ? QStringLiteral("No receipts yet")
                                : QStringLiteral("Choose a receipt");
}

// Any amount below Money(1), zero included, is labelled "discount only" instead of being formatted
// as a sum.
QString VoidReceiptModel::receiptLabel(const ReceiptSummary& receipt) {
    return QStringList{
        receipt.ref.label(), Fmt::date(receipt.date),
        receipt.amount < Money(1) ? QStringLiteral("discount only") : receipt.amount.format()}
        .join(separator);
}

// Matches the selected ref against a fresh read each time, so a selection missing from that read
// gives nothing and canVoid turns false.
std::optional<ReceiptSummary> VoidReceiptModel::shown() const {
    if (!m_selected) {
        return std::nullopt;
    }
    for (const ReceiptSummary& receipt : receipts()) {
        if (receipt.ref == *m_selected) {
            return receipt;
        }
    }
    return std::nullopt;
}

// The method and receiver are optional; without both, the line is just the date.
QString VoidReceiptModel::datedLine(const ReceiptSummary& receipt) {
    QStringList parts{QStringLiteral("Dated ") + Fmt::date(receipt.date)};
    if (receipt.method) {
        parts << receipt.method->label();
    }
    if (receipt.receivedBy) {
        parts << QStringLiteral("received by ") + *receipt.receivedBy;
    }
    return parts.join(separator);
}

std::optional<QString> VoidReceiptModel::enteredLine(const ReceiptSummary& receipt) {
    if (!receipt.createdAt) {
        return std::nullopt;
    }
    return QStringLiteral("Entered ") + Fmt::dateTime(*receipt.createdAt);
}

QStringList VoidReceiptModel::undoLines(const ReceiptSummary& receipt) {
    QStringList lines;
    for (const QString& line : receipt.lines) {
        lines << QStringLiteral("\u2022  ") + line;
    }
    return lines;
}

// A drawn amount of zero or below gives no note.
std::optional<QString> VoidReceiptModel::drawnNote(const ReceiptSummary& receipt) {
    if (receipt.drawn <= Money()) {
        return std::nullopt;
    }
    return receipt.drawn.format() +
           QStringLiteral(
               " of the advance has already paid for later months. Those months will show as "
               "owing again.");
}

std::optional<QString> VoidReceiptModel::oldReceiptNote(const ReceiptSummary& receipt) {
    if (receipt.createdAt || receipt.amount < Money(1)) {
        return std::nullopt;
    }
    return QStringLiteral(
        "Recorded before this version of the app, so any discount given with it was not linked "
        "to the receipt and stays on the charges. Remove it from the Charges dialog if it was a "
        "mistake too.");
}

// Only a successful answer is kept, even an empty one; a failed read is not kept, so the next call
// asks the repository again.
QStringList VoidReceiptModel::sharedWith(const ReceiptRef& receipt) {
    for (const auto& [ref, names] : std::as_const(m_shared)) {
        if (ref == receipt) {
            return names;
        }
    }
    QStringList names;
    try {
        names = m_fees.challanRepository().receiptSharedWith(m_studentId, receipt);
    } catch (const std::exception&) {
        // Not known is shown as nobody; the engine still voids every part of the receipt.
        return {};
    }
    m_shared.append({receipt, names});
    return names;
}

// Nothing without a shown receipt; the names come from the per-receipt cache in sharedWith.
std::optional<QString> VoidReceiptModel::familyWarning() {
    const std::optional<ReceiptSummary> receipt = shown();
    if (!receipt) {
        return std::nullopt;
    }
    const QStringList names = sharedWith(receipt->ref);
    if (names.isEmpty()) {
        return std::nullopt;
    }
    return QStringLiteral("It also paid for ") + names.join(QStringLiteral(", ")) +
           QStringLiteral(". It is one receipt, so voiding it undoes their part of it too.");
}

// Both outcomes of a successful read are kept, a refusal and a plain nothing, so a receipt found
// voidable is not asked about again; a failed read is not kept and reads as voidable.
std::optional<QString> VoidReceiptModel::archivedPart() {
    const std::optional<ReceiptSummary> receipt = shown();
    if (!receipt) {
        return std::nullopt;
    }
    for (const auto& [ref, refusal] : std::as_const(m_archived)) {
        if (ref == receipt->ref) {
            return refusal;
        }
    }
    std::optional<QString> refusal;
    try {
        refusal = m_fees.challanRepository().archivedPartOf(m_studentId, receipt->ref);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    m_archived.append({receipt->ref, refusal});
    return refusal;
}

// An empty list here, from a failed read too, makes canVoid false.
QList<Approver> VoidReceiptModel::approvers() const {
    try {
        return m_core.approvers().active();
    } catch (const std::exception&) {
        return {};
    }
}

// The && chain stops at the first false, so archivedPart, which may call the repository, is only
// asked for a receipt that is shown.
bool VoidReceiptModel::canVoid() {
    return shown().has_value() && !archivedPart() && !approvers().isEmpty();
}

void VoidReceiptModel::voidReceipt() {
    const std::optional<ReceiptSummary> receipt = shown();
    if (m_voided || !receipt) {
        return;
    }
    // Before the PIN: a receipt that cannot be voided never costs a try.
    if (const std::optional<QString> archived = archivedPart()) {
        throw FeeWriteException(*archived);
    }
    // The reason counts as given only when it holds more than whitespace.
    if (reason.trimmed().isEmpty() || !m_approval.approver()) {
        throw FeeWriteException(QStringLiteral("Say why, and pick who is approving it."));
    }
    const VerifiedApproval approval = m_approval.verify(m_core.approvers());
    m_fees.challanRepository().voidReceipt(m_studentId, receipt->ref, reason, approval);
    // Set only after the repository call returns, so a throw from the PIN check or from the void
    // leaves the model able to try again.
    m_voided = true;
    // The receipt is void whatever a screen does when told its figures changed: a failure
    // there must not read as a receipt still standing.
    try {
        refreshFees(m_fees);
    } catch (const std::exception&) {
    }
}

}  // namespace nivora
