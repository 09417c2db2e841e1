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

// Where a block is asked to cut inside its pieces (see PdfLayout::splitAnywhere).
enum class PdfRoom {
    // Below other blocks on a page: a piece that cannot put one line there goes whole to the
    // next page, which has more room for it, and what stands beside it goes along.
    restOfPage,
    // At the top of an empty page: the next page has no more room to give, so a piece that
    // cannot be cut at all is shown as far as the page goes, and the flow moves on.
    wholePage,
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
    // Where split() finds nothing that fits: cut as split() does where it can, else inside a
    // piece taller than the room (a table row with a long note), so that the rest of that piece
    // and all that follows go on to the next page rather than be lost under the page's edge.
    // On the rest of a page the head is null when not one line fits in `height`, or when one of
    // the pieces side by side does not fit whole and cannot put one line there, and the block
    // goes whole to the next page; on a whole page only when the block cannot be cut at all.
    virtual PdfSplit splitAnywhere(qreal height, PdfRoom room) const;
    // A gap that is dropped when a page break puts it at the top of a page.
    virtual bool isGap() const { return false; }

private:
    QSizeF m_size;
};

}  // namespace nivora
