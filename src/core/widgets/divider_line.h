#pragma once

#include <QWidget>

namespace nivora {

// A line one pixel thick in the theme's divider colour, between two panes (vertical) or under
// a bar (horizontal); it stretches along its length.
class DividerLine : public QWidget {
    Q_OBJECT

public:
    explicit DividerLine(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace nivora
