/*
 * Measures each run of a cell, shrinks any line wider than its box (texts first, then pills), and
 * turns the result into Placed rectangles with the shown text cut where needed. paint draws from
 * those rectangles and at hit-tests them, so a caller runs place once and hands its result to
 * both. Fonts and their metrics are made once per style and weight and kept in a static table
 * inside letteringOf for the rest of the run.
 */
#include "core/widgets/cell_painter.h"

#include "core/widgets/glyph_painter.h"
#include "core/widgets/status_pill.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

namespace nivora {

namespace {

// Height of standard and accent buttons; their width comes from the caption.
constexpr qreal buttonHeight = 28;
// Side of the square that an icon button takes.
constexpr qreal iconButtonSide = 28;
// Space on each side of a standard or accent button's caption.
constexpr qreal buttonPadding = 12;
// Vertical space between the lines of one cell.
constexpr qreal lineSpacing = 2;

// The font a run is drawn in and its metrics, made once per style and weight: making a font
// and looking its metrics up again for every text of every row is most of what a row costs.
// The family and sizes do not change with the theme.
struct Lettering {
    QFont font;
    QFontMetricsF metrics;
};

const Lettering& letteringOf(const CellRun& run, const AppTheme& theme) {
    // Filled on first use and never emptied: the font made under the first theme seen for a key is
    // reused under every later theme.
    static QHash<int, Lettering> made;
    // Font weights stay below 10000, so keys from different styles never meet; style 2 with
    // DemiBold (600) gives 20600, and style 2 with no weight gives 19999.
    const int key = static_cast<int>(run.style) * 10000 + (run.weight ? int(*run.weight) : -1);
    auto found = made.constFind(key);
    if (found == made.constEnd()) {
        const QFont font = run.font(theme);
        found = made.insert(key, Lettering{font, QFontMetricsF(font)});
    }
    return *found;
}

// width is what the run takes now and may be lowered by shrink; minimum is the least it may be
// shrunk to; height sets the line's height.
struct Measure {
    qreal width = 0;
    qreal minimum = 0;
    qreal height = 0;
    // The width uncut; a run given less is cut with an ellipsis.
    qreal natural = 0;
};

Measure measure(const CellRun& run, const AppTheme& theme) {
    switch (run.kind) {
        case CellRun::Kind::text: {
            const QFontMetricsF& metrics = letteringOf(run, theme).metrics;
            const qreal width = metrics.horizontalAdvance(run.content);
            // A text can shrink down to the width of one ellipsis, or keep its full width when
            // that is narrower still.
            return {width, qMin(width, metrics.horizontalAdvance(u'…')), metrics.height(), width};
        }
        case CellRun::Kind::pill: {
            const qreal width = StatusPill::naturalWidth(run.content, theme);
            // natural is left at zero, so a shrunk pill is never elided here; only its width
            // changes.
            return {width, qMin<qreal>(width, StatusPill::minimumWidth(theme)),
                    static_cast<qreal>(StatusPill::height())};
        }
        case CellRun::Kind::icon:
            return {static_cast<qreal>(run.size), static_cast<qreal>(run.size),
                    static_cast<qreal>(run.size)};
        case CellRun::Kind::gap:
            // A gap has no height of its own, so it never makes a line taller.
            return {static_cast<qreal>(run.size), static_cast<qreal>(run.size), 0};
        case CellRun::Kind::button:
            break;
    }
    if (run.look == CellRun::ButtonLook::icon) {
        // Icon buttons are a fixed square with nothing to give.
        return {iconButtonSide, iconButtonSide, iconButtonSide};
    }
    const QFontMetricsF& metrics = letteringOf(run, theme).metrics;
    if (run.look == CellRun::ButtonLook::link) {
        // Links and buttons have a minimum equal to their width, so shrink never narrows them.
        const qreal width = metrics.horizontalAdvance(run.content) + 1;
        return {width, width, metrics.height(), width};
    }
    const qreal width = metrics.horizontalAdvance(run.content) + 2 * buttonPadding;
    return {width, width, buttonHeight};
}

// Takes `excess` off the runs of one kind in proportion to what each can give.
qreal shrink(QList<Measure>& sizes, const QList<CellRun>& runs, CellRun::Kind kind, qreal excess) {
    qreal slack = 0;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        if (runs.at(i).kind == kind) {
            slack += sizes[i].width - sizes[i].minimum;
        }
    }
    // A zero or negative excess means the line already fits, and it is returned unchanged.
    if (slack <= 0 || excess <= 0) {
        return excess;
    }
    const qreal taken = qMin(slack, excess);
    for (qsizetype i = 0; i < runs.size(); ++i) {
        if (runs.at(i).kind == kind) {
            sizes[i].width -= taken * (sizes[i].width - sizes[i].minimum) / slack;
        }
    }
    return excess - taken;
}

QColor buttonInk(const CellRun& run, const ThemeColors& colors) {
    if (!run.enabled) {
        return colors.textDisabled;
    }
    if (run.look == CellRun::ButtonLook::accent) {
        return colors.onAccent;
    }
    return colorOf(run.color, colors);
}

void paintButton(QPainter& painter, const CellRun& run, const CellPainter::Placed& placed,
                 const AppTheme& theme, bool hovered, bool pressed) {
    const ThemeColors& colors = theme.colors();
    const QRectF box = placed.rect;
    // The hover and pressed looks appear only on enabled buttons.
    const bool live = run.enabled && hovered;
    painter.setRenderHint(QPainter::Antialiasing);
    switch (run.look) {
        case CellRun::ButtonLook::icon: {
            if (live) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(pressed ? colors.secondaryFill : colors.hoverFill);
                painter.drawRoundedRect(box, 4, 4);
            }
            // The glyph is centred in the button's square, whatever the square's size.
            const QRectF glyph(box.center() - QPointF(run.size / 2.0, run.size / 2.0),
                               QSizeF(run.size, run.size));
            const QColor ink = run.enabled ? colors.text : colors.textDisabled;
            painter.drawPixmap(glyph.topLeft(),
                               GlyphPainter::tinted(run.icon, run.size, ink,
                                                    painter.device()->devicePixelRatioF()));
            return;
        }
        case CellRun::ButtonLook::link: {
            // Built afresh rather than taken from the cache, because the underline depends on
            // hover.
            QFont font = run.font(theme);
            font.setUnderline(live);
            painter.setFont(font);
            painter.setPen(buttonInk(run, colors));
            painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, placed.shown);
            return;
        }
        case CellRun::ButtonLook::standard:
        case CellRun::ButtonLook::accent:
            break;
    }
    const bool accent = run.look == CellRun::ButtonLook::accent;
    QColor fill = accent ? colors.accent : colors.control;
    if (!run.enabled) {
        // A disabled accent button takes the stroke colour; a disabled standard button keeps its
        // ordinary control fill.
        fill = accent ? colors.stroke : colors.control;
    } else if (live) {
        // The hovered accent is a lighter shade, and the lightest shade on a dark theme.
        fill = accent ? (theme.isDark() ? AppTheme::accent().lightest : AppTheme::accent().light)
                      : colors.controlHover;
    }
    // An enabled accent button's edge is drawn in its own fill, so it shows no separate border.
    painter.setPen(QPen(accent && run.enabled ? fill : colors.stroke, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    painter.setFont(letteringOf(run, theme).font);
    painter.setPen(buttonInk(run, colors));
    painter.drawText(box, Qt::AlignCenter, placed.shown);
}

}  // namespace

