/*
 * Lays out a paragraph of styled runs. The text is cut into atoms (words, spaces and newlines), a
 * greedy pass packs them into lines no wider than the width given, and LineBuilder trims, merges
 * and measures each finished line. A single run that fits whole skips the atom pass. PdfText takes
 * its natural width from breaking at unlimited width, and its layout places each line for its
 * alignment and hands the lines to TextLayout. TextLayout paints them baseline by baseline and
 * splits between lines at a page break.
 */
#include "core/printing/pdf_text.h"

#include "core/printing/pdf_layout_context.h"
#include "core/printing/pdf_painter.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <optional>
#include <vector>

namespace nivora {

namespace {

// Slack for summed floating-point widths and heights, so a line that is exactly at the limit apart
// from rounding error still fits.
constexpr qreal tolerance = 1e-6;

enum class AtomKind { word, space, newline };

// The pieces a paragraph breaks between: words (which may change style midway), spaces and
// forced line breaks.
struct Atom {
    int run;
    QString text;
    AtomKind kind;
    qreal width;
};

struct Segment {
    int run;
    QString text;
    qreal x;
};

struct Line {
    std::vector<Segment> segments;
    qreal x = 0;
    qreal width = 0;
    qreal ascent = 0;
    qreal descent = 0;

    qreal height() const { return ascent + descent; }
};

// The newline check comes before isSpace, because QChar::isSpace also counts '\n' as a space.
AtomKind kindOf(QChar character) {
    if (character == QLatin1Char('\n')) {
        return AtomKind::newline;
    }
    return character.isSpace() ? AtomKind::space : AtomKind::word;
}

// Splits each run into maximal stretches of one kind: "ab  c\n" gives "ab", "  ", "c" and "\n".
// Each newline is an atom of its own, so "\n\n" gives two breaks. Atoms never cross runs, so a
// word in two styles becomes two word atoms side by side. Newlines have zero width.
std::vector<Atom> atomsOf(const QList<PdfTextRun>& runs, const PdfLayoutContext& context) {
    std::vector<Atom> atoms;
    for (int run = 0; run < runs.size(); ++run) {
        const QString& text = runs[run].text;
        int start = 0;
        while (start < text.size()) {
            const AtomKind kind = kindOf(text[start]);
            int end = start + 1;
            if (kind != AtomKind::newline) {
                while (end < text.size() && kindOf(text[end]) == kind) {
                    ++end;
                }
            }
            const QString piece = text.mid(start, end - start);
            const qreal width =
                kind == AtomKind::newline ? 0 : context.textWidth(piece, runs[run].style);
            atoms.push_back({run, piece, kind, width});
            start = end;
        }
    }
    return atoms;
}

// Gathers the pieces of one line, then trims its trailing spaces, joins neighbouring pieces
// of one style and measures each joined stretch as a whole.
class LineBuilder {
public:
    LineBuilder(const QList<PdfTextRun>& runs, const PdfLayoutContext& context)
        : m_runs(runs), m_context(context) {}

    // m_lastRun follows the style of the latest piece, so an empty line can still take its height
    // from that run.
    void add(int run, const QString& text, bool isSpace) {
        m_pieces.push_back({run, text, isSpace});
        m_lastRun = run;
    }

    // Lets a newline record its run, so a blank line gets the height of the run it sits in.
    void noteRun(int run) { m_lastRun = run; }

    Line finish() {
        // Trailing spaces are dropped so they count neither in the line's width nor in the offset
        // that centring or right alignment computes from it.
        while (!m_pieces.empty() && m_pieces.back().isSpace) {
            m_pieces.pop_back();
        }
        Line line;
        for (const Piece& piece : m_pieces) {
            // Neighbouring pieces of one run become one segment, so "ab" then "cd" in run 0 are
            // measured once as "abcd" rather than as two summed widths.
            if (!line.segments.empty() && line.segments.back().run == piece.run) {
                line.segments.back().text += piece.text;
            } else {
                line.segments.push_back({piece.run, piece.text, 0});
            }
        }
        qreal x = 0;
        for (Segment& segment : line.segments) {
            const PdfTextStyle& style = m_runs[segment.run].style;
            segment.x = x;
            x += m_context.textWidth(segment.text, style);
            line.ascent = std::max(line.ascent, m_context.ascent(style));
            line.descent = std::max(line.descent, m_context.descent(style));
        }
        // A line with no text, such as a blank line or the end after a final newline, still takes
        // its run's ascent and descent, so it keeps its space on the page.
        if (line.segments.empty()) {
            const PdfTextStyle& style = m_runs[m_lastRun].style;
            line.ascent = m_context.ascent(style);
            line.descent = m_context.descent(style);
        }
        line.width = x;
        m_pieces.clear();
        return line;
    }

private:
    struct Piece {
        int run;
        QString text;
        bool isSpace;
    };

