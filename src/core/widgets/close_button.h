#pragma once

#include <QToolButton>

namespace nivora {

// A flat square button with a cross, in the theme's secondary text colour.
class CloseButton : public QToolButton {
    Q_OBJECT

public:
    explicit CloseButton(const QString& toolTip, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {28, 28}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace nivora
