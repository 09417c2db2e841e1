#pragma once

#include "core/money.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <utility>

class QPainter;

namespace nivora {

class AppTheme;
struct ChartPalette;

// What the dashboard's self-painted charts share: they stretch across their card, paint their
// no-data sentence in a short box while there is nothing to draw, show the tooltip of the part
// under the pointer (and none elsewhere), and lay out their lines in the caption font. A chart
// says only what it draws, how tall that is and what its parts show.
class PaintedChart : public QWidget {
    Q_OBJECT

public:
    // The widths the chart asks for: with nothing to draw, with its parts, and at the least.
    struct Widths {
        int empty;
        int drawn;
        int least;
    };

    PaintedChart(QString noDataText, Widths widths, QWidget* parent = nullptr);

    virtual bool isShowingNoData() const = 0;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // How tall the parts are drawn at the current width.
    virtual qreal drawnHeight() const = 0;
    // What pointing at `position` shows; nothing off the chart's parts.
    virtual std::optional<QString> tooltipAt(const QPoint& position) const = 0;
    // Paints the chart, antialiased, in the caption font.
    virtual void paintChart(QPainter& painter, const AppTheme& theme,
                            const ChartPalette& palette) = 0;

    // The height of a line of caption text, or `least` when that is taller.
    static qreal lineHeight(qreal least);
    // An amount in its short form in `box`, red when below zero, cut short when too wide.
    static void paintAmount(QPainter& painter, const QRectF& box, Money amount,
                            Qt::Alignment alignment, const AppTheme& theme);

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_noDataText;
    Widths m_widths;
};

}  // namespace nivora
