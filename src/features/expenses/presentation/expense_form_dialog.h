#pragma once

#include "core/widgets/content_dialog.h"
#include "core/widgets/file_picker_dialog.h"
#include "features/expenses/data/expense_form.h"

#include <functional>
#include <optional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;

namespace nivora {

class AmountBox;
class CategoryBox;
class ExpenseProviders;
class LabelledField;
class LinkButton;

// The expense dialog: records a new expense or a due schedule, or edits or deletes an
// existing expense, with an optional receipt or bill file. It writes through ExpenseForm and
// refreshes the expense lists itself; it is accepted after a save or a delete.
class ExpenseFormDialog : public ContentDialog {
    Q_OBJECT

public:
    ExpenseFormDialog(ExpenseProviders& expenses, std::optional<Expense> existing = std::nullopt,
                      std::optional<DueRecurringExpense> prefillFrom = std::nullopt,
                      QWidget* parent = nullptr);

    // Where a picked file comes from; the native file dialog by default.
    void setChooser(FilePickerDialog::Chooser chooser) { m_chooser = std::move(chooser); }
    // Asks before a delete; the "Delete this expense?" dialog by default.
    void setConfirmDelete(std::function<bool(QWidget*)> confirm) {
        m_confirmDelete = std::move(confirm);
    }

    const ExpenseForm& form() const { return m_form; }

private:
    QWidget* buildBody();
    void refreshReceipt();
    void pick();
    void removeReceipt();
    void openReceipt();
    void save();
    void deleteExpense();

    ExpenseProviders& m_expenses;
    ExpenseForm m_form;
    FilePickerDialog::Chooser m_chooser;
    std::function<bool(QWidget*)> m_confirmDelete;
    bool m_picking = false;

    CategoryBox* m_category = nullptr;
    AmountBox* m_amount = nullptr;
    LabelledField* m_amountField = nullptr;
    QDateEdit* m_date = nullptr;
    QComboBox* m_method = nullptr;
    QLineEdit* m_paidTo = nullptr;
    QLineEdit* m_reference = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QPushButton* m_attach = nullptr;
    LinkButton* m_fileName = nullptr;
    QPushButton* m_remove = nullptr;
};

// Shows the expense dialog modally: `existing` edits that expense, `prefillFrom` records the
// due schedule, neither records a new expense. True after a save or a delete, false when
// cancelled.
bool showExpenseFormDialog(QWidget* parent, ExpenseProviders& expenses,
                           std::optional<Expense> existing = std::nullopt,
                           std::optional<DueRecurringExpense> prefillFrom = std::nullopt);

// The "Delete this expense?" question; true when the user chose "Delete".
bool confirmExpenseDelete(QWidget* parent);

}  // namespace nivora
