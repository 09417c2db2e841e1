#pragma once

#include "core/printing/pdf_block.h"
#include "core/printing/pdf_page_format.h"
#include "core/printing/pdf_page_info.h"
#include "core/printing/pdf_text_style.h"

#include <QList>

#include <functional>

namespace nivora {

// Builds the header or footer of one page; null for none on that page.
using PdfPageDecoration = std::function<PdfBlockPtr(const PdfPageInfo& page)>;

// One flow of blocks over as many pages as it needs, starting on a page of its own: the
// page format with its margins, an optional header and footer for each page, and the body.
// The body is laid out at the width inside the margins; blocks that do not fit the rest of
// a page are cut (tables between rows, columns between children, paragraphs between lines)
// or moved whole to the next page.
class PdfSection {
public:
    explicit PdfSection(const PdfPageFormat& format);

    PdfSection& header(PdfPageDecoration decoration);
    PdfSection& footer(PdfPageDecoration decoration);
    PdfSection& add(PdfBlockPtr block);
    template <PdfBlockValue B>
    PdfSection& add(B&& block) {
        return add(pdfShare(std::forward<B>(block)));
    }

    const PdfPageFormat& format() const { return m_format; }
    const PdfPageDecoration& headerDecoration() const { return m_header; }
    const PdfPageDecoration& footerDecoration() const { return m_footer; }
    const QList<PdfBlockPtr>& blocks() const { return m_blocks; }

    // A footer reading "Page n of m" (over the whole document), `gapAbove` below the body.
    static PdfPageDecoration pageNumbers(const PdfTextStyle& style, qreal gapAbove,
                                         Qt::Alignment alignment = Qt::AlignRight);

private:
    PdfPageFormat m_format;
    PdfPageDecoration m_header;
    PdfPageDecoration m_footer;
    QList<PdfBlockPtr> m_blocks;
};

}  // namespace nivora
