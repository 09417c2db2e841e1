/*
 * Builds the dialog for voiding one of a student's receipts, over a VoidReceiptModel it owns.
 * refresh() is the one place that refills the receipt and approver boxes, sets what is enabled and
 * rebuilds the card through showCard(). It runs at construction and whenever the student's
 * receipts or the approver list change. m_filling makes the combo handlers ignore the signals that
 * refilling raises. The PIN box and the model's approval controller are kept in step in both
 * directions. voidReceipt() copies the reason into the model, runs the void through attempt(), and
 * accepts only once the model reports the receipt voided.
 */
#include "features/fees/presentation/void_receipt_dialog.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/widgets/approval_fields.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/money_text.h"
#include "core/widgets/passing_notice.h"
#include "core/widgets/shaded_panel.h"
#include "core/widgets/themed_label.h"
#include "features/fees/data/fee_providers.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace nivora {

namespace {

// Makes a word-wrapped caption label, in the secondary text colour unless another colour is
// passed. It is used for the card's lines and for the note under the form.
ThemedLabel* caption(const QString& text, ThemeColor color = ThemeColor::textSecondary) {
    auto* label = new ThemedLabel(text, TextStyle::caption, color);
    label->setWordWrap(true);
    return label;
}

// Makes a combo box that widens with the dialog but keeps a fixed height. Its size hint is based
// on 8 characters of content rather than on its longest item.
QComboBox* choice(const QString& name) {
    auto* box = new QComboBox;
    box->setObjectName(name);
    // Long labels are cut with an ellipsis rather than widening the dialog.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(8);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return box;
}

}  // namespace

VoidReceiptDialog::VoidReceiptDialog(AppScope& scope, qint64 studentId, const QString& studentName,
                                     std::optional<ReceiptRef> receipt, QWidget* parent)
    : ContentDialog(parent),
      m_model(scope.core(), scope.fees(), studentId, studentName, std::move(receipt)) {
    setTitle(m_model.title());
    setMaximumDialogWidth(600);
    setBody(buildBody());
    QPushButton* voidButton = setPrimaryButton(QStringLiteral("Void receipt"));
    // Sets a dynamic "danger" property on the button, which style sheet rules can select on.
    voidButton->setProperty("danger", true);
    setCloseButton(QStringLiteral("Cancel"));
    connect(this, &ContentDialog::primaryClicked, this, &VoidReceiptDialog::voidReceipt);

    // Both subscriptions rerun refresh(), so a receipt recorded or voided elsewhere, or a change
    // to who can approve, shows while the dialog is open.
    connect(&scope.fees().studentReceiptsProvider(studentId), &ProviderBase::changed, this,
            &VoidReceiptDialog::refresh);
    connect(&scope.core().approversProvider, &ProviderBase::changed, this,
            &VoidReceiptDialog::refresh);
    // The controller can change the PIN on its own, as clearPin does after an approver is picked.
    // The box is rewritten only when its text differs, so an edit that came from the box itself
    // does not reset its text and cursor.
    connect(&m_model.approval(), &ApprovalController::pinChanged, this, [this](const QString& pin) {
        if (m_pinBox->text() != pin) {
            m_pinBox->setText(pin);
        }
    });
    // The first fill has to come after buildBody and the connections above.
    refresh();
}

