#pragma once

#include <QWidget>

namespace nivora {

// A panel set off from the card it stands on by a faint shade and small rounded corners: an
// inline form, or what an action is about to undo. Its content keeps `padding` from its edge.
class ShadedPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int cornerRadius = 4;

    explicit ShadedPanel(int padding, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace nivora
