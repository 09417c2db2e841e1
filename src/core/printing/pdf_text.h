#pragma once

#include "core/printing/pdf_block.h"
#include "core/printing/pdf_text_run.h"

#include <QList>

namespace nivora {

// A paragraph: one or more runs of text (bold and regular in one line, say), wrapped at
// spaces to the width it is given. A word wider than the whole width is broken between
// characters rather than let out of its cell. "\n" starts a new line. Lines are aligned
// left, centred or right; a centred or right-aligned paragraph takes the whole width.
class PdfText : public PdfBlock {
public:
    explicit PdfText(const QString& text, const PdfTextStyle& style = PdfTextStyle());
    explicit PdfText(QList<PdfTextRun> runs);

    // Qt::AlignLeft, Qt::AlignHCenter or Qt::AlignRight.
    PdfText& align(Qt::Alignment alignment);

    const QList<PdfTextRun>& runs() const { return m_runs; }
    Qt::Alignment alignment() const { return m_alignment; }

    qreal naturalWidth(const PdfLayoutContext& context) const override;
    PdfLayoutPtr layout(const PdfLayoutContext& context, qreal maxWidth,
                        qreal maxHeight = unlimited) const override;

private:
    QList<PdfTextRun> m_runs;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};

}  // namespace nivora
