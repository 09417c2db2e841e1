/*
 * Builds a two-button view toggle from checkable buttons that paint themselves: each draws a
 * rounded frame, a focus ring and a line icon in the current theme's colours. setView() checks the
 * button whose view matches and unchecks the other, and it is the only code here that sets their
 * checked state. A click first checks its own button through setView() and then hands the view to
 * the choose callback. The owner can call setView() later to show a view chosen elsewhere.
 */
#include "features/fees/presentation/challan_view_switcher.h"

#include "core/theme/app_theme.h"
#include "core/widgets/theme_color.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace nivora {

namespace {

// Each toggle is a fixed square of this many pixels.
constexpr int buttonSize = 32;
// The icon is drawn in a square of this size, centred in the button.
constexpr int glyphSize = 14;

// One square toggle: its icon drawn in lines, on the accent tint with an accent icon when
// selected, on the hover fill under the pointer.
class ViewButton : public QAbstractButton {
public:
    ViewButton(bool grouped, const QString& toolTip, QWidget* parent)
        : QAbstractButton(parent), m_grouped(grouped) {
        setCheckable(true);
        setToolTip(toolTip);
        setAccessibleName(toolTip);
        setFixedSize(buttonSize, buttonSize);
        setCursor(Qt::PointingHandCursor);
        // Without this attribute Qt sends no paint events when the pointer enters or leaves, so
        // the hover fill chosen through underMouse() would not appear or clear.
        setAttribute(Qt::WA_Hover, true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ThemeColors& colors = AppTheme::current().colors();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Insetting by half a pixel puts the centre of the 1-pixel pen on whole pixels, so the
        // border is not smeared across two pixels.
        const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QColor fill = Qt::transparent;
        if (isChecked()) {
            fill = withOpacity(colors.accent, 0.14);
        } else if (underMouse()) {
            fill = colors.hoverFill;
        }
        painter.setPen(QPen(isChecked() ? colors.accent : colors.stroke, 1));
        painter.setBrush(fill);
        painter.drawRoundedRect(frame, 4, 4);
        if (hasFocus()) {
            painter.setPen(QPen(colors.accent, 2));
            painter.setBrush(Qt::NoBrush);
            // The focus ring sits one pixel inside the border, with its radius cut from 4 to 3 so
            // its corners follow the outer ones.
            painter.drawRoundedRect(frame.adjusted(1, 1, -1, -1), 3, 3);
        }

        // Drawn on a 16-unit square scaled to the icon's size.
        const qreal scale = glyphSize / 16.0;
        // The origin moves to the icon's top-left corner: (32 - 14) / 2 = 9, so the icon spans
        // pixels 9 to 23 on each axis.
        painter.translate((width() - glyphSize) / 2.0, (height() - glyphSize) / 2.0);
        painter.scale(scale, scale);
        // The pen width is scaled along with the path, so 1.5 units come out as 1.5 × 0.875 ≈ 1.3
        // pixels.
        QPen pen(isChecked() ? colors.accent : colors.text, 1.5);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        QPainterPath path;
        if (m_grouped) {
            // Two headings, each over its indented lines.
            for (const qreal top : {2.0, 9.0}) {
                path.moveTo(1.5, top);
                path.lineTo(9, top);
                path.moveTo(4.5, top + 3.5);
                path.lineTo(14.5, top + 3.5);
            }
        } else {
            // Four lines of one list.
            for (const qreal y : {2.5, 6.2, 9.8, 13.5}) {
                path.moveTo(1.5, y);
                path.lineTo(14.5, y);
            }
        }
        painter.drawPath(path);
    }

private:
    bool m_grouped;
};

}  // namespace

ChallanViewSwitcher::ChallanViewSwitcher(std::function<void(ChallanView)> choose, QWidget* parent)
    : QWidget(parent),
      m_list(new ViewButton(false, QStringLiteral("Show every challan in one list"), this)),
      m_byMonth(new ViewButton(true, QStringLiteral("Group the challans by month"), this)) {
    m_list->setObjectName(QStringLiteral("listView"));
    m_byMonth->setObjectName(QStringLiteral("byMonthView"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(m_list);
    row->addWidget(m_byMonth);
    for (const ChallanView view : {ChallanView::list, ChallanView::byMonth}) {
        QAbstractButton* pressed = button(view);
        // choose is captured by value, so each lambda keeps its own copy of the callback for as
        // long as the connection lasts.
        connect(pressed, &QAbstractButton::clicked, this, [this, choose, view] {
            // The button shows the view the providers hold, not its own toggling.
            setView(view);
            choose(view);
        });
    }
    // The switcher starts with the list view selected until the owner calls setView().
    setView(ChallanView::list);
}

void ChallanViewSwitcher::setView(ChallanView view) {
    m_list->setChecked(view == ChallanView::list);
    m_byMonth->setChecked(view == ChallanView::byMonth);
}

// The constructor wires both buttons through this lookup, and callers can use it to reach a button
// directly.
QAbstractButton* ChallanViewSwitcher::button(ChallanView view) const {
    return view == ChallanView::list ? m_list : m_byMonth;
}

}  // namespace nivora
