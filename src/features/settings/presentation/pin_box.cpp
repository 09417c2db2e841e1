/*
 * Makes a PIN entry box that hides its text and lays a small eye button over its right edge;
 * pressing the button switches to normal echo and releasing it switches back to password echo. The
 * eye is painted on demand in the current theme's colours, and resizeEvent keeps the button inside
 * the right margin that the constructor reserves.
 */
#include "features/settings/presentation/pin_box.h"

#include "core/theme/app_theme.h"
#include "core/widgets/painted_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace nivora {

namespace {

// Width of the reveal button; the same amount is reserved as right text margin so typed digits
// never run under the button.
constexpr int buttonWidth = 26;

// Paints an eye outline from two quadratic curves between points 6% of the side in from the left
// and right of a centred square, bulging to 5% from its top and bottom, with a pupil of radius 14%
// of the side; in a 16 px square the pupil radius is about 2.2 px.
QIcon eyeIcon() {
    return PaintedIcon::make([](QPainter& painter, const QRectF& box, QIcon::Mode mode) {
        const ThemeColors& colors = AppTheme::current().colors();
        painter.setPen(
            QPen(mode == QIcon::Disabled ? colors.textDisabled : colors.textSecondary, 1.3));
        painter.setBrush(Qt::NoBrush);
        const qreal side = qMin(box.width(), box.height());
        const QRectF square(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
        QPainterPath eye;
        eye.moveTo(square.left() + side * 0.06, square.center().y());
        eye.quadTo(square.center().x(), square.top() + side * 0.05, square.right() - side * 0.06,
                   square.center().y());
        eye.quadTo(square.center().x(), square.bottom() - side * 0.05, square.left() + side * 0.06,
                   square.center().y());
        painter.drawPath(eye);
        painter.drawEllipse(square.center(), side * 0.14, side * 0.14);
    });
}

}  // namespace

PinBox::PinBox(QWidget* parent) : QLineEdit(parent), m_reveal(new QToolButton(this)) {
    setEchoMode(QLineEdit::Password);
    setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhHiddenText | Qt::ImhSensitiveData);
    m_reveal->setIcon(eyeIcon());
    m_reveal->setIconSize(QSize(16, 16));
    m_reveal->setCursor(Qt::ArrowCursor);
    // NoFocus keeps the keyboard focus in the box while the button is held.
    m_reveal->setFocusPolicy(Qt::NoFocus);
    m_reveal->setToolTip(QStringLiteral("Hold to show the PIN"));
    setTextMargins(0, 0, buttonWidth, 0);
    connect(m_reveal, &QToolButton::pressed, this, [this] { setEchoMode(QLineEdit::Normal); });
    connect(m_reveal, &QToolButton::released, this, [this] { setEchoMode(QLineEdit::Password); });
}

void PinBox::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    // Inset 2 px from top, right and bottom so the button sits inside the frame; in a box 30 px
    // tall it is 26 by 26 at x = width - 28.
    m_reveal->setGeometry(width() - buttonWidth - 2, 2, buttonWidth, height() - 4);
}

}  // namespace nivora
