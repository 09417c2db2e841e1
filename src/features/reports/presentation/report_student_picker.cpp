/*
 * A line edit with a completer over a standard item model. setChoices fills the model with each
 * student's label, keeping the id in UserRole. Picking a suggestion emits chosen with that id, and
 * emptying the text emits chosen with nothing. showChosen writes the label with m_showing raised,
 * so its own writes never count as the user emptying the box.
 */
#include "features/reports/presentation/report_student_picker.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QStandardItemModel>

namespace nivora {

ReportStudentPicker::ReportStudentPicker(QWidget* parent)
    : QLineEdit(parent),
      m_choices(new QStandardItemModel(this)),
      m_completer(new QCompleter(m_choices, this)) {
    setPlaceholderText(QStringLiteral("Type a name, GR No or class"));
    setClearButtonEnabled(true);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    // Contains-matching, so "ali" finds labels with it anywhere, not only at the start.
    m_completer->setFilterMode(Qt::MatchContains);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    m_completer->setMaxVisibleItems(12);
    m_completer->popup()->setTextElideMode(Qt::ElideRight);
    setCompleter(m_completer);

    connect(m_completer, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            [this](const QModelIndex& index) {
                const QVariant id = index.data(Qt::UserRole);
                // A suggestion without a valid id emits nothing.
                if (id.isValid()) {
                    Q_EMIT chosen(id.toLongLong());
                }
            });
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        // An empty text written by showChosen is skipped through m_showing.
        if (!m_showing && text.isEmpty()) {
            Q_EMIT chosen(std::nullopt);
        }
    });
}

void ReportStudentPicker::setChoices(const QList<ReportsPageModel::StudentChoice>& choices) {
    // Rebuilding the list leaves the text in the box untouched.
    m_choices->clear();
    for (const ReportsPageModel::StudentChoice& choice : choices) {
        auto* item = new QStandardItem(choice.label);
        item->setData(choice.id, Qt::UserRole);
        item->setEditable(false);
        m_choices->appendRow(item);
    }
}

void ReportStudentPicker::showChosen(const QString& label) {
    // Does nothing when the label is already shown, or while the box has focus and holds the
    // user's edits.
    if (label == text() || (hasFocus() && isModified())) {
        return;
    }
    m_showing = true;
    setText(label);
    m_showing = false;
}

}  // namespace nivora