    const QList<PdfTextRun>& m_runs;
    const PdfLayoutContext& m_context;
    std::vector<Piece> m_pieces;
    int m_lastRun = 0;
};

// Most texts are one run that fits its width: measured whole, as its one line would be,
// without cutting it into words first. Nothing is trimmed from such a line, so a text ending
// in a space takes the long way.
std::optional<Line> wholeLine(const QList<PdfTextRun>& runs, const PdfLayoutContext& context,
                              qreal maxWidth) {
    // Several runs, an empty text, a trailing space or a newline all go the general way, which
    // still yields one line of font height for an empty text.
    if (runs.size() != 1) {
        return std::nullopt;
    }
    const QString& text = runs.constFirst().text;
    if (text.isEmpty() || text.back().isSpace() || text.contains(QLatin1Char('\n'))) {
        return std::nullopt;
    }
    const PdfTextStyle& style = runs.constFirst().style;
    const qreal width = context.textWidth(text, style);
    if (width > maxWidth + tolerance) {
        return std::nullopt;
    }
    Line line;
    line.segments.push_back({0, text, 0});
    line.width = width;
    line.ascent = context.ascent(style);
    line.descent = context.descent(style);
    return line;
}

// Greedy breaking. Spaces join the current line. A word (word atoms in a row, possibly across
// runs) starts a new line when it no longer fits after an earlier word. A word wider than maxWidth
// is broken between graphemes. At least one line is always returned.
std::vector<Line> breakLines(const QList<PdfTextRun>& runs, const PdfLayoutContext& context,
                             qreal maxWidth) {
    if (std::optional<Line> line = wholeLine(runs, context, maxWidth)) {
        return {std::move(*line)};
    }
    const std::vector<Atom> atoms = atomsOf(runs, context);
    std::vector<Line> lines;
    LineBuilder builder(runs, context);
    qreal lineWidth = 0;
    bool lineHasWord = false;
    bool afterWrap = false;
    // wrap sets afterWrap so spaces at the wrap point are dropped; a newline clears it, so spaces
    // after a forced break are kept.
    auto wrap = [&] {
        lines.push_back(builder.finish());
        lineWidth = 0;
        lineHasWord = false;
        afterWrap = true;
    };

    std::size_t index = 0;
    while (index < atoms.size()) {
        const Atom& atom = atoms[index];
        if (atom.kind == AtomKind::newline) {
            builder.noteRun(atom.run);
            lines.push_back(builder.finish());
            lineWidth = 0;
            lineHasWord = false;
            afterWrap = false;
            ++index;
            continue;
        }
        if (atom.kind == AtomKind::space) {
            // Spaces that a wrap leaves at the start of a line are dropped.
            if (lineHasWord || !afterWrap) {
                builder.add(atom.run, atom.text, true);
                lineWidth += atom.width;
            }
            ++index;
            continue;
        }
        // Collects the whole word across runs, so a bold "Total" followed by a regular "s" is
        // measured together as one word.
        std::size_t end = index;
        qreal wordWidth = 0;
        while (end < atoms.size() && atoms[end].kind == AtomKind::word) {
            wordWidth += atoms[end].width;
            ++end;
        }
        // A word moves to a new line only if the line already holds a word, so a word is never
        // pushed off an empty line; spaces before it stay behind and are trimmed by finish.
        if (lineHasWord && lineWidth + wordWidth > maxWidth + tolerance) {
            wrap();
        }
        // A word too wide even on its own line is placed grapheme by grapheme, wrapping before any
        // grapheme that would overflow, so a 150 pt word at width 60 takes at least three lines.
        // Grapheme boundaries keep combining marks with their base character.
        if (wordWidth > maxWidth + tolerance) {
            for (std::size_t part = index; part < end; ++part) {
                const Atom& word = atoms[part];
                QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, word.text);
                int from = 0;
                for (int to = graphemes.toNextBoundary(); to != -1;
                     to = graphemes.toNextBoundary()) {
                    const QString grapheme = word.text.mid(from, to - from);
                    const qreal width = context.textWidth(grapheme, runs[word.run].style);
                    if (lineHasWord && lineWidth + width > maxWidth + tolerance) {
                        wrap();
                    }
                    builder.add(word.run, grapheme, false);
                    lineWidth += width;
                    lineHasWord = true;
                    from = to;
                }
            }
        } else {
            for (std::size_t part = index; part < end; ++part) {
                builder.add(atoms[part].run, atoms[part].text, false);
            }
            lineWidth += wordWidth;
            lineHasWord = true;
        }
        index = end;
    }
    // The last line is always emitted, even if empty, so an empty text still has one line of
    // height.
    lines.push_back(builder.finish());
    return lines;
}

qreal widestLine(const std::vector<Line>& lines) {
    qreal widest = 0;
    for (const Line& line : lines) {
        widest = std::max(widest, line.width);
    }
    return widest;
}

qreal heightOf(const std::vector<Line>& lines) {
    qreal height = 0;
    for (const Line& line : lines) {
        height += line.height();
    }
    return height;
}

class TextLayout : public PdfLayout {
public:
    TextLayout(QList<PdfTextRun> runs, std::vector<Line> lines, qreal width)
        : PdfLayout(QSizeF(width, heightOf(lines))),
          m_runs(std::move(runs)),
          m_lines(std::move(lines)) {}

