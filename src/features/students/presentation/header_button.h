#pragma once

#include <QPushButton>

namespace nivora {

// A button of the student detail's header: its icon at 14 pixels, then a 6-pixel gap and the
// label, where the style's own button leaves the label tight against the icon.
class HeaderButton : public QPushButton {
    Q_OBJECT

public:
    static constexpr int iconGap = 6;

    HeaderButton(const QIcon& icon, const QString& label, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // What the style puts between an icon and a label, which the gap takes the place of.
    static constexpr int styleGap = 4;
};

}  // namespace nivora
