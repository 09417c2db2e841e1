#pragma once

#include <QWidget>

namespace nivora {

// A one-pixel rule across its width in the theme's divider colour, between the parts of a
// form or a list and its total.
class Divider : public QWidget {
    Q_OBJECT

public:
    explicit Divider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace nivora
