#pragma once

#include <QWidget>

class QAction;

namespace nivora {

class SetupSubmitBox;

// The small "Add section" box of a class row, with its add button inside it. The button or
// Enter hands the trimmed text on and empties the box; an empty text does nothing.
class SetupAddSectionControl : public QWidget {
    Q_OBJECT

public:
    explicit SetupAddSectionControl(QWidget* parent = nullptr);

    SetupSubmitBox* box() const { return m_box; }
    QAction* addAction() const { return m_add; }

    // A plus mark in the theme's secondary text colour, drawn when shown.
    static QIcon plusIcon();

Q_SIGNALS:
    void added(const QString& section);

private:
    void submit();

    SetupSubmitBox* m_box;
    QAction* m_add;
};

}  // namespace nivora
