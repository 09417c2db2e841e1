/*
 * Builds a school letterhead. A centred column holds the name, optional lines and an optional
 * letter-spaced title. A square logo box sits on its left and a caption box of the same width on
 * its right, with a gap and a rule below. The setters only store values. composed() rebuilds the
 * whole block on every call, and naturalWidth and layout both go through it, so settings may
 * change until the letterhead is laid out.
 */
#include "core/printing/print_letterhead.h"

#include "core/printing/pdf_box.h"
#include "core/printing/pdf_column.h"
#include "core/printing/pdf_image.h"
#include "core/printing/pdf_row.h"
#include "core/printing/pdf_rule.h"
#include "core/printing/pdf_space.h"
#include "core/printing/pdf_text.h"
#include "core/printing/print_look.h"

namespace nivora {

// A blank name falls back to a placeholder, so the name line is never empty.
PrintLetterhead::PrintLetterhead(const QString& schoolName) : m_name(schoolName.trimmed()) {
    if (m_name.isEmpty()) {
        m_name = QStringLiteral("School Name");
    }
}

PdfBlockPtr PrintLetterhead::logoImage(const std::optional<QByteArray>& bytes, bool show) {
    // No logo is made when it is hidden, absent or empty, so the box stays blank rather than
    // holding an image with no bytes.
    if (!show || !bytes || bytes->isEmpty()) {
        return {};
    }
    return pdfShare(PdfImage(*bytes));
}

PrintLetterhead& PrintLetterhead::logo(PdfBlockPtr image) {
    m_logo = std::move(image);
    return *this;
}

PrintLetterhead& PrintLetterhead::boxSize(qreal points) {
    m_boxSize = points;
    return *this;
}

PrintLetterhead& PrintLetterhead::nameSize(qreal points) {
    m_nameSize = points;
    return *this;
}

PrintLetterhead& PrintLetterhead::line(const QString& text) {
    // Blank lines are skipped and kept ones are trimmed, so callers can pass optional fields
    // straight in.
    if (!text.trimmed().isEmpty()) {
        m_lines.append(text.trimmed());
    }
    return *this;
}

PrintLetterhead& PrintLetterhead::lineSize(qreal points) {
    m_lineSize = points;
    return *this;
}

PrintLetterhead& PrintLetterhead::title(const QString& text, qreal gapAbove) {
    m_title = text;
    m_titleGap = gapAbove;
    return *this;
}

PrintLetterhead& PrintLetterhead::caption(const QString& text) {
    m_caption = text;
    return *this;
}

PrintLetterhead& PrintLetterhead::ruleGap(qreal points) {
    m_ruleGap = points;
    return *this;
}

PdfBlockPtr PrintLetterhead::composed() const {
    PdfColumn middle;
    middle.align(Qt::AlignHCenter)
        .add(PdfText(m_name, PdfTextStyle{.size = m_nameSize, .bold = true})
                 .align(Qt::AlignHCenter));
    for (const QString& line : m_lines) {
        middle.add(PdfText(line, PdfTextStyle{.size = m_lineSize, .color = PrintLook::secondary()})
                       .align(Qt::AlignHCenter));
    }
    // The title and the gap above it appear only when the title is not empty.
    if (!m_title.isEmpty()) {
        middle.add(PdfSpace::vertical(m_titleGap))
            .add(PdfText(m_title, PdfTextStyle{.size = 10, .bold = true, .letterSpacing = 1.5})
                     .align(Qt::AlignHCenter));
    }

    PdfBox logoBox;
    logoBox.size(m_boxSize, m_boxSize).align(Qt::AlignCenter);
    if (m_logo) {
        logoBox.child(m_logo);
    }
    // The caption box is as wide as the logo box, so the flexible middle column stays centred even
    // when either side is empty.
    PdfBox captionBox;
    captionBox.width(m_boxSize);
    if (!m_caption.isEmpty()) {
        captionBox.child(
            PdfText(m_caption, PdfTextStyle{.size = 7, .color = PrintLook::secondary()})
                .align(Qt::AlignRight));
    }

    PdfRow row;
    row.align(Qt::AlignVCenter)
        .add(PdfWidth::fixed(m_boxSize), logoBox)
        .add(PdfWidth::flex(), middle)
        .add(PdfWidth::fixed(m_boxSize), captionBox);
    PdfColumn block;
    block.add(row)
        .add(PdfSpace::vertical(m_ruleGap))
        .add(PdfRule(PdfLineStyle::solid(1, PrintLook::secondary())));
    return pdfShare(std::move(block));
}

qreal PrintLetterhead::naturalWidth(const PdfLayoutContext& context) const {
    return composed()->naturalWidth(context);
}

PdfLayoutPtr PrintLetterhead::layout(const PdfLayoutContext& context, qreal maxWidth,
                                     qreal maxHeight) const {
    return composed()->layout(context, maxWidth, maxHeight);
}

}  // namespace nivora