    void paint(PdfPainter& painter, const QPointF& topLeft) const override {
        qreal y = topLeft.y();
        for (const Line& line : m_lines) {
            const qreal baseline = y + line.ascent;
            for (const Segment& segment : line.segments) {
                painter.drawText(QPointF(topLeft.x() + line.x + segment.x, baseline), segment.text,
                                 m_runs[segment.run].style);
            }
            y += line.height();
        }
    }

    // A single line cannot be split.
    bool canSplit() const override { return m_lines.size() > 1; }

    PdfSplit split(qreal height) const override {
        // Counts whole lines from the top while their heights fit: with 11 pt lines and 30 pt of
        // room, two lines (22 pt) go to the head.
        std::size_t fitting = 0;
        qreal used = 0;
        while (fitting < m_lines.size() && used + m_lines[fitting].height() <= height + tolerance) {
            used += m_lines[fitting].height();
            ++fitting;
        }
        // An empty split means not even the first line fits, so the caller must move the whole
        // text onward.
        if (fitting == 0) {
            return {};
        }
        std::vector<Line> head(m_lines.begin(), m_lines.begin() + fitting);
        std::vector<Line> tail(m_lines.begin() + fitting, m_lines.end());
        PdfSplit result;
        result.head = std::make_shared<TextLayout>(m_runs, std::move(head), width());
        // The tail stays null when every line fits.
        if (!tail.empty()) {
            result.tail = std::make_shared<TextLayout>(m_runs, std::move(tail), width());
        }
        return result;
    }

private:
    QList<PdfTextRun> m_runs;
    std::vector<Line> m_lines;
};

}  // namespace

PdfText::PdfText(const QString& text, const PdfTextStyle& style)
    : m_runs{PdfTextRun{text, style}} {}

// An empty run list gets one empty run, so line building always has a style for run 0 to take its
// height from.
PdfText::PdfText(QList<PdfTextRun> runs) : m_runs(std::move(runs)) {
    if (m_runs.isEmpty()) {
        m_runs.append(PdfTextRun{});
    }
}

PdfText& PdfText::align(Qt::Alignment alignment) {
    // Vertical flags are dropped, because a paragraph only aligns its lines across.
    m_alignment = alignment & Qt::AlignHorizontal_Mask;
    return *this;
}

qreal PdfText::naturalWidth(const PdfLayoutContext& context) const {
    // At unlimited width lines break only at newlines, so the natural width is the widest forced
    // line.
    return widestLine(breakLines(m_runs, context, unlimited));
}

// The height limit is unused here; running out of height is handled later through split.
PdfLayoutPtr PdfText::layout(const PdfLayoutContext& context, qreal maxWidth, qreal) const {
    std::vector<Line> lines = breakLines(m_runs, context, maxWidth);
    const qreal widest = widestLine(lines);
    // Centred or right-aligned text takes the whole bounded width so its lines have room to move,
    // but never less than its widest line. For example, with maxWidth 100, a centred 40 pt line
    // gets x = (100 − 40) × 0.5 = 30.
    const bool fillsWidth =
        (m_alignment & (Qt::AlignHCenter | Qt::AlignRight)) && maxWidth < unlimited;
    const qreal width = fillsWidth ? std::max(maxWidth, widest) : widest;
    const qreal share = (m_alignment & Qt::AlignHCenter) ? 0.5
                        : (m_alignment & Qt::AlignRight) ? 1.0
                                                         : 0.0;
    for (Line& line : lines) {
        line.x = (width - line.width) * share;
    }
    return std::make_shared<TextLayout>(m_runs, std::move(lines), width);
}

}  // namespace nivora
