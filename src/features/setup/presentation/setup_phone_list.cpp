/*
 * Shows the school's phones as rows holding a label box, a number box and a delete button, and
 * reports every edit as a whole new list through changed, without touching its own rows. The owner
 * is expected to pass the new list back to follow. follow stores it in m_shown, adds or removes
 * rows at the end until the row count matches, and pushes each text through SetupTextControllers
 * under a key built from the row's index. Each row's handlers capture that index, so row i always
 * edits or removes entry i of m_shown.
 */
#include "features/setup/presentation/setup_phone_list.h"

#include "core/widgets/close_button.h"
#include "core/widgets/setup_text_controllers.h"
#include "core/widgets/themed_label.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nivora {

SetupPhoneList::SetupPhoneList(SetupTextControllers& texts, QWidget* parent)
    : QWidget(parent),
      m_texts(texts),
      m_rowsLayout(new QVBoxLayout),
      m_add(new QPushButton(QStringLiteral("Add another number"))) {
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(8);
    auto* note = new ThemedLabel(
        QStringLiteral("The label is what prints beside the number: Office, Principal, WhatsApp. "
                       "Leave it blank for a school with one line."),
        TextStyle::caption, ThemeColor::textTertiary);
    note->setWordWrap(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(m_rowsLayout);
    column->addSpacing(8);
    column->addWidget(m_add, 0, Qt::AlignLeft);
    column->addSpacing(4);
    column->addWidget(note);

    connect(m_add, &QPushButton::clicked, this, [this] {
        // The new list is built from m_shown, not from the owner's list. When there are no phones,
        // m_shown holds one blank entry, so pressing Add emits two blank phones.
        QList<SchoolPhone> phones = m_shown;
        phones.append(SchoolPhone());
        Q_EMIT changed(phones);
    });
}

void SetupPhoneList::addRow() {
    // The index is fixed when the row is made. It stays right because rows are only ever added or
    // removed at the end.
    const int index = static_cast<int>(m_rows.size());
    Row row{new QWidget(this), new QLineEdit, new QLineEdit, new CloseButton(QString())};
    row.label->setPlaceholderText(QStringLiteral("Office"));
    row.label->setFixedWidth(150);
    row.label->setAccessibleName(QStringLiteral("Phone label"));
    row.number->setPlaceholderText(QStringLiteral("0300-1234567"));
    row.number->setAccessibleName(QStringLiteral("Phone number"));
    row.remove->setToolTip(QStringLiteral("Remove this number"));
    auto* line = new QHBoxLayout(row.widget);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(row.label);
    line->addWidget(row.number, 1);
    line->addWidget(row.remove);
    connect(row.label, &QLineEdit::textEdited, this,
            [this, index](const QString& text) { edit(index, {.label = text}); });
    connect(row.number, &QLineEdit::textEdited, this,
            [this, index](const QString& text) { edit(index, {.number = text}); });
    connect(row.remove, &QToolButton::clicked, this, [this, index] {
        QList<SchoolPhone> phones = m_shown;
        // With rows 0, 1 and 2, removing row 1 emits [0, 2]. follow then drops the last row, and
        // row 1 takes the texts of the former phone 2.
        phones.removeAt(index);
        Q_EMIT changed(phones);
    });
    m_rowsLayout->addWidget(row.widget);
    m_rows.append(row);
}

void SetupPhoneList::edit(int row, const SchoolPhone::Changes& changes) {
    QList<SchoolPhone> phones = m_shown;
    phones[row] = phones.at(row).copyWith(changes);
    Q_EMIT changed(phones);
}

void SetupPhoneList::follow(const QList<SchoolPhone>& phones) {
    // An empty list is shown as one blank row. An edit there emits a one-phone list, so typing
    // into it makes the first phone.
    m_shown = phones.isEmpty() ? QList<SchoolPhone>{SchoolPhone()} : phones;
    // Rows are kept by position: removing a row moves the texts below it up a row.
    while (m_rows.size() < m_shown.size()) {
        addRow();
    }
    while (m_rows.size() > m_shown.size()) {
        // Later: the row's own delete button may be the one being handled.
        QWidget* gone = m_rows.takeLast().widget;
        // Hidden at once, so the row leaves the screen before its deferred deletion.
        gone->hide();
        gone->deleteLater();
    }
    for (int index = 0; index < m_rows.size(); ++index) {
        const Row& row = m_rows.at(index);
        const SchoolPhone& phone = m_shown.at(index);
        // The keys are "phoneLabel" or "phone" plus the row index, for example "phoneLabel0" and
        // "phone0", so each key is tied to a position rather than to a phone.
        m_texts.follow(row.label, QStringLiteral("phoneLabel") + QString::number(index),
                       phone.label);
        m_texts.follow(row.number, QStringLiteral("phone") + QString::number(index), phone.number);
        // Delete buttons show only when there are two or more rows, so the single row can never be
        // deleted.
        row.remove->setVisible(m_shown.size() >= 2);
    }
}

}  // namespace nivora
