#pragma once

#include <QColor>
#include <QWidget>

class QPainter;

namespace nivora {

// A colour key: a small rounded square in the colour and the label in small secondary text,
// as wide as it needs.
class LegendDot : public QWidget {
    Q_OBJECT

public:
    LegendDot(const QColor& color, const QString& label, QWidget* parent = nullptr);

    void setColor(const QColor& color);
    QString label() const { return m_label; }

    QSize sizeHint() const override;

    static constexpr int dotSize = 10;
    static constexpr int gap = 6;
    // Draws the key at `left` on the line centred at `centreY`; returns where the label ends.
    static qreal paint(QPainter& painter, qreal left, qreal centreY, const QColor& color,
                       const QString& label);
    static QFont labelFont();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    QString m_label;
};

}  // namespace nivora
