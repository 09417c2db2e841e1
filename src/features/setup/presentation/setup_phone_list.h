#pragma once

#include "core/settings/school_phone.h"

#include <QList>
#include <QWidget>

class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace nivora {

class SetupTextControllers;

// The school's phone numbers on the profile step: a label box and a number box per phone, a
// delete button on each row while there are two or more, and "Add another number". A school
// without phones sees one blank row, which becomes the first phone once typed into.
class SetupPhoneList : public QWidget {
    Q_OBJECT

public:
    explicit SetupPhoneList(SetupTextControllers& texts, QWidget* parent = nullptr);

    void follow(const QList<SchoolPhone>& phones);

    int rowCount() const { return static_cast<int>(m_rows.size()); }
    QLineEdit* labelBox(int row) const { return m_rows.at(row).label; }
    QLineEdit* numberBox(int row) const { return m_rows.at(row).number; }
    QToolButton* deleteButton(int row) const { return m_rows.at(row).remove; }
    QPushButton* addButton() const { return m_add; }

Q_SIGNALS:
    // The list as the user changed it, texts as typed.
    void changed(const QList<SchoolPhone>& phones);

private:
    struct Row {
        QWidget* widget;
        QLineEdit* label;
        QLineEdit* number;
        QToolButton* remove;
    };

    void addRow();
    void edit(int row, const SchoolPhone::Changes& changes);

    SetupTextControllers& m_texts;
    QVBoxLayout* m_rowsLayout;
    QPushButton* m_add;
    QList<Row> m_rows;
    // The rows as last shown: the phones, or one blank row.
    QList<SchoolPhone> m_shown;
};

}  // namespace nivora