QWidget* VoidReceiptDialog::buildBody() {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_nobody = new InfoBar(InfoBarSeverity::warning, QStringLiteral("Set up who can void first"),
                           QStringLiteral("Voiding a receipt needs the PIN of someone allowed to "
                                          "approve it. Set the owner up in Settings, under Data, "
                                          "People who can void."));
    m_nobody->setObjectName(QStringLiteral("nobodyBar"));
    m_nobody->setLongLayout(true);
    column->addWidget(m_nobody);
    column->addSpacing(8);

    m_receiptBox = choice(QStringLiteral("receipt"));
    // currentIndexChanged also fires from clear() and setCurrentIndex() inside refresh().
    // m_filling drops those calls, and an index of -1 means nothing is current.
    connect(m_receiptBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_filling || index < 0) {
            return;
        }
        // The index maps onto the model's list because refresh() added the items in that same
        // order. The size check covers a list that shrank since then.
        const QList<ReceiptSummary> receipts = m_model.receipts();
        if (index < receipts.size()) {
            m_model.select(receipts.at(index).ref);
            clearError();
            // Rebuilds the card and the enabled states for the newly chosen receipt.
            refresh();
        }
    });
    column->addWidget(new LabelledField(QStringLiteral("Receipt"), m_receiptBox));

    auto* cardArea = new QWidget;
    m_cardLayout = new QVBoxLayout(cardArea);
    m_cardLayout->setContentsMargins(0, 0, 0, 0);
    m_cardLayout->setSpacing(12);
    column->addWidget(cardArea);

    column->addSpacing(12);
    m_reason = new QPlainTextEdit;
    m_reason->setObjectName(QStringLiteral("reason"));
    m_reason->setPlaceholderText(QStringLiteral("e.g. recorded against the wrong student"));
    // Tab moves on to the next field instead of typing a tab character into the reason.
    m_reason->setTabChangesFocus(true);
    const int lineHeight = QFontMetrics(m_reason->font()).lineSpacing();
    // The box is two lines tall plus 18 pixels. For example, a line spacing of 16 gives 2*16+18 =
    // 50 pixels.
    m_reason->setFixedHeight(2 * lineHeight + 18);
    column->addWidget(new LabelledField(QStringLiteral("Reason"), m_reason));

    column->addSpacing(8);
    column->addWidget(buildApprovalRow());
    column->addSpacing(8);
    column->addWidget(caption(QStringLiteral(
        "Void only a receipt recorded by mistake. The money comes off the day it was dated, the "
        "receipt number is never issued again, and the void is listed in the Voided Receipts "
        "report.")));
    return body;
}

QWidget* VoidReceiptDialog::buildApprovalRow() {
    m_approverBox = choice(QStringLiteral("approver"));
    m_approverBox->setPlaceholderText(QStringLiteral("Who is approving"));
    // activated fires only when the user picks an entry, so refresh() setting the index never
    // changes the approval. The index is checked against m_people, the list the entries were built
    // from.
    connect(m_approverBox, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= m_people.size()) {
            return;
        }
        m_model.approval().setApprover(m_people.at(index));
        // Even the same person again: a PIN is only ever sent for the choice it was typed after.
        m_model.approval().clearPin();
        clearError();
    });
    m_pinBox = new QLineEdit;
    m_pinBox->setObjectName(QStringLiteral("pin"));
    m_pinBox->setEchoMode(QLineEdit::Password);
    // Each keystroke sets the controller's PIN. The resulting pinChanged finds the box already
    // equal and leaves it alone.
    connect(m_pinBox, &QLineEdit::textEdited, &m_model.approval(), &ApprovalController::setPin);

    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(new LabelledField(QStringLiteral("Approved by"), m_approverBox), 1,
                      Qt::AlignTop);
    layout->addWidget(new LabelledField(QStringLiteral("Their PIN"), m_pinBox), 1, Qt::AlignTop);
    return row;
}