// Adds up the measured widths without shrinking anything, which gives the width the line needs to
// show uncut.
qreal CellPainter::naturalWidth(const QList<CellRun>& line, const AppTheme& theme) {
    qreal width = 0;
    for (const CellRun& run : line) {
        width += measure(run, theme).width;
    }
    return width;
}

QList<CellPainter::Placed> CellPainter::place(const GridCell& cell, const QRectF& box,
                                              bool alignRight, const AppTheme& theme) {
    QList<QList<Measure>> sizes;
    QList<qreal> lineHeights;
    qreal blockHeight = 0;
    for (const QList<CellRun>& line : cell.lines) {
        QList<Measure> lineSizes;
        qreal height = 0;
        qreal width = 0;
        for (const CellRun& run : line) {
            lineSizes.append(measure(run, theme));
            height = qMax(height, lineSizes.last().height);
            width += lineSizes.last().width;
        }
        // Negative when the line fits, in which case both shrink calls leave every width alone.
        qreal excess = width - box.width();
        excess = shrink(lineSizes, line, CellRun::Kind::text, excess);
        // Whatever excess remains after the pills goes unused, and the line runs past the box.
        shrink(lineSizes, line, CellRun::Kind::pill, excess);
        sizes.append(lineSizes);
        lineHeights.append(height);
        blockHeight += height;
    }
    // Spacing falls only between lines: three lines add 2 × 2 = 4.
    blockHeight += lineSpacing * qMax<qsizetype>(0, cell.lines.size() - 1);

    QList<Placed> placed;
    // The block is centred vertically; when it is taller than the box, it starts above the box's
    // top.
    qreal top = box.top() + (box.height() - blockHeight) / 2;
    for (qsizetype lineIndex = 0; lineIndex < cell.lines.size(); ++lineIndex) {
        const QList<CellRun>& line = cell.lines.at(lineIndex);
        const QList<Measure>& lineSizes = sizes.at(lineIndex);
        qreal lineWidth = 0;
        for (const Measure& size : lineSizes) {
            lineWidth += size.width;
        }
        // A right-aligned line that is wider than the box starts at the left edge instead.
        qreal x = alignRight ? qMax(box.left(), box.right() - lineWidth) : box.left();
        const qreal height = lineHeights.at(lineIndex);
        for (qsizetype i = 0; i < line.size(); ++i) {
            const CellRun& run = line.at(i);
            const Measure& size = lineSizes.at(i);
            Placed item;
            item.line = static_cast<int>(lineIndex);
            item.index = static_cast<int>(i);
            // A gap takes the whole line height, while every other run is centred vertically
            // within its line.
            const qreal runHeight = run.kind == CellRun::Kind::gap ? height : size.height;
            item.rect = QRectF(x, top + (height - runHeight) / 2, size.width, runHeight);
            const bool cuttable =
                run.kind == CellRun::Kind::text ||
                (run.kind == CellRun::Kind::button && run.look == CellRun::ButtonLook::link);
            // Only a run given less than its width is measured again to be cut.
            if (cuttable && size.width + 0.5 < size.natural) {
                item.shown = letteringOf(run, theme)
                                 .metrics.elidedText(run.content, Qt::ElideRight, size.width + 0.5);
            } else {
                item.shown = run.content;
            }
            placed.append(item);
            x += size.width;
        }
        top += height + lineSpacing;
    }
    return placed;
}

