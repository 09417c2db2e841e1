/*
 * The add and edit dialog for one expense. Each field copies the user's changes into m_form, an
 * ExpenseForm that holds the values and does the checking, saving, deleting and receipt work; the
 * widgets only reflect it. The constructor builds the body, adds Delete only when editing an
 * expense, and sets the receipt row from the form. Save checks the amount before writing, and pick
 * uses m_picking to keep a second picker from opening. showExpenseFormDialog is the modal entry
 * point, and confirmExpenseDelete is the default delete question.
 */
#include "features/expenses/presentation/expense_form_dialog.h"

#include "core/core_providers.h"
#include "core/widgets/amount_box.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/link_button.h"
#include "core/widgets/themed_label.h"
#include "features/expenses/data/expense_providers.h"
#include "features/expenses/presentation/category_box.h"
#include "features/expenses/presentation/receipt_preview_dialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <exception>

namespace nivora {

namespace {

// Title shown above a failed save or delete.
const QString notSaved = QStringLiteral("Not saved");

// Puts two fields side by side with equal shares, both aligned to the top.
QHBoxLayout* sideBySide(QWidget* left, QWidget* right) {
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(left, 1, Qt::AlignTop);
    row->addWidget(right, 1, Qt::AlignTop);
    return row;
}

}  // namespace

ExpenseFormDialog::ExpenseFormDialog(ExpenseProviders& expenses, std::optional<Expense> existing,
                                     std::optional<DueRecurringExpense> prefillFrom,
                                     QWidget* parent)
    : ContentDialog(parent),
      m_expenses(expenses),
      m_form(expenses, std::move(existing), std::move(prefillFrom)),
      m_confirmDelete(confirmExpenseDelete) {
    setTitle(m_form.title());
    setMaximumDialogWidth(600);
    setBody(buildBody());
    setPrimaryButton(m_form.saveLabel());
    // Only an existing expense gets Delete; deleteExpense checks the same condition again.
    if (m_form.isEditing()) {
        setSecondaryButton(QStringLiteral("Delete"));
    }
    setCloseButton(QStringLiteral("Cancel"));
    connect(this, &ContentDialog::primaryClicked, this, &ExpenseFormDialog::save);
    connect(this, &ContentDialog::secondaryClicked, this, &ExpenseFormDialog::deleteExpense);
    // Runs after buildBody, since it sets the receipt buttons made there.
    refreshReceipt();
    m_amount->setFocus();
}

QWidget* ExpenseFormDialog::buildBody() {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_category = new CategoryBox(QStringLiteral("Uncategorized"));
    m_category->setObjectName(QStringLiteral("category"));
    // Filled from the categories provider, then set to the form's category; a category that is not
    // listed shows "Uncategorized".
    m_category->fill(m_expenses.expenseCategoriesProvider);
    m_category->setCategoryId(m_form.categoryId);
    connect(m_category, &CategoryBox::chosen, this,
            [this] { m_form.categoryId = m_category->categoryId(); });
    column->addWidget(new LabelledField(QStringLiteral("Category"), m_category));

    m_amount = new AmountBox;
    m_amount->setObjectName(QStringLiteral("amount"));
    m_amount->setReading(AmountBox::Reading::rupeesAndPaisa);
    m_amount->setAffixes(QStringLiteral("Rs"), {});
    m_amount->setPlaceholderText(QString());
    m_amount->setText(m_form.amountText);
    m_amountField = new LabelledField(QStringLiteral("Amount"), m_amount);
    // Any edit clears the message that save put under the amount.
    connect(m_amount, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_form.amountText = text;
        m_amountField->setMessage(std::nullopt);
    });
    m_date = new QDateEdit(m_form.date);
    m_date->setObjectName(QStringLiteral("date"));
    m_date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_date->setCalendarPopup(true);
    const QDate today = m_expenses.core().clock().today();
    // The range stretches to include the form's date, from the fixed lower bound or that date,
    // whichever is earlier, to a year past today or that date, whichever is later, so an existing
    // expense dated outside the usual range is shown as stored instead of being clamped.
    m_date->setDateRange(std::min(QDate(2000, 1, 1), m_form.date),
                         std::max(today.addYears(1), m_form.date));
    connect(m_date, &QDateEdit::dateChanged, this, [this](QDate date) { m_form.date = date; });
    column->addLayout(sideBySide(m_amountField, new LabelledField(QStringLiteral("Date"), m_date)));

