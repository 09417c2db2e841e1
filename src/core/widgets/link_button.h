#pragma once

#include "core/theme/app_theme.h"
#include "core/widgets/theme_color.h"

#include <QAbstractButton>

namespace nivora {

// A button drawn as a link: its text in the accent colour, underlined under the pointer and
// when it has the focus, in the disabled colour when disabled. A place narrower than the text
// cuts it with an ellipsis. Clicked by the mouse, Space or Enter like any button.
class LinkButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit LinkButton(const QString& text = {}, QWidget* parent = nullptr);

    // The text as painted at the current width.
    QString shownText() const;
    // The body style unless another is given (a caption-sized link in a dense row).
    void setTextStyle(TextStyle style);
    // The accent colour unless another is given (the red of a link that takes something away).
    void setColor(ThemeColor color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QFont textFont() const;

    bool m_hovered = false;
    TextStyle m_style = TextStyle::body;
    ThemeColor m_color = ThemeColor::accent;
};

}  // namespace nivora