void CellPainter::paint(QPainter& painter, const GridCell& cell, const QList<Placed>& placed,
                        const AppTheme& theme, std::optional<QPointF> pointer, bool pressed) {
    const ThemeColors& colors = theme.colors();
    for (const Placed& item : placed) {
        const CellRun& run = runOf(cell, item);
        // Each run is painted between save and restore, so a font, pen or render hint set for one
        // run does not carry over to the next.
        painter.save();
        switch (run.kind) {
            case CellRun::Kind::text: {
                // At its baseline: the run's box is exactly the font's height, and a text
                // drawn at a point needs no layout of its own.
                const Lettering& lettering = letteringOf(run, theme);
                painter.setFont(lettering.font);
                painter.setPen(colorOf(run.color, colors));
                // The baseline is the top of the run's box plus the font's ascent.
                painter.drawText(
                    QPointF(item.rect.left(), item.rect.top() + lettering.metrics.ascent()),
                    item.shown);
                break;
            }
            case CellRun::Kind::pill:
                StatusPill::paint(painter, item.rect, run.content, run.tone, theme);
                break;
            case CellRun::Kind::icon:
                painter.drawPixmap(
                    item.rect.topLeft(),
                    GlyphPainter::tinted(run.icon, run.size, colorOf(run.color, colors),
                                         painter.device()->devicePixelRatioF()));
                break;
            case CellRun::Kind::gap:
                break;
            case CellRun::Kind::button: {
                // A button counts as hovered only when a pointer is given and lies inside it, and
                // it looks pressed only while hovered.
                const bool hovered = pointer && item.rect.contains(*pointer);
                paintButton(painter, run, item, theme, hovered, hovered && pressed);
                break;
            }
        }
        painter.restore();
    }
}

// Returns the first placed run in order whose rectangle holds the point; gaps are included and can
// be returned.
const CellPainter::Placed* CellPainter::at(const QList<Placed>& placed, const QPointF& point) {
    for (const Placed& item : placed) {
        if (item.rect.contains(point)) {
            return &item;
        }
    }
    return nullptr;
}

}  // namespace nivora
