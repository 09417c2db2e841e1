#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>

namespace nivora {

// A receipt image fitted into its area, which the user can zoom with the wheel (up to four
// times the fitted size) and pan by dragging; a double click fits it again. An image that
// could not be read shows a sentence saying so instead.
class ReceiptImageView : public QWidget {
    Q_OBJECT

public:
    explicit ReceiptImageView(const QImage& image, QWidget* parent = nullptr);

    bool hasImage() const { return !m_image.isNull(); }
    // 1 is the fitted size.
    qreal zoom() const { return m_zoom; }
    // Zooms about a point of the view, keeping the image under it in place.
    void zoomAt(qreal zoom, const QPointF& at);

    QSize sizeHint() const override { return {680, 520}; }

    static constexpr qreal maximumZoom = 4;
    static QString unreadableMessage() {
        return QStringLiteral("This receipt file could not be opened.");
    }

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    qreal fittedScale() const;
    qreal scale() const { return fittedScale() * m_zoom; }
    // Keeps the image over the view: no empty margin opens on a side the image could cover.
    void keepInView();

    QImage m_image;
    qreal m_zoom = 1;
    // The point of the image shown at the centre of the view.
    QPointF m_centre;
    QPointF m_dragFrom;
    bool m_dragging = false;
};

}  // namespace nivora
