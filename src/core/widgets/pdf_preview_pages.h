#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QSizeF>
#include <QWidget>

#include <list>
#include <map>

class QPainter;
class QPdfDocument;

namespace nivora {

// The pages of the preview in one centred column, each drawn at the fitted width times the
// zoom on white with a margin and a soft shadow. Pages are rendered when they come into view
// and only the last few are kept, so a long document does not hold every page's image.
class PdfPreviewPages : public QWidget {
public:
    explicit PdfPreviewPages(QWidget* parent);

    void setDocument(QPdfDocument* document);
    int pageCount() const;
    // The size of the area the column is shown in; pages fit it at zoom 1.0.
    void setArea(const QSize& area);
    void setZoom(qreal zoom);
    // The size of one page on screen at the current area and zoom.
    QSizeF pageSize() const;

    // A page rendered onto white: the renderer leaves the paper transparent.
    static QImage renderOnWhite(QPdfDocument& document, int page, const QSize& size);
    // The pixel size of a page of `points` at `dotsPerInch`, at least one pixel each way.
    static QSize renderSize(const QSizeF& points, int dotsPerInch);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Rendered {
        QImage image;
        QPixmap scaled;
    };

    QRectF pageRect(int page) const;
    void relayout();
    void paintShadow(QPainter& painter, const QRectF& rect) const;
    const QPixmap& scaledPage(int page, const QSizeF& size);

    QPdfDocument* m_document = nullptr;
    QSize m_area;
    qreal m_zoom = 1.0;
    qreal m_aspect = 1.0;
    std::map<int, Rendered> m_rendered;
    std::list<int> m_order;
};

}  // namespace nivora
