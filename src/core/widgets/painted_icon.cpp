/*
 * Wraps a paint function in a QIconEngine, so a QIcon calls the function on every paint and pixmap
 * request instead of holding fixed images.
 */
#include "core/widgets/painted_icon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <utility>

namespace nivora {

namespace {

class PaintedIconEngine : public QIconEngine {
public:
    explicit PaintedIconEngine(PaintedIcon::Paint paint) : m_paint(std::move(paint)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        // save/restore keeps the function's pen and brush changes off the caller's painter.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        m_paint(*painter, QRectF(rect), mode);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pixmap(size);
        // Starts transparent so only what the function draws is opaque.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    // A QIcon copy that detaches gets its own engine holding a copy of the same function.
    QIconEngine* clone() const override { return new PaintedIconEngine(m_paint); }

private:
    PaintedIcon::Paint m_paint;
};

}  // namespace

QIcon PaintedIcon::make(Paint paint) {
    return QIcon(new PaintedIconEngine(std::move(paint)));
}

}  // namespace nivora