    m_method = new QComboBox;
    m_method->setObjectName(QStringLiteral("method"));
    // Each method's value is stored as int item data, and the form's method is selected by that
    // data.
    for (const PaymentMethod::Value method : PaymentMethod::all()) {
        m_method->addItem(PaymentMethod(method).label(), static_cast<int>(method));
    }
    m_method->setCurrentIndex(m_method->findData(static_cast<int>(m_form.method)));
    // activated fires only on the user's choice; the item's int data converts back to the method
    // value.
    connect(m_method, &QComboBox::activated, this, [this](int index) {
        m_form.method = static_cast<PaymentMethod::Value>(m_method->itemData(index).toInt());
    });
    m_paidTo = new QLineEdit(m_form.paidTo);
    m_paidTo->setObjectName(QStringLiteral("paidTo"));
    m_paidTo->setPlaceholderText(QStringLiteral("Vendor, staff member or utility company"));
    connect(m_paidTo, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_form.paidTo = text; });
    column->addLayout(sideBySide(new LabelledField(QStringLiteral("Method"), m_method),
                                 new LabelledField(QStringLiteral("Paid to"), m_paidTo)));

    m_reference = new QLineEdit(m_form.reference);
    m_reference->setObjectName(QStringLiteral("reference"));
    m_reference->setPlaceholderText(QStringLiteral("Cheque or transaction no."));
    connect(m_reference, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_form.reference = text; });
    column->addWidget(new LabelledField(QStringLiteral("Reference"), m_reference));

    m_notes = new QPlainTextEdit(m_form.notes);
    m_notes->setObjectName(QStringLiteral("notes"));
    m_notes->setTabChangesFocus(true);
    const QFontMetrics metrics(m_notes->font());
    // Sized to show two lines of notes.
    m_notes->setFixedHeight(metrics.lineSpacing() * 2 + 18);
    // Connected after the text is set, so only later changes update the form.
    connect(m_notes, &QPlainTextEdit::textChanged, this,
            [this] { m_form.notes = m_notes->toPlainText(); });
    column->addWidget(new LabelledField(QStringLiteral("Notes"), m_notes));

    auto* receipt = new QWidget;
    auto* receiptRow = new QHBoxLayout(receipt);
    receiptRow->setContentsMargins(0, 0, 0, 0);
    receiptRow->setSpacing(12);
    m_attach = new QPushButton;
    m_attach->setObjectName(QStringLiteral("attach"));
    // Neither receipt button becomes the dialog's default, so Enter in a field does not attach or
    // remove a file.
    m_attach->setAutoDefault(false);
    connect(m_attach, &QPushButton::clicked, this, &ExpenseFormDialog::pick);
    m_fileName = new LinkButton;
    m_fileName->setObjectName(QStringLiteral("receiptLink"));
    m_fileName->setToolTip(QStringLiteral("Show this receipt"));
    connect(m_fileName, &QAbstractButton::clicked, this, &ExpenseFormDialog::openReceipt);
    m_remove = new QPushButton(QStringLiteral("Remove"));
    m_remove->setObjectName(QStringLiteral("removeReceipt"));
    m_remove->setAutoDefault(false);
    connect(m_remove, &QPushButton::clicked, this, &ExpenseFormDialog::removeReceipt);
    receiptRow->addWidget(m_attach);
    receiptRow->addWidget(m_fileName, 1);
    receiptRow->addWidget(m_remove);
    receiptRow->addStretch(0);
    column->addWidget(new LabelledField(QStringLiteral("Receipt / bill"), receipt));
    return body;
}

