/*
 * Builds the PDF in two passes: paginate() lays each section's blocks out at the section's content
 * width and records, page by page, which layouts go where in the body, and toPdf() then paints
 * those records. Headers and footers are laid out twice: once to reserve their height and again at
 * painting, now with the final page counts. measure() and toPdf() both use a QPdfWriter at the
 * same resolution, so text measured for a layout keeps its width in print. A placement marked clip
 * is painted cut to its page's body rectangle.
 */
#include "core/printing/pdf_document.h"

#include "core/printing/pdf_exception.h"
#include "core/printing/pdf_layout_context.h"
#include "core/printing/pdf_painter.h"
#include "core/printing/print_page_size.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include <vector>

namespace nivora {

namespace {

// Fine enough that glyph positions and thin rules land where the layout put them.
constexpr int resolution = 1200;
// Absorbs rounding in summed heights, so a block that fills exactly the rest of a page still
// counts as fitting.
constexpr qreal tolerance = 1e-6;

// One laid-out piece on a page; y is measured from the top of the body, and clip marks a piece
// taller than the room it was given.
struct Placement {
    PdfLayoutPtr layout;
    qreal y;
    bool clip;
};

// section indexes the list of sections being printed, sectionPage counts from 1 within it, bodyTop
// is in points from the paper's top edge (top margin plus header), and bodyHeight is what the
// header and footer leave.
struct PageRecord {
    int section;
    int sectionPage;
    qreal bodyTop;
    qreal bodyHeight;
    std::vector<Placement> body;
};

// Null when the section has no decoration or the decoration gives no block for this page; laid out
// at the full content width with no height limit.
PdfLayoutPtr decorationLayout(const PdfPageDecoration& decoration, const PdfPageInfo& page,
                              const PdfLayoutContext& context, qreal width) {
    if (!decoration) {
        return {};
    }
    PdfBlockPtr block = decoration(page);
    return block ? block->layout(context, width) : PdfLayoutPtr();
}

// Lays one section's blocks out page by page and appends its pages; returns how many.
int paginate(const PdfSection& section, int sectionIndex, const PdfLayoutContext& context,
             std::vector<PageRecord>& pages) {
    const PdfPageFormat& format = section.format();
    const qreal width = format.contentWidth();
    int sectionPages = 0;
    qreal y = 0;

    // Each new page reserves its header and footer height, then starts the flow at the top of the
    // body.
    auto openPage = [&] {
        ++sectionPages;
        // The page count is not known yet; a header or footer is as tall with any count.
        const PdfPageInfo info{static_cast<int>(pages.size()) + 1, 0, sectionPages, 0};
        const PdfLayoutPtr header =
            decorationLayout(section.headerDecoration(), info, context, width);
        const PdfLayoutPtr footer =
            decorationLayout(section.footerDecoration(), info, context, width);
        const qreal headerHeight = header ? header->height() : 0;
        const qreal footerHeight = footer ? footer->height() : 0;
        pages.push_back({sectionIndex,
                         sectionPages,
                         format.margins().top() + headerHeight,
                         std::max<qreal>(0, format.contentHeight() - headerHeight - footerHeight),
                         {}});
        y = 0;
    };

    // Opened before any block, so a section with no blocks still gives one page.
    openPage();
    for (const PdfBlockPtr& block : section.blocks()) {
        PdfLayoutPtr layout = block->layout(context, width);
        // Each pass places the layout whole, places a head and carries its tail, or moves on to a
        // new page.
        while (layout) {
            PageRecord& page = pages.back();
            // A gap at the top of a page after a break is dropped; on a section's first page it is
            // kept.
            if (layout->isGap() && page.body.empty() && sectionPages > 1) {
                break;
            }
            const qreal remaining = page.bodyHeight - y;
            // With bodyHeight 700 and y 690, a layout 10.0000005 tall still fits here.
            if (layout->height() <= remaining + tolerance) {
                page.body.push_back({layout, y, false});
                y += layout->height();
                break;
            }
            if (layout->isGap()) {
                // A gap that runs past the page ends it; it is not carried over.
                y = page.bodyHeight;
                break;
            }
            // split() cuts between rows or lines; a null head means nothing fits, and the cases
            // below decide.
            if (layout->canSplit()) {
                PdfSplit parts = layout->split(remaining);
                if (parts.head) {
                    page.body.push_back({parts.head, y, false});
                    layout = parts.tail;
                    openPage();
                    continue;
                }
            }
            // Only on an empty page; otherwise the whole layout moves to a fresh page and is tried
            // again there.
            if (page.body.empty()) {
                // Too tall for a whole page even where split() would cut it: cut inside a
                // row, so that what follows goes on to the next page.
                PdfSplit parts = layout->splitAnywhere(remaining, PdfRoom::wholePage);
                if (parts.head) {
                    page.body.push_back(
                        {parts.head, y, parts.head->height() > remaining + tolerance});
                    if (parts.tail) {
                        layout = parts.tail;
                        openPage();
                        continue;
                    }
                    // No tail: the head was all of it, and the flow goes on below it.
                    y += parts.head->height();
                    break;
                }
                // Not to be cut at all: shown as far as it goes.
                page.body.push_back({layout, y, true});
                y = page.bodyHeight;
                break;
            }
            // The fresh page is empty, so the branch above is reached there and the flow moves on.
            openPage();
        }
    }
    return sectionPages;
}

}  // namespace

PdfDocument::PdfDocument(const QString& title) : m_title(title) {}

PdfDocument& PdfDocument::addSection(PdfSection section) {
    m_sections.append(std::move(section));
    return *this;
}

void PdfDocument::measure(const std::function<void(const PdfLayoutContext&)>& use) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(resolution);
    const PdfLayoutContext context(writer);
    use(context);
}

