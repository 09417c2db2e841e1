#pragma once

#include <QLineEdit>

class QAction;

namespace nivora {

// A one-line box for a search: the magnifier before the text, in the secondary text colour of
// the theme in use.
class SearchBox : public QLineEdit {
    Q_OBJECT

public:
    explicit SearchBox(const QString& placeholder, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void tintIcon();

    QAction* m_icon;
};

}  // namespace nivora
