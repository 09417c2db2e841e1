/*
 * Turns a checkable button into a switch: a pill track and round knob, with the label to its
 * right. Optional on and off labels replace the button text on every toggled signal. sizeHint
 * measures the plain text and both labels, so flipping never changes the width. Hover, tracked by
 * enter and leave, fills an off track and enlarges the knob. Painting reads the current theme each
 * time.
 */
#include "core/widgets/toggle_switch.h"

#include "core/theme/app_theme.h"

#include <QFontMetrics>
#include <QPainter>

namespace nivora {

namespace {

constexpr int trackWidth = 40;
constexpr int trackHeight = 20;
constexpr int labelGap = 10;
constexpr int rowHeight = 28;

}  // namespace

ToggleSwitch::ToggleSwitch(const QString& label, QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setText(label);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // toggled fires on a user click and on setChecked alike, so the label follows both.
    connect(this, &QAbstractButton::toggled, this, &ToggleSwitch::followState);
}

void ToggleSwitch::setLabels(const QString& whenOn, const QString& whenOff) {
    m_whenOn = whenOn;
    m_whenOff = whenOff;
    // Applies the pair at once to the current state, not only at the next flip.
    followState();
}

void ToggleSwitch::followState() {
    // With both labels empty the text set at construction stays for both states.
    if (!m_whenOn.isEmpty() || !m_whenOff.isEmpty()) {
        setText(isChecked() ? m_whenOn : m_whenOff);
        updateGeometry();
    }
}

QSize ToggleSwitch::sizeHint() const {
    const QFontMetrics metrics(AppTheme::current().font(TextStyle::body));
    // The track alone plus 2 px: 42 px when there is no label.
    int width = trackWidth + 2;
    // The widest of the three labels wins, so the switch keeps one width in both states; an 80 px
    // label gives 40 + 10 + 80 + 2 = 132.
    for (const QString& label : {text(), m_whenOn, m_whenOff}) {
        if (!label.isEmpty()) {
            width = qMax(width, trackWidth + labelGap + metrics.horizontalAdvance(label) + 2);
        }
    }
    return {width, rowHeight};
}

bool ToggleSwitch::hitButton(const QPoint& position) const {
    // The label counts as part of the button, so clicking it flips the switch.
    return rect().contains(position);
}

void ToggleSwitch::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ToggleSwitch::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    const AppTheme& theme = AppTheme::current();
    const ThemeColors& colors = theme.colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // The track spans x 1 to 39 and is centred vertically; in a 28 px row its top is at y 4.
    const QRectF track(1, (height() - trackHeight) / 2.0, trackWidth - 2, trackHeight);
    const bool on = isChecked();
    const QColor ink = isEnabled() ? colors.textSecondary : colors.textDisabled;
    if (on) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(isEnabled() ? colors.accent : colors.textDisabled);
    } else {
        painter.setPen(QPen(ink, 1));
        painter.setBrush(m_hovered && isEnabled() ? colors.hoverFill : Qt::transparent);
    }
    // The half-pixel inset keeps the 1 px outline of the off track on whole pixels.
    painter.drawRoundedRect(track.adjusted(0.5, 0.5, -0.5, -0.5), trackHeight / 2.0,
                            trackHeight / 2.0);

    // The knob grows from 12 to 14 px under the pointer while enabled.
    const qreal knob = m_hovered && isEnabled() ? 14 : 12;
    // The knob centre sits half a track height from the end, so it fills the rounded end; when on,
    // with the right edge at 39, that is x 29.
    const qreal centreX = on ? track.right() - trackHeight / 2.0 : track.left() + trackHeight / 2.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(on ? colors.onAccent : ink);
    painter.drawEllipse(QPointF(centreX, track.center().y()), knob / 2, knob / 2);

    // A 2 px wider outline marks keyboard focus around the track only.
    if (hasFocus() && focusPolicy() != Qt::NoFocus) {
        painter.setPen(QPen(colors.text, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(track.adjusted(-2, -2, 2, 2), trackHeight / 2.0 + 2,
                                trackHeight / 2.0 + 2);
    }

    if (!text().isEmpty()) {
        painter.setFont(theme.font(TextStyle::body));
        painter.setPen(isEnabled() ? colors.text : colors.textDisabled);
        // The label starts after the track and the 10 px gap, at x 50, and is elided to the rest
        // of the width.
        const QRect label = rect().adjusted(trackWidth + labelGap, 0, 0, 0);
        painter.drawText(
            label, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(painter.font()).elidedText(text(), Qt::ElideRight, label.width()));
    }
}

}  // namespace nivora