void ExpenseFormDialog::refreshReceipt() {
    // Asked of the disk each time: a stored receipt whose file has gone offers a new one.
    const bool hasFile = m_form.hasReceiptFile();
    m_attach->setText(hasFile ? QStringLiteral("Replace") : QStringLiteral("Attach a file"));
    // Attach is disabled while a picker is open or the dialog is busy.
    m_attach->setEnabled(!m_picking && !isBusy());
    // With no file on disk, the link and Remove are hidden and Attach offers a new file.
    m_fileName->setText(hasFile ? m_form.receiptFileName() : QString());
    m_fileName->setVisible(hasFile);
    m_remove->setVisible(hasFile);
}

// Returns at once when a picker is already open or the dialog is busy, so only one picker runs at
// a time.
void ExpenseFormDialog::pick() {
    if (m_picking || isBusy()) {
        return;
    }
    // The flag is set and the row refreshed before the picker opens, so Attach shows as disabled
    // meanwhile.
    m_picking = true;
    refreshReceipt();
    clearError();
    try {
        const std::optional<QString> picked =
            FilePickerDialog::pickReceipt(this, m_expenses.storageDirectory(), m_chooser);
        // No path back leaves the form's receipt as it was.
        if (picked) {
            m_form.receiptPicked(*picked);
        }
    } catch (const AppException& error) {
        showError(QStringLiteral("Not attached"), error.message());
    } catch (const std::exception& error) {
        showError(QStringLiteral("Not attached"), QString::fromUtf8(error.what()));
    }
    // Cleared after either outcome; the row then shows the form's receipt as it now stands.
    m_picking = false;
    refreshReceipt();
}

void ExpenseFormDialog::removeReceipt() {
    m_form.removeReceipt();
    refreshReceipt();
}

// Does nothing without a stored path; a preview that fails shows "Not opened", and the row is
// rechecked afterwards because the file may have gone.
void ExpenseFormDialog::openReceipt() {
    if (!m_form.receiptPath()) {
        return;
    }
    clearError();
    if (!showReceiptPreview(this, *m_form.receiptPath(), m_expenses.storageDirectory())) {
        showError(QStringLiteral("Not opened"), receiptNotOpenedMessage());
    }
    refreshReceipt();
}

// The amount is checked before any write: a message goes under the field, focus returns there, and
// nothing is saved.
void ExpenseFormDialog::save() {
    const std::optional<QString> message = m_form.amountError();
    m_amountField->setMessage(message);
    if (message) {
        m_amount->setFocus();
        return;
    }
    // attempt runs the save under "Not saved"; only success closes the dialog.
    if (attempt(notSaved, [this] { m_form.save(); })) {
        accept();
    }
    // Rechecked after the attempt, whatever its outcome.
    refreshReceipt();
}

void ExpenseFormDialog::deleteExpense() {
    // Short-circuits, so the confirmation is asked only when editing and not busy; a refusal
    // leaves the expense untouched.
    if (!m_form.isEditing() || isBusy() || !m_confirmDelete(this)) {
        return;
    }
    // A successful delete closes the dialog as accepted, just as a save does.
    if (attempt(notSaved, [this] { m_form.deleteExpense(); })) {
        accept();
    }
}

// Shows the dialog modally and returns true only when it was accepted, after a save or a delete.
bool showExpenseFormDialog(QWidget* parent, ExpenseProviders& expenses,
                           std::optional<Expense> existing,
                           std::optional<DueRecurringExpense> prefillFrom) {
    ExpenseFormDialog dialog(expenses, std::move(existing), std::move(prefillFrom), parent);
    return dialog.exec() == QDialog::Accepted;
}

// Returns true only when Delete is pressed; Cancel or closing the dialog returns false.
bool confirmExpenseDelete(QWidget* parent) {
    ContentDialog confirm(parent);
    confirm.setTitle(QStringLiteral("Delete this expense?"));
    confirm.setMaximumDialogWidth(420);
    auto* text = new ThemedLabel(
        QStringLiteral("This removes it from every total and report. It cannot be undone."),
        TextStyle::body, ThemeColor::text);
    text->setWordWrap(true);
    confirm.setBody(text);
    confirm.setPrimaryButton(QStringLiteral("Delete"));
    confirm.setCloseButton(QStringLiteral("Cancel"));
    QObject::connect(&confirm, &ContentDialog::primaryClicked, &confirm, &QDialog::accept);
    return confirm.exec() == QDialog::Accepted;
}

}  // namespace nivora
