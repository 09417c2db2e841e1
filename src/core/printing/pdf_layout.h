#pragma once

#include <QPointF>
#include <QSizeF>

#include <memory>

namespace nivora {

class PdfPainter;
class PdfLayout;

using PdfLayoutPtr = std::shared_ptr<const PdfLayout>;

// A block cut at a page break: `head` fits the space left on the page (null when nothing
// does), `tail` goes on the next page (null when everything fitted).
struct PdfSplit {
    PdfLayoutPtr head;
    PdfLayoutPtr tail;
};

// A block laid out at a width: its size in points, ready to paint and, for the blocks that
// flow over pages (tables, columns, paragraphs), to cut between its rows or lines.
class PdfLayout {
public:
    explicit PdfLayout(const QSizeF& size) : m_size(size) {}
    virtual ~PdfLayout() = default;
    PdfLayout(const PdfLayout&) = delete;
    PdfLayout& operator=(const PdfLayout&) = delete;

    const QSizeF& size() const { return m_size; }
    qreal width() const { return m_size.width(); }
    qreal height() const { return m_size.height(); }

    virtual void paint(PdfPainter& painter, const QPointF& topLeft) const = 0;

    // Blocks that cannot be cut move whole to the next page.
    virtual bool canSplit() const { return false; }
    virtual PdfSplit split(qreal height) const;
    // A gap that is dropped when a page break puts it at the top of a page.
    virtual bool isGap() const { return false; }

private:
    QSizeF m_size;
};

}  // namespace nivora
