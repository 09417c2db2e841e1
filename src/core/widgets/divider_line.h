#pragma once

#include <QWidget>

namespace nivora {

// A one-pixel rule in the theme's divider colour, across (horizontal) or down (vertical) the
// space it is given: under a table's header row, between two panes.
class DividerLine : public QWidget {
    Q_OBJECT

public:
    explicit DividerLine(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace nivora
