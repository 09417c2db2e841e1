#pragma once

#include <QWidget>

namespace nivora {

class CloseButton;

// One section of a class on the classes step: its name in a small bordered chip with a tiny
// button that removes it.
class SetupSectionChip : public QWidget {
    Q_OBJECT

public:
    explicit SetupSectionChip(const QString& section, QWidget* parent = nullptr);

    QString section() const { return m_section; }
    CloseButton* removeButton() const { return m_remove; }

Q_SIGNALS:
    void removeClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_section;
    CloseButton* m_remove;
};

}  // namespace nivora
