#pragma once

#include "core/printing/pdf_block.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace nivora {

// The school's heading at the top of a printed document: a square box at the left holding the
// logo (or left empty), a centred column of the school name, its grey lines and the document's
// title, and a box as wide as the logo's at the right (empty, or holding a caption such as
// "Parent Copy"), so the column stays centred on the page; then a gap and a grey rule across
// the width. The defaults are the ledger's and the family documents' look; the challan and the
// receipt set their own sizes.
class PrintLetterhead : public PdfBlock {
public:
    // A blank name prints as "School Name".
    explicit PrintLetterhead(const QString& schoolName);

    // The picture of a logo, decoded once so every page and copy that shows it shares it;
    // null when it is not to be shown or there are no bytes. Throws PdfException for bytes
    // that are no picture.
    static PdfBlockPtr logoImage(const std::optional<QByteArray>& bytes, bool show);

    PrintLetterhead& logo(PdfBlockPtr image);
    // The width and height of the logo box, and the width of the box at the right.
    PrintLetterhead& boxSize(qreal points);
    PrintLetterhead& nameSize(qreal points);
    // A grey line under the name; blank lines are left out.
    PrintLetterhead& line(const QString& text);
    PrintLetterhead& lineSize(qreal points);
    // Bold 10 pt with 1.5 pt letter spacing, `gapAbove` under the name's lines.
    PrintLetterhead& title(const QString& text, qreal gapAbove);
    // Grey 7 pt, right-aligned in the box at the right.
    PrintLetterhead& caption(const QString& text);
    // The space between the heading and the rule.
    PrintLetterhead& ruleGap(qreal points);

    qreal naturalWidth(const PdfLayoutContext& context) const override;
    PdfLayoutPtr layout(const PdfLayoutContext& context, qreal maxWidth,
                        qreal maxHeight = unlimited) const override;

private:
    PdfBlockPtr composed() const;

    QString m_name;
    PdfBlockPtr m_logo;
    qreal m_boxSize = 40;
    qreal m_nameSize = 17;
    QStringList m_lines;
    qreal m_lineSize = 8;
    QString m_title;
    qreal m_titleGap = 3;
    QString m_caption;
    qreal m_ruleGap = 6;
};

}  // namespace nivora
