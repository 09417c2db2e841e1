#pragma once

#include <QLineEdit>

class QAction;

namespace nivora {

// A one-line search box with the search mark before the text, drawn in the secondary text
// colour of the theme showing, so a switch between light and dark recolours it.
class SearchBox : public QLineEdit {
    Q_OBJECT

public:
    explicit SearchBox(const QString& placeholder = {}, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void tintIcon();

    QAction* m_icon;
};

}  // namespace nivora
