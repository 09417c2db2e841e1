/*
 * Backs the charges dialog of one challan. load pulls the lines, the change log, the plan flag and
 * a fresh challan row from the challan repository, and the accessors and static helpers turn these
 * into the dialog's text. The three writes (changeBilled, removeCharge, addCharge) go straight to
 * the repository and then call afterWrite, which reloads and refreshes the fee providers, so every
 * later read sees the changed figures. Typed amounts pass through readOrRefuse, which throws
 * FeeWriteException with the sentence to show before anything is written.
 */
#include "features/fees/data/charges_dialog_model.h"

#include "core/core_providers.h"
#include "core/fmt.h"
#include "core/typed_amount.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/data/refresh_fees.h"
#include "features/fees/domain/fee_write_exception.h"
#include "features/fees/domain/new_charge.h"

#include <QStringList>

#include <algorithm>
#include <exception>
#include <utility>

namespace nivora {

namespace {

// Joins the three parts of auditLine: two spaces, a middle dot, two spaces.
const QString separator = QStringLiteral("  \u00b7  ");

// Blank or whitespace-only text becomes none, so the repository is handed no empty reason or name.
// Other text loses only its outer spaces, e.g. "  office " becomes "office".
std::optional<QString> trimmedOrNone(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

// The amount a box holds, or the sentence that refuses it.
Money readOrRefuse(const QString& what, const QString& text) {
    // TypedAmount both parses and judges the text, and `what` names the box in the refusal so the
    // thrown sentence says which amount was wrong. The throw comes before any repository call, so
    // a refused amount writes and reloads nothing.
    const TypedAmount typed = TypedAmount::read(text);
    if (const std::optional<QString> refusal =
            typed.refusal(what)) {
        throw FeeWriteException(*refusal);
    }
    return typed.value();
}

}  // namespace

// Members initialise in declaration order, which puts m_challanId and m_challanNo before
// m_challan, so both are read from `challan` before it is moved from. The title and every write
// then keep naming the challan the dialog was opened for, even after load replaces m_challan.
ChargesDialogModel::ChargesDialogModel(CoreProviders& core, FeeProviders& fees, Challan challan)
    : m_core(core),
      m_fees(fees),
      m_challanId(challan.id),
      m_challanNo(challan.challanNo),
      m_challan(std::move(challan)) {}

QString ChargesDialogModel::title() const {
    return QStringLiteral("Charges on ") + m_challanNo;
}

// All four reads land in locals before any member is assigned, so a read that throws leaves the
// previous lines, log and flag as they were. A challan the repository no longer finds leaves the
// last one held in place.
void ChargesDialogModel::load() {
    ChallanRepository& challans = m_fees.challanRepository();
    QList<ChallanItem> charges = challans.itemsFor(m_challanId);
    QList<ChallanItemEdit> edits = challans.chargeEdits(m_challanId);
    const bool hasPlan = challans.hasInstallmentPlan(m_challanId);
    std::optional<Challan> fresh = challans.byId(m_challanId);
    m_charges = std::move(charges);
    m_edits = std::move(edits);
    m_hasPlan = hasPlan;
    if (fresh) {
        m_challan = std::move(*fresh);
    }
    m_loaded = true;
}

// Either timestamp may be absent, and each absence gets its own wording rather than a blank.
QString ChargesDialogModel::auditLine() const {
    const QString generated =
        m_challan.createdAt
            ? QStringLiteral("generated ") + Fmt::dateTime(*m_challan.createdAt)
            : QStringLiteral("generated before the app kept times");
    const QString changed = m_challan.updatedAt
                                ? QStringLiteral("last changed ") +
                                      Fmt::dateTime(*m_challan.updatedAt)
                                : QStringLiteral("not changed since");
    return QStringList{QStringLiteral("Issued ") + Fmt::date(m_challan.issueDate), generated,
                       changed}
        .join(separator);
}

// The count is the number of edits held from the last load.
QString ChargesDialogModel::historyLink(bool shown) const {
    return shown ? QStringLiteral("Hide what was changed")
                 : QStringLiteral("What was changed (") + QString::number(m_edits.size()) +
                       QLatin1Char(')');
}

// Builds the date, the author when known, then the description, followed by a tail chosen by the
// action. added shows only the new amount, removed only the old one, and changed shows both joined
// by an arrow. A reason, when present, is appended in brackets.
QString ChargesDialogModel::describe(const ChallanItemEdit& edit) {
    QString line = Fmt::date(edit.changedAt);
    if (edit.changedBy) {
        line += QStringLiteral(" by ") + *edit.changedBy;
    }
    line += QStringLiteral(": ") + edit.description;
    switch (edit.action) {
        case ChargeEdit::added:
            line += QStringLiteral(" added at ") + edit.newAmount.format();
            break;
        case ChargeEdit::changed:
            line += QLatin1Char(' ') + edit.oldAmount.format() + QStringLiteral(" \u2192 ") +
                    edit.newAmount.format();
            break;
        case ChargeEdit::removed:
            line += QStringLiteral(" removed, was ") + edit.oldAmount.format();
            break;
    }
    if (edit.reason) {
        line += QStringLiteral(" (") + *edit.reason + QLatin1Char(')');
    }
    return line;
}

// A negative balance is shown as zero due, never below.
Money ChargesDialogModel::dueOn(const ChallanItem& charge) {
    return std::max(charge.balance(), Money());
}

bool ChargesDialogModel::canRemove(const ChallanItem& charge) {
    return charge.paid < Money(1);
}

// The refusal reports paid plus concession, not paid alone.
QString ChargesDialogModel::removeTip(const ChallanItem& charge) {
    if (canRemove(charge)) {
        return QStringLiteral("Remove this charge");
    }
    return (charge.paid + charge.concession).format() +
           QStringLiteral(
               " has been paid against this charge, so it can only be lowered, not removed");
}

QString ChargesDialogModel::removeTitle(const ChallanItem& charge) {
    return QStringLiteral("Remove ") + charge.description + QLatin1Char('?');
}

QString ChargesDialogModel::removeMessage(const ChallanItem& charge) {
    // The drop quoted is the billed amount less the concession on it.
    return QStringLiteral("It comes off this challan and the total drops by ") +
           (charge.amount - charge.concession).format() + QLatin1Char('.');
}

// Zero shows an empty box. Because changeBilled compares the typed text with the text shown,
// leaving such a box empty writes nothing.
QString ChargesDialogModel::billedText(Money amount) {
    return amount.isZero() ? QString() : amount.plainNumber();
}

// Heads without an id are skipped along with inactive ones. Any std::exception from the provider
// read gives an empty list, and heads already collected are dropped.
QList<FeeHead> ChargesDialogModel::feeHeads() const {
    QList<FeeHead> heads;
    try {
        for (const FeeHead& head : m_core.feeHeadListProvider.read()) {
            if (head.isActive && head.id) {
                heads.append(head);
            }
        }
    } catch (const std::exception&) {
        // The form still adds charges that are not a fee head.
        return {};
    }
    return heads;
}

bool ChargesDialogModel::changeBilled(qint64 lineId, const QString& shownText,
                                      const QString& typedText) {
    // Unchanged text is the first guard, so tabbing through a box never parses or writes.
    if (typedText == shownText) {
        return false;
    }
    // The line may be missing from m_charges. The message then falls back to "this charge", the
    // stored-amount guard is skipped, and the edit is still attempted.
    const ChallanItem* charge = chargeById(lineId);
    const QString what = QStringLiteral("The billed amount of ") +
                         (charge ? charge->description : QStringLiteral("this charge"));
    const Money amount = readOrRefuse(what, typedText);
    // A different text for the same amount, e.g. "1500.00" where "1500" was shown, writes nothing.
    if (charge && charge->amount == amount) {
        return false;
    }
    // The reload runs only once the repository write returns; a throwing write leaves the held
    // figures as they were.
    m_fees.challanRepository().editCharge(lineId, amount);
    afterWrite();
    return true;
}

void ChargesDialogModel::removeCharge(qint64 lineId, const QString& reason,
                                      const QString& enteredBy) {
    m_fees.challanRepository().removeCharge(lineId, trimmedOrNone(enteredBy),
                                            trimmedOrNone(reason));
    afterWrite();
}

void ChargesDialogModel::addCharge(const NewChargeForm& form) {
    const Money amount = readOrRefuse(QStringLiteral("The amount of the charge"), form.amountText);
    // The charge always names m_challanId, not whichever challan load last read.
    m_fees.challanRepository().addCharge(NewCharge{
        .challanId = m_challanId,
        .description = form.description,
        .amount = amount,
        .feeHeadId = form.feeHeadId,
        .reason = trimmedOrNone(form.reason),
        .addedBy = trimmedOrNone(form.enteredBy),
    });
    afterWrite();
}

// load runs first, so this model sees its own write before the other fee providers are refreshed.
// If load throws, refreshFees does not run.
void ChargesDialogModel::afterWrite() {
    load();
    refreshFees(m_fees);
}

// A linear search of the held lines. The returned pointer points into m_charges and stays valid
// only until the next load replaces the list.
const ChallanItem* ChargesDialogModel::chargeById(qint64 lineId) const {
    for (const ChallanItem& charge : m_charges) {
        if (charge.id == lineId) {
            return &charge;
        }
    }
    return nullptr;
}

}  // namespace nivora