void VoidReceiptDialog::refresh() {
    m_filling = true;
    // Both lists are read before the boxes are cleared, because clearing is what raises signals
    // during the fill.
    const QList<ReceiptSummary> receipts = m_model.receipts();
    const std::optional<ReceiptSummary> shown = m_model.shown();
    m_receiptBox->clear();
    m_receiptBox->setPlaceholderText(m_model.receiptPlaceholder());
    int current = -1;
    for (int index = 0; index < receipts.size(); ++index) {
        m_receiptBox->addItem(VoidReceiptModel::receiptLabel(receipts.at(index)));
        if (shown && receipts.at(index).ref == shown->ref) {
            current = index;
        }
    }
    // An index of -1, when the shown receipt is not in the list or none is shown, leaves the box
    // on the model's placeholder text.
    m_receiptBox->setCurrentIndex(current);

    // The list is kept so that an index from activated can be mapped back to an Approver.
    m_people = m_model.approvers();
    m_approverBox->clear();
    int chosen = -1;
    for (int index = 0; index < m_people.size(); ++index) {
        m_approverBox->addItem(ApprovalFields::entryText(m_people.at(index)));
        // The current approver is found again by equality, so their entry stays selected across a
        // refill. If they are no longer listed, nothing is selected.
        if (m_model.approval().approver() == m_people.at(index)) {
            chosen = index;
        }
    }
    m_approverBox->setCurrentIndex(chosen);
    m_filling = false;

    // With no approvers, the warning bar shows and the PIN box stays disabled, since there is
    // nobody to type a PIN for.
    const bool nobody = m_people.isEmpty();
    m_nobody->setVisible(nobody);
    // Nothing typed here could void a receipt an archive holds in part.
    const bool archived = m_model.archivedPart().has_value();
    m_reason->setEnabled(!archived);
    m_approverBox->setEnabled(!archived);
    m_pinBox->setEnabled(!nobody && !archived);
    // Whether Void can be pressed comes from the model alone, not from anything checked in these
    // widgets.
    setPrimaryEnabled(m_model.canVoid());
    showCard();
    // Called last, once the card and its bars are in place.
    growToFit();
}

// Rebuilds the card only when it has to. Example: on the first refresh with no receipt, both the
// receipt and m_cardFor are empty and m_card is null, so it returns at once. A receipt chosen
// later differs from m_cardFor, so the card is built.
void VoidReceiptDialog::showCard() {
    const std::optional<ReceiptSummary> receipt = m_model.shown();
    const std::optional<ReceiptRef> ref =
        receipt ? std::optional<ReceiptRef>(receipt->ref) : std::nullopt;
    if (ref == m_cardFor && (m_card != nullptr) == receipt.has_value()) {
        return;
    }
    m_cardFor = ref;
    for (QWidget* old :
         {m_card, static_cast<QWidget*>(m_family), static_cast<QWidget*>(m_archived)}) {
        if (old != nullptr) {
            old->hide();
            // Each old widget is hidden at once, so it leaves the layout now, and is deleted when
            // control returns to the event loop.
            old->deleteLater();
        }
    }
    m_card = nullptr;
    m_family = nullptr;
    m_archived = nullptr;
    // The 12-pixel top gap is there only while there is a card, so an empty card area adds no
    // space.
    m_cardLayout->setContentsMargins(0, receipt ? 12 : 0, 0, 0);
    if (!receipt) {
        return;
    }

    // A receipt an archive holds in part is shown by its date alone: its live rows are not all
    // it holds, and nothing of it will be undone.
    const std::optional<QString> archived = m_model.archivedPart();
    auto* card = new ShadedPanel(12);
    card->setObjectName(QStringLiteral("undoes"));
    // The static_cast takes ShadedPanel's own layout to be a QVBoxLayout.
    auto* column = static_cast<QVBoxLayout*>(card->layout());
    column->setSpacing(2);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(12);
    top->addWidget(caption(VoidReceiptModel::datedLine(*receipt)), 1);
    // The amount is shown only when it is above zero and the receipt is not partly archived.
    if (receipt->amount > Money() && !archived) {
        auto* amount = new MoneyText(receipt->amount);
        amount->setObjectName(QStringLiteral("amount"));
        amount->setTextStyle(TextStyle::bodyStrong);
        top->addWidget(amount, 0, Qt::AlignTop);
    }
    column->addLayout(top);
    if (const std::optional<QString> entered = VoidReceiptModel::enteredLine(*receipt)) {
        column->addWidget(caption(*entered));
    }
    if (!archived) {
        addUndoLines(*column, *receipt);
    }
    m_card = card;
    m_cardLayout->addWidget(card);
    // Shown now, not when the layout gets to it, so the dialog grows by it at once.
    card->show();

    // The archive bar takes the place of the family warning. A family warning is shown only when
    // there is no archive bar.
    if (archived) {
        m_archived = addBar(InfoBarSeverity::error, QStringLiteral("Kept in an archive"), *archived,
                            QStringLiteral("archivedBar"));
    } else if (const std::optional<QString> family = m_model.familyWarning()) {
        m_family = addBar(InfoBarSeverity::warning, QStringLiteral("A family receipt"), *family,
                          QStringLiteral("familyBar"));
    }
}

