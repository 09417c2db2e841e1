#pragma once

#include "core/money.h"
#include "features/fees/domain/challan.h"
#include "features/fees/domain/family_receipt_request.h"
#include "features/fees/domain/outstanding_charge.h"
#include "features/fees/domain/payment_child.h"
#include "features/fees/domain/payment_method.h"
#include "features/fees/domain/receipt_request.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace nivora {

class CoreProviders;
class FeeProviders;

// What the payment dialog holds and does, without widgets: the charges one student or the
// children of one family still owe, with a late fee line for each overdue challan, the amount
// received spread over the oldest charges first, the lines as the office changes them, the
// figures of the summary, and the receipt recorded from them. The dialog shows the lines and
// forwards every edit here; nothing is written before record().
//
// Every box is read by TypedAmount, so "12.50" is twelve rupees fifty; a box that does not
// read, reads below zero or holds more than any amount box takes is refused with a sentence
// naming it, and counts as zero in the figures meanwhile.
class PaymentDialogModel {
public:
    // One line of the dialog: a charge still owed, or the late fee that recording would add
    // to an overdue challan.
    struct Line {
        // Nothing for a late fee line.
        std::optional<OutstandingCharge> charge{};
        // Position of the line's child in children().
        int child = 0;
        // For a late fee line: its challan and the late fee recording would charge.
        qint64 fineChallanId = 0;
        Money fineAmount{};
        int periodYear = 0;
        int periodMonth = 1;
        QString payingText{};
        QString discountText{};

        bool isLateFee() const { return !charge.has_value(); }
        qint64 challanId() const { return charge ? charge->challanId : fineChallanId; }
        // What is still owed on it: the charge's balance, or the late fee.
        Money due() const { return charge ? charge->item.balance() : fineAmount; }
    };

    // The summary's figures as the boxes read now.
    struct Figures {
        Money received{};
        Money totalDue{};
        Money waived{};
        Money allocated{};
        // What the amount received leaves over the lines; never below zero.
        Money advance{};

        // Negative when the lines pay or discount more than is owed.
        Money stillOutstanding() const { return totalDue - allocated - waived; }
    };

    // One student.
    PaymentDialogModel(CoreProviders& core, FeeProviders& fees, qint64 studentId,
                       const QString& studentName);
    // A family: its children in the order given, which is the order within a month.
    PaymentDialogModel(CoreProviders& core, FeeProviders& fees, QList<PaymentChild> children,
                       qint64 familyId, const QString& familyName);

    // "Receive payment from " and the student's or the family's name.
    QString title() const { return m_title; }
    const QList<PaymentChild>& children() const { return m_children; }
    const std::optional<qint64>& familyId() const { return m_familyId; }
    bool isFamily() const { return m_familyId.has_value(); }

    // Reads each child's outstanding charges and challans, adds the late fee lines and fills
    // every box with what is owed, so the dialog opens proposing to settle everything. Throws
    // whatever the reads throw, leaving the model unloaded.
    void load();
    bool isLoaded() const { return m_loaded; }

    // In display order: oldest billed month first, then the children in their order, then the
    // charges by line with the late fee last.
    const QList<Line>& lines() const { return m_lines; }
    // "Jan" to "Dec".
    static QString monthLabel(const Line& line);
    // The charge's description, or "Late fee (added when this is recorded)"; in a family the
    // child's name and ": " in front.
    QString chargeText(const Line& line) const;
    // The hint under the amounts: how a typed amount is spread, or that all of it is held.
    QString hint() const;

    const QString& receivedText() const { return m_receivedText; }
    bool amountTyped() const { return m_amountTyped; }
    // The office typed an amount received: from now on the lines no longer move it, and the
    // amount (when it reads) is spread over the lines, oldest first, within what each still
    // owes after its discount; what is left is held as an advance.
    void editReceived(const QString& text);
    // A paying box changed; the amount received follows the lines until one is typed.
    void editPaying(int line, const QString& text);
    // A discount box changed; the line's payment is lowered to what the discount leaves owed.
    void editDiscount(int line, const QString& text);

    QDate receivedOn() const { return m_receivedOn; }
    // A new date adds or drops the late fee lines it makes due; a late fee still due keeps its
    // boxes as they were, and only a new one comes filled. The amount received follows the
    // lines until the office types one; a typed amount stays as typed.
    void setReceivedOn(const QDate& date);
    // The last day a receipt may bear: today. Money is received on the day it comes; a cheque
    // dated later is still received today.
    QDate latestReceivedOn() const;

    PaymentMethod method = PaymentMethod::cash;
    // Position in children() of the child who holds the money left over (family only).
    int heldFor = 0;
    QString reference;
    QString receivedBy;

    Figures figures() const;
    // Whether "Held for" is asked: a family's payment that leaves money over.
    bool asksHeldFor() const;
    // The sentence for the first box that cannot be recorded as it stands; nothing when every
    // box reads.
    std::optional<QString> problem() const;

    // The receipt as the lines stand, for one student or for the family.
    ReceiptRequest receiptRequest() const;
    FamilyReceiptRequest familyReceiptRequest() const;

    // Checks the boxes and that the lines do not exceed the amount received, records the
    // receipt and refreshes the fee providers; returns the receipt number. Throws
    // FeeWriteException with the sentence to show when refused or when the write fails;
    // anything else that fails passes on. Once a receipt is recorded, it is returned again
    // and nothing more is written.
    QString record();
    const std::optional<QString>& recordedReceipt() const { return m_recorded; }

private:
    void rebuildFineLines();
    void syncReceivedFromLines();
    void capPayingToDue(int line);
    // What names the line's box in a sentence: "Tuition Fee for May 2025".
    QString lineName(const Line& line) const;

    CoreProviders& m_core;
    FeeProviders& m_fees;
    QString m_title;
    QList<PaymentChild> m_children;
    std::optional<qint64> m_familyId;
    bool m_loaded = false;
    QList<Line> m_lines;
    // Every challan of each child, children in order: where the late fees come from.
    QList<Challan> m_challans;
    QDate m_receivedOn;
    QString m_receivedText;
    bool m_amountTyped = false;
    std::optional<QString> m_recorded;
};

}  // namespace nivora