QByteArray PdfDocument::toPdf(QList<PdfPlacedText>* placedText) const {
    // A copy, so the blank page added for an empty document leaves the document itself unchanged.
    QList<PdfSection> sections = m_sections;
    if (sections.isEmpty()) {
        // A PDF needs a page; an empty document is one blank A4 page.
        sections.append(PdfSection(PrintPageSize(PrintPageSize::a4).pageFormat()));
    }

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(resolution);
    writer.setTitle(m_title);
    writer.setCreator(QStringLiteral("Nivora"));
    // The first page exists once the painter begins; its paper must be set before that.
    writer.setPageLayout(sections.first().format().pageLayout());
    const PdfLayoutContext context(writer);

    std::vector<PageRecord> pages;
    std::vector<int> sectionPageCounts;
    // Every section is paginated before any painting, so the document and section page counts are
    // known to the footers.
    for (int index = 0; index < sections.size(); ++index) {
        sectionPageCounts.push_back(paginate(sections[index], index, context, pages));
    }

    QPainter qpainter;
    if (!qpainter.begin(&writer)) {
        throw PdfException(QStringLiteral("The document could not be written."));
    }
    PdfPainter painter(qpainter, context);
    const int pageCount = static_cast<int>(pages.size());
    // Captured by reference, so the observer tags each run with the page being painted.
    int currentPage = 1;
    if (placedText) {
        painter.observeText([placedText, &currentPage](const PdfPlacedText& text) {
            placedText->append(text);
            placedText->last().page = currentPage;
        });
    }
    for (int index = 0; index < pageCount; ++index) {
        currentPage = index + 1;
        const PageRecord& page = pages[index];
        const PdfSection& section = sections[page.section];
        const PdfPageFormat& format = section.format();
        // Each later page sets its own section's paper before newPage(), so that page takes it.
        if (index > 0) {
            writer.setPageLayout(format.pageLayout());
            writer.newPage();
        }
        const PdfPageInfo info{index + 1, pageCount, page.sectionPage,
                               sectionPageCounts[page.section]};
        const qreal left = format.margins().left();
        const qreal width = format.contentWidth();
        if (PdfLayoutPtr header =
                decorationLayout(section.headerDecoration(), info, context, width)) {
            header->paint(painter, QPointF(left, format.margins().top()));
        }
        if (PdfLayoutPtr footer =
                decorationLayout(section.footerDecoration(), info, context, width)) {
            // The footer sits on the bottom margin: page height 842, bottom margin 36 and footer
            // 20 put its top at 786.
            const qreal bottom = format.height() - format.margins().bottom();
            footer->paint(painter, QPointF(left, bottom - footer->height()));
        }
        for (const Placement& placement : page.body) {
            const QPointF topLeft(left, page.bodyTop + placement.y);
            // Only overflowing placements are clipped; save() and restore() keep the clip from
            // reaching the next placement.
            if (placement.clip) {
                painter.save();
                painter.clipTo(QRectF(left, page.bodyTop, width, page.bodyHeight));
            }
            placement.layout->paint(painter, topLeft);
            if (placement.clip) {
                painter.restore();
            }
        }
    }
    qpainter.end();
    return bytes;
}

}  // namespace nivora
