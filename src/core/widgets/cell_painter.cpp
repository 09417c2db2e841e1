#include "core/widgets/cell_painter.h"

#include "core/widgets/glyph_painter.h"
#include "core/widgets/status_pill.h"

#include <QFontMetricsF>
#include <QPainter>

namespace nivora {

namespace {

constexpr qreal buttonHeight = 28;
constexpr qreal iconButtonSide = 28;
constexpr qreal buttonPadding = 12;
constexpr qreal lineSpacing = 2;

struct Measure {
    qreal width = 0;
    qreal minimum = 0;
    qreal height = 0;
    // The width before the line was shrunk to fit: a text given less is cut with an ellipsis.
    qreal natural = 0;
};

Measure measure(const CellRun& run, const AppTheme& theme) {
    switch (run.kind) {
        case CellRun::Kind::text: {
            const QFontMetricsF metrics(run.font(theme));
            const qreal width = metrics.horizontalAdvance(run.content);
            return {width, qMin(width, metrics.horizontalAdvance(u'…')), metrics.height()};
        }
        case CellRun::Kind::pill: {
            const qreal width = StatusPill::naturalWidth(run.content, theme);
            return {width, qMin<qreal>(width, StatusPill::minimumWidth(theme)),
                    static_cast<qreal>(StatusPill::height())};
        }
        case CellRun::Kind::icon:
            return {static_cast<qreal>(run.size), static_cast<qreal>(run.size),
                    static_cast<qreal>(run.size)};
        case CellRun::Kind::gap:
            return {static_cast<qreal>(run.size), static_cast<qreal>(run.size), 0};
        case CellRun::Kind::button:
            break;
    }
    if (run.look == CellRun::ButtonLook::icon) {
        return {iconButtonSide, iconButtonSide, iconButtonSide};
    }
    const QFontMetricsF metrics(run.font(theme));
    if (run.look == CellRun::ButtonLook::link) {
        const qreal width = metrics.horizontalAdvance(run.content) + 1;
        return {width, width, metrics.height()};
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
    const bool live = run.enabled && hovered;
    painter.setRenderHint(QPainter::Antialiasing);
    switch (run.look) {
        case CellRun::ButtonLook::icon: {
            if (live) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(pressed ? colors.secondaryFill : colors.hoverFill);
                painter.drawRoundedRect(box, 4, 4);
            }
            const QRectF glyph(box.center() - QPointF(run.size / 2.0, run.size / 2.0),
                               QSizeF(run.size, run.size));
            const QColor ink = run.enabled ? colors.text : colors.textDisabled;
            painter.drawPixmap(glyph.topLeft(),
                               GlyphPainter::tinted(run.icon, run.size, ink,
                                                    painter.device()->devicePixelRatioF()));
            return;
        }
        case CellRun::ButtonLook::link: {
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
        fill = accent ? colors.stroke : colors.control;
    } else if (live) {
        fill = accent ? (theme.isDark() ? AppTheme::accent().lightest : AppTheme::accent().light)
                      : colors.controlHover;
    }
    painter.setPen(QPen(accent && run.enabled ? fill : colors.stroke, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    painter.setFont(run.font(theme));
    painter.setPen(buttonInk(run, colors));
    painter.drawText(box, Qt::AlignCenter, placed.shown);
}

}  // namespace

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
            Measure size = measure(run, theme);
            size.natural = size.width;
            lineSizes.append(size);
            height = qMax(height, lineSizes.last().height);
            width += lineSizes.last().width;
        }
        qreal excess = width - box.width();
        excess = shrink(lineSizes, line, CellRun::Kind::text, excess);
        shrink(lineSizes, line, CellRun::Kind::pill, excess);
        sizes.append(lineSizes);
        lineHeights.append(height);
        blockHeight += height;
    }
    blockHeight += lineSpacing * qMax<qsizetype>(0, cell.lines.size() - 1);

    QList<Placed> placed;
    qreal top = box.top() + (box.height() - blockHeight) / 2;
    for (qsizetype lineIndex = 0; lineIndex < cell.lines.size(); ++lineIndex) {
        const QList<CellRun>& line = cell.lines.at(lineIndex);
        const QList<Measure>& lineSizes = sizes.at(lineIndex);
        qreal lineWidth = 0;
        for (const Measure& size : lineSizes) {
            lineWidth += size.width;
        }
        qreal x = alignRight ? qMax(box.left(), box.right() - lineWidth) : box.left();
        const qreal height = lineHeights.at(lineIndex);
        for (qsizetype i = 0; i < line.size(); ++i) {
            const CellRun& run = line.at(i);
            const Measure& size = lineSizes.at(i);
            Placed item;
            item.line = static_cast<int>(lineIndex);
            item.index = static_cast<int>(i);
            const qreal runHeight = run.kind == CellRun::Kind::gap ? height : size.height;
            item.rect = QRectF(x, top + (height - runHeight) / 2, size.width, runHeight);
            if ((run.kind == CellRun::Kind::text ||
                 (run.kind == CellRun::Kind::button && run.look == CellRun::ButtonLook::link)) &&
                size.width < size.natural) {
                item.shown = QFontMetricsF(run.font(theme))
                                 .elidedText(run.content, Qt::ElideRight, size.width + 0.5);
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
        painter.save();
        switch (run.kind) {
            case CellRun::Kind::text:
                painter.setFont(run.font(theme));
                painter.setPen(colorOf(run.color, colors));
                painter.drawText(item.rect, Qt::AlignLeft | Qt::AlignVCenter, item.shown);
                break;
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
                const bool hovered = pointer && item.rect.contains(*pointer);
                paintButton(painter, run, item, theme, hovered, hovered && pressed);
                break;
            }
        }
        painter.restore();
    }
}

const CellPainter::Placed* CellPainter::at(const QList<Placed>& placed, const QPointF& point) {
    for (const Placed& item : placed) {
        if (item.rect.contains(point)) {
            return &item;
        }
    }
    return nullptr;
}

}  // namespace nivora