// Adds a heading and one wrapped line per undo entry. It then adds the drawn note in orange, and
// the old-receipt note, each only when the model gives one.
void VoidReceiptDialog::addUndoLines(QVBoxLayout& column, const ReceiptSummary& receipt) {
    column.addSpacing(8);
    column.addWidget(new ThemedLabel(QStringLiteral("This will undo:"), TextStyle::bodyStrong));
    for (const QString& line : VoidReceiptModel::undoLines(receipt)) {
        auto* undo = new ThemedLabel(line);
        undo->setObjectName(QStringLiteral("undoLine"));
        undo->setWordWrap(true);
        column.addWidget(undo);
    }
    if (const std::optional<QString> drawn = VoidReceiptModel::drawnNote(receipt)) {
        column.addSpacing(8);
        column.addWidget(caption(*drawn, ThemeColor::orange));
    }
    if (const std::optional<QString> old = VoidReceiptModel::oldReceiptNote(receipt)) {
        column.addSpacing(8);
        column.addWidget(caption(*old));
    }
}

// The bar goes into m_cardLayout after the card. Its pointer is stored in m_family or m_archived,
// and showCard's next rebuild deletes it along with the card.
InfoBar* VoidReceiptDialog::addBar(InfoBarSeverity severity, const QString& title,
                                   const QString& text, const QString& name) {
    auto* bar = new InfoBar(severity, title, text);
    bar->setObjectName(name);
    bar->setLongLayout(true);
    m_cardLayout->addWidget(bar);
    bar->show();
    return bar;
}

void VoidReceiptDialog::voidReceipt() {
    // Returns quietly when no receipt is shown.
    if (!m_model.shown()) {
        return;
    }
    // The reason is copied only here, at the moment of voiding, while the PIN reaches the model on
    // each edit.
    m_model.reason = m_reason->toPlainText();
    // Typing goes on where it was after a refusal: a wrong PIN is typed again in its box.
    const QPointer<QWidget> typing = focusWidget();
    // Receipt and approver choice are locked only while the attempt runs, and are unlocked again
    // whatever it returns.
    m_receiptBox->setEnabled(false);
    m_approverBox->setEnabled(false);
    attempt(QStringLiteral("Not voided"), [this] { m_model.voidReceipt(); });
    m_receiptBox->setEnabled(true);
    m_approverBox->setEnabled(true);
    // Success is read from the model, not from what attempt() returns.
    if (m_model.isVoided()) {
        // The notice is shown on the parent window, because this dialog closes straight after.
        PassingNotice::show(parentWidget(), InfoBarSeverity::success,
                            QStringLiteral("Receipt voided"),
                            QStringLiteral("A charge added by mistake can now be removed from the "
                                           "Charges dialog on its challan."));
        accept();
        return;
    }
    // The QPointer is null if the focused widget was deleted in the meantime, for example by a
    // refresh that rebuilt the card. In that case focus is left alone.
    if (typing) {
        typing->setFocus();
    }
}

bool showVoidReceiptDialog(QWidget* parent, AppScope& scope, qint64 studentId,
                           const QString& studentName, const std::optional<ReceiptRef>& receipt) {
    VoidReceiptDialog dialog(scope, studentId, studentName, receipt, parent);
    // The exec() result is not used. Whether a receipt was voided comes from the model, not from
    // how the dialog was closed.
    dialog.exec();
    return dialog.model().isVoided();
}

}  // namespace nivora
