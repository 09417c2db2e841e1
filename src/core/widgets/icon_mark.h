#pragma once

#include "core/widgets/theme_color.h"

#include <QIcon>
#include <QWidget>

namespace nivora {

// A monochrome icon painted in one of the theme's colours at paint time.
class IconMark : public QWidget {
    Q_OBJECT

public:
    IconMark(const QIcon& icon, int size, ThemeColor color, QWidget* parent = nullptr);

    void setIcon(const QIcon& icon);
    QIcon icon() const { return m_icon; }
    void setColor(ThemeColor color);
    ThemeColor color() const { return m_color; }

    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon m_icon;
    int m_size;
    ThemeColor m_color;
};

}  // namespace nivora
