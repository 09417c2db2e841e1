/*
 * Stores the page format, optional header and footer decorations and the body blocks in the order
 * added, for a caller to read through the accessors. pageNumbers builds a footer decoration that
 * is called once for each page.
 */
#include "core/printing/pdf_section.h"

#include "core/printing/pdf_column.h"
#include "core/printing/pdf_space.h"
#include "core/printing/pdf_text.h"

namespace nivora {

PdfSection::PdfSection(const PdfPageFormat& format) : m_format(format) {}

PdfSection& PdfSection::header(PdfPageDecoration decoration) {
    m_header = std::move(decoration);
    return *this;
}

PdfSection& PdfSection::footer(PdfPageDecoration decoration) {
    m_footer = std::move(decoration);
    return *this;
}

PdfSection& PdfSection::add(PdfBlockPtr block) {
    m_blocks.append(std::move(block));
    return *this;
}

PdfPageDecoration PdfSection::pageNumbers(const PdfTextStyle& style, qreal gapAbove,
                                          Qt::Alignment alignment) {
    // The lambda keeps copies of the style, gap and alignment, and builds a new block on each
    // call. Example: page 2 of 5 reads "Page 2 of 5", below a vertical space of `gapAbove`.
    return [style, gapAbove, alignment](const PdfPageInfo& page) -> PdfBlockPtr {
        const QString text =
            QStringLiteral("Page %1 of %2").arg(page.pageNumber).arg(page.pageCount);
        PdfColumn footer;
        footer.add(PdfSpace::vertical(gapAbove)).add(PdfText(text, style).align(alignment));
        return pdfShare(std::move(footer));
    };
}

}  // namespace nivora
