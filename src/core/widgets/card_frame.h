#pragma once

#include <QWidget>

namespace nivora {

// The surface of a card: the theme's card colour with rounded corners and a faint edge,
// painted at paint time so it follows the theme. Section cards and figure tiles stand on it.
class CardFrame : public QWidget {
    Q_OBJECT

public:
    explicit CardFrame(QWidget* parent = nullptr);

    static constexpr int cornerRadius = 8;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace nivora
