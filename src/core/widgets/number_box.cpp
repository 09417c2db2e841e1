/*
 * A line edit for an optional whole number, with optional bounds and two spin buttons drawn over
 * its right end. The text is the only store of the value: read() parses it, bounded() clamps it,
 * and setRange, value, setValue, stepBy and commit all go through those two. Typing emits
 * valueChanged only for a number already in range. A number outside the range waits for
 * editingFinished, when commit() clamps it and emits. The buttons stay hidden until
 * setSpinButtons(true), which also reserves text margin for them, and placeButtons keeps them at
 * the right edge on every resize.
 */
#include "core/widgets/number_box.h"

#include "core/theme/app_theme.h"
#include "core/widgets/glyph_painter.h"

#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QToolButton>

#include <limits>

namespace nivora {

namespace {

constexpr int buttonWidth = 22;

// A flat chevron button that never takes focus, so the line edit keeps its caret while the button
// is clicked. Auto-repeat makes a held press step again and again.
class SpinButton : public QToolButton {
public:
    SpinButton(GlyphPainter::Glyph glyph, QWidget* parent) : QToolButton(parent), m_glyph(glyph) {
        setAutoRaise(true);
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::ArrowCursor);
        setAutoRepeat(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ThemeColors& colors = AppTheme::current().colors();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The rounded background appears only on hover or press. It is inset 3 pixels top and
        // bottom so it sits inside the field's border.
        if (isEnabled() && (isDown() || underMouse())) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(isDown() ? colors.secondaryFill : colors.hoverFill);
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 3, -1, -3), 3, 3);
        }
        // A 10 by 10 box centred on the button.
        const QRectF glyph(QRectF(rect()).center() - QPointF(5, 5), QSizeF(10, 10));
        GlyphPainter::paint(painter, m_glyph, glyph,
                            isEnabled() ? colors.textSecondary : colors.textDisabled);
    }

private:
    GlyphPainter::Glyph m_glyph;
};

}  // namespace

NumberBox::NumberBox(QWidget* parent)
    : QLineEdit(parent),
      m_up(new SpinButton(GlyphPainter::Glyph::chevronUp, this)),
      m_down(new SpinButton(GlyphPainter::Glyph::chevronDown, this)) {
    // Allows an optional minus and at most 15 digits, so any typed number stays far inside qint64.
    // A lone minus passes the validator but reads as no number.
    setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,15}")), this));
    m_up->hide();
    m_down->hide();
    // Clicks from auto-repeat arrive here too, one step per repeat.
    connect(m_up, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { stepBy(-1); });
    connect(this, &QLineEdit::textEdited, this, &NumberBox::edited);
    connect(this, &QLineEdit::editingFinished, this, &NumberBox::commit);
}

void NumberBox::setRange(std::optional<qint64> minimum, std::optional<qint64> maximum) {
    m_minimum = minimum;
    m_maximum = maximum;
    // Only a number already in the box is clamped, and an empty box stays empty. setText does not
    // emit textEdited, so no valueChanged comes from this.
    if (const auto current = read(); current && !inRange(*current)) {
        setValue(bounded(*current));
    }
}

void NumberBox::setSpinButtons(bool shown) {
    m_spinShown = shown;
    m_up->setVisible(shown);
    m_down->setVisible(shown);
    // Reserves 2 × 22 = 44 pixels on the right so the text never runs under the buttons.
    setTextMargins(0, 0, shown ? 2 * buttonWidth : 0, 0);
    placeButtons();
}

std::optional<qint64> NumberBox::read() const {
    bool ok = false;
    const qint64 number = text().trimmed().toLongLong(&ok);
    // Empty text, or a lone minus, gives no value.
    return ok ? std::optional(number) : std::nullopt;
}

std::optional<qint64> NumberBox::value() const {
    const auto number = read();
    // Reports the clamped number even while out-of-range text is still being typed.
    return number ? std::optional(bounded(*number)) : std::nullopt;
}

void NumberBox::setValue(std::optional<qint64> value) {
    setText(value ? QString::number(bounded(*value)) : QString());
}

bool NumberBox::inRange(qint64 value) const {
    return (!m_minimum || value >= *m_minimum) && (!m_maximum || value <= *m_maximum);
}

qint64 NumberBox::bounded(qint64 value) const {
    if (m_minimum && value < *m_minimum) {
        return *m_minimum;
    }
    if (m_maximum && value > *m_maximum) {
        return *m_maximum;
    }
    return value;
}

void NumberBox::stepBy(qint64 steps) {
    if (isReadOnly() || !isEnabled()) {
        return;
    }
    const auto current = read();
    // An empty box starts one step away from the minimum, or from 0 without one. So one step
    // either way lands on the minimum. With minimum 5: up gives 4 + 1 = 5, and down gives 6 − 1 =
    // 5.
    qint64 next = current.value_or(m_minimum.value_or(0) - (steps > 0 ? 1 : -1));
    constexpr qint64 limit = std::numeric_limits<qint64>::max() / 2;
    // The sum is held within half of qint64's range before the bounds are applied.
    next = qBound(-limit, next + steps, limit);
    next = bounded(next);
    setText(QString::number(next));
    // Emits even when the bound leaves the number as it was.
    Q_EMIT valueChanged(next);
}

void NumberBox::edited() {
    const QString typed = text().trimmed();
    if (typed.isEmpty()) {
        Q_EMIT cleared();
        return;
    }
    // A lone minus or an out-of-range number emits nothing here; commit() deals with the latter.
    if (const auto number = read(); number && inRange(*number)) {
        Q_EMIT valueChanged(*number);
    }
}

void NumberBox::commit() {
    // Runs on editingFinished (Enter or loss of focus). Text already in range is left as typed,
    // without another signal.
    if (const auto number = read(); number && !inRange(*number)) {
        const qint64 inside = bounded(*number);
        setText(QString::number(inside));
        Q_EMIT valueChanged(inside);
    }
}

void NumberBox::keyPressEvent(QKeyEvent* event) {
    // Up and Down step only while the buttons are shown; otherwise QLineEdit handles them.
    if (m_spinShown && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        stepBy(event->key() == Qt::Key_Up ? 1 : -1);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void NumberBox::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    placeButtons();
}

void NumberBox::placeButtons() {
    const int top = 1;
    const int buttonHeight = height() - 2;
    // The down button sits at the right edge and the up button just left of it. Both are inset 2
    // pixels from the right and 1 from the top and bottom.
    m_down->setGeometry(width() - buttonWidth - 2, top, buttonWidth, buttonHeight);
    m_up->setGeometry(width() - 2 * buttonWidth - 2, top, buttonWidth, buttonHeight);
}

}  // namespace nivora
