/*
 * Runs a searchable student picker, driven by an AddChildForm, for adding a child to a family.
 * Construction loads the suggestions, and each keystroke then calls find. showRows shows the
 * suggestions as a "Suggested" group when there are any, and otherwise shows the search results.
 * Tapping a row calls pick, which may ask a move question before it adds the child and accepts.
 * Form failures appear as dialog errors and are not passed on to the caller.
 */
#include "features/families/presentation/add_child_dialog.h"

#include "core/utils/app_exception.h"
#include "core/widgets/search_box.h"
#include "core/widgets/themed_label.h"

#include <QPointer>
#include <QVBoxLayout>

#include <exception>

namespace nivora {

namespace {

const QString notAdded = QStringLiteral("Not added");
// bodyHeight also sets the grid's minimum height further down.
constexpr int bodyHeight = 420;

}  // namespace

AddChildDialog::AddChildDialog(FamilyProviders& families, Family family, QWidget* parent)
    : ContentDialog(parent),
      m_form(families, std::move(family)),
      m_search(new SearchBox(QStringLiteral("Search name, father or GR No"))),
      m_grid(new DataGrid<AddChildForm::Row>),
      m_empty(new ThemedLabel({}, TextStyle::body, ThemeColor::textSecondary)) {
    setTitle(m_form.title());
    setMaximumDialogWidth(560);

    auto* body = new QWidget;
    body->setFixedHeight(bodyHeight);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_search->setObjectName(QStringLiteral("search"));
    connect(m_search, &QLineEdit::textChanged, this, &AddChildDialog::search);
    column->addWidget(m_search);

    m_grid->setObjectName(QStringLiteral("students"));
    m_grid->setColumns({GridColumn<AddChildForm::Row>::flexible(
        QStringLiteral("Student"), 1, [](const AddChildForm::Row& row) {
            return GridCell::twoLines({CellRun::text(row.title)}, row.subtitle);
        })});
    m_grid->setRowHeight(48);
    m_grid->setOnTap([this](const AddChildForm::Row& row) { pick(row.student); });
    auto* emptyBlock = new QWidget;
    auto* emptyColumn = new QVBoxLayout(emptyBlock);
    emptyColumn->setContentsMargins(16, 16, 16, 16);
    m_empty->setObjectName(QStringLiteral("noMatch"));
    emptyColumn->addWidget(m_empty);
    emptyColumn->addStretch(1);
    m_grid->setEmpty(emptyBlock);
    // The list keeps its height whatever it shows, so the dialog does not jump as one types.
    m_grid->setMinimumHeight(bodyHeight - m_search->sizeHint().height() - column->spacing());
    column->addWidget(m_grid, 1);
    setBody(body);
    setCloseButton(QStringLiteral("Close"));

    // If loading the suggestions fails, the error is shown and the rows are still drawn, so
    // searching keeps working.
    try {
        m_form.suggest();
    } catch (const std::exception& error) {
        showError(QStringLiteral("No suggestions"), AppException::sentenceOf(error));
    }
    showRows();
    m_search->setFocus();
}

void AddChildDialog::search(const QString& text) {
    // Each keystroke clears the previous error before it searches again.
    clearError();
    try {
        m_form.find(text);
    } catch (const std::exception& error) {
        showError(QStringLiteral("Could not search"), AppException::sentenceOf(error));
    }
    showRows();
}

void AddChildDialog::showRows() {
    const QList<AddChildForm::Row> suggestions = m_form.suggestionRows();
    // Suggestions take precedence over search results, so the grid shows one or the other and
    // never both.
    if (!suggestions.isEmpty()) {
        m_grid->setRows(suggestions);
        m_grid->setGroups(
            QList<GridGroup<AddChildForm::Row>>{{QStringLiteral("Suggested"), suggestions, {}}});
    } else {
        // The groups are cleared so that the results show as a flat list.
        m_grid->setGroups(std::nullopt);
        m_grid->setRows(m_form.resultRows());
    }
    m_empty->setText(m_form.showsNoMatch() ? QStringLiteral("No student matches that.")
                                           : QString());
}

void AddChildDialog::pick(const Student& student) {
    if (isBusy()) {
        return;
    }
    clearError();
    // Lets pick detect afterwards whether the dialog was destroyed while the confirmation was
    // open.
    QPointer<AddChildDialog> open = this;
    std::optional<AddChildForm::MoveQuestion> question;
    try {
        // An empty question means no confirmation is needed.
        question = m_form.moveQuestion(student);
    } catch (const std::exception& error) {
        showError(notAdded, AppException::sentenceOf(error));
        return;
    }
    if (question && !ContentDialog::confirm(this, question->title, question->text, question->yes,
                                            QStringLiteral("Cancel"), 368)) {
        return;
    }
    // Stop here if the dialog went away or was hidden while the question was open.
    if (!open || !isVisible()) {
        return;
    }
    // The dialog is accepted only when attempt reports that the add succeeded.
    if (attempt(notAdded, [&] { m_form.add(student); })) {
        accept();
    }
}

bool showAddChildDialog(QWidget* parent, FamilyProviders& families, const Family& family) {
    // Returns true only when a child was added, because accept follows a successful add alone.
    AddChildDialog dialog(families, family, parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace nivora
