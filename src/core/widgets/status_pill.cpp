/*
 * Lays out and paints a status pill: a tinted rounded background, a dot and a label, all in one
 * tone colour. Static helpers hold the geometry, so the widget's own paintEvent and callers
 * painting into other surfaces share one set of measurements. The widget stores only a label and a
 * tone. Its size hints come from naturalWidth and minimumWidth. The theme is read at each call, so
 * colours and fonts follow a theme switch.
 */
#include "core/widgets/status_pill.h"

#include "core/widgets/theme_color.h"

#include <QFontMetrics>
#include <QPainter>

namespace nivora {

namespace {

constexpr int pillHeight = 22;
constexpr int sidePadding = 8;
constexpr int dotSize = 6;
constexpr int dotGap = 6;
constexpr qreal backgroundOpacity = 0.14;

int chromeWidth() {
    // Everything but the text: padding, dot, gap, padding, which comes to 28 px.
    return sidePadding + dotSize + dotGap + sidePadding;
}

QString elidedLabel(const QString& label, const QFont& font, int width) {
    // The text gets the pill's width minus the chrome; a 60 px pill leaves 32 px before the
    // ellipsis.
    return QFontMetrics(font).elidedText(label, Qt::ElideRight, width - chromeWidth());
}

}  // namespace

StatusPill::StatusPill(const QString& label, PillTone tone, QWidget* parent)
    : QWidget(parent), m_label(label), m_tone(tone) {
    // Maximum lets a layout squeeze the pill below its natural width, where it elides, but never
    // stretch it wider.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void StatusPill::setLabel(const QString& label) {
    m_label = label;
    // A new label changes the natural width, so layouts must ask again; a new tone only recolours.
    updateGeometry();
    update();
}

void StatusPill::setTone(PillTone tone) {
    m_tone = tone;
    update();
}

QFont StatusPill::labelFont(const AppTheme& theme) {
    QFont font = theme.font(TextStyle::caption);
    font.setWeight(QFont::DemiBold);
    return font;
}

int StatusPill::height() {
    return pillHeight;
}

int StatusPill::naturalWidth(const QString& label, const AppTheme& theme) {
    // The extra pixel keeps elidedText from cutting a label given exactly its own width; a 50 px
    // label gives 28 + 50 + 1 = 79.
    return chromeWidth() + QFontMetrics(labelFont(theme)).horizontalAdvance(label) + 1;
}

int StatusPill::minimumWidth(const AppTheme& theme) {
    return chromeWidth() + QFontMetrics(labelFont(theme)).horizontalAdvance(u'…') + 1;
}

QString StatusPill::paint(QPainter& painter, const QRectF& box, const QString& label, PillTone tone,
                          const AppTheme& theme) {
    const QFont font = labelFont(theme);
    // The pill hugs its label but never overflows the box; a 79 px pill in a 60 px box becomes 60
    // px and elides.
    const qreal width = qMin<qreal>(box.width(), naturalWidth(label, theme));
    const QRectF pill(box.left(), box.center().y() - pillHeight / 2.0, width, pillHeight);
    const QColor color = pillToneColor(tone, theme.colors());
    // Flooring keeps the elision from asking for a fraction of a pixel more than the pill has.
    const QString shown = elidedLabel(label, font, qFloor(width));

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(color, backgroundOpacity));
    painter.drawRoundedRect(pill, pillHeight / 2.0, pillHeight / 2.0);
    painter.setBrush(color);
    painter.drawEllipse(
        QRectF(pill.left() + sidePadding, pill.center().y() - dotSize / 2.0, dotSize, dotSize));
    painter.setFont(font);
    painter.setPen(color);
    const QRectF text(pill.left() + sidePadding + dotSize + dotGap, pill.top(),
                      pill.width() - chromeWidth() + 1, pill.height());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, shown);
    painter.restore();
    return shown;
}

QSize StatusPill::sizeHint() const {
    return {naturalWidth(m_label, AppTheme::current()), pillHeight};
}

QSize StatusPill::minimumSizeHint() const {
    return {minimumWidth(AppTheme::current()), pillHeight};
}

QString StatusPill::shownLabel() const {
    const AppTheme& theme = AppTheme::current();
    // Clamps exactly as paint does, so the returned text is the one painted.
    const int shownWidth = qMin(width(), naturalWidth(m_label, theme));
    return elidedLabel(m_label, labelFont(theme), shownWidth);
}

void StatusPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), m_label, m_tone, AppTheme::current());
}

}  // namespace nivora
