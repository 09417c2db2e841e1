/*
 * Joins a self-painted tab strip to a stacked widget of pages, keeping their indices in step.
 * addTab appends to both in the same order. The strip's currentChanged is the only route to a page
 * switch and to the view's own signal, so a click, an arrow key and setCurrentIndex all take the
 * same path. The strip draws its tabs from the current theme, reads hover from the pointer at
 * paint time, and repaints on move and leave so hover stays current. A flag set by focus reason,
 * key and mouse decides whether the focus ring shows.
 */
#include "core/widgets/tab_view.h"

#include "core/theme/app_theme.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace nivora {

namespace {

constexpr int sidePadding = 12;
constexpr int barHeight = 40;
constexpr int lineThickness = 3;

// Paints its tabs from the theme in use at paint time, so they follow a change of theme.
class TabStrip : public QTabBar {
public:
    TabStrip() {
        // The base line and elision are off because paintEvent draws its own divider and
        // tabSizeHint always fits the full title; mouse tracking delivers moves without a button
        // held, for hover.
        setDrawBase(false);
        setExpanding(false);
        setDocumentMode(true);
        setTabsClosable(false);
        setUsesScrollButtons(true);
        setElideMode(Qt::ElideNone);
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        setFont(AppTheme::current().font(TextStyle::body));
    }

protected:
    QSize tabSizeHint(int index) const override {
        // Measured in the bold style, so a tab is as wide when chosen as when not and titles do
        // not shift on selection.
        const QFontMetrics metrics(AppTheme::current().font(TextStyle::bodyStrong));
        return {metrics.horizontalAdvance(tabText(index)) + 2 * sidePadding, barHeight};
    }
    // Tabs are never squeezed below their text; when the row is too narrow the scroll buttons take
    // over.
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }

    void paintEvent(QPaintEvent*) override {
        const ThemeColors& colors = AppTheme::current().colors();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(colors.divider);
        painter.drawLine(0, height() - 1, width(), height() - 1);
        // The pointer is read now rather than taken from an event, so any repaint shows the right
        // hover.
        const QPoint pointer = mapFromGlobal(QCursor::pos());
        for (int index = 0; index < count(); ++index) {
            const QRect box = tabRect(index);
            const bool chosen = index == currentIndex();
            const bool hovered = underMouse() && box.contains(pointer);
            if (hovered && !chosen) {
                // Inset 2 px at the sides and 4 px top and bottom, so neighbouring hover fills
                // never touch.
                painter.fillRect(box.adjusted(2, 4, -2, -4), colors.hoverFill);
            }
            painter.setFont(
                AppTheme::current().font(chosen ? TextStyle::bodyStrong : TextStyle::body));
            painter.setPen(chosen ? colors.text : colors.textSecondary);
            painter.drawText(box, Qt::AlignCenter, tabText(index));
            if (chosen) {
                // box.bottom() is the last pixel row, so the line fills the bottom three rows; for
                // bottom 39 it spans 37 to 39.
                const QRectF line(box.left() + sidePadding, box.bottom() - lineThickness + 1,
                                  box.width() - 2 * sidePadding, lineThickness);
                painter.setPen(Qt::NoPen);
                painter.setBrush(colors.accent);
                painter.drawRoundedRect(line, 1.5, 1.5);
                // The ring is drawn only around the chosen tab, the one arrow keys move.
                if (hasFocus() && m_keyboardFocus) {
                    painter.setPen(QPen(colors.text, 1));
                    painter.setBrush(Qt::NoBrush);
                    painter.drawRoundedRect(QRectF(box).adjusted(1.5, 3.5, -1.5, -4.5), 4, 4);
                }
            }
        }
    }

    // The focus ring shows only when the row was reached with the keyboard.
    void focusInEvent(QFocusEvent* event) override {
        // Only tab, backtab and shortcut focus count as keyboard arrival; a click or a window
        // activation leaves the ring hidden.
        m_keyboardFocus = event->reason() == Qt::TabFocusReason ||
                          event->reason() == Qt::BacktabFocusReason ||
                          event->reason() == Qt::ShortcutFocusReason;
        QTabBar::focusInEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        // Any key pressed while focused shows the ring, even after focus came by mouse.
        m_keyboardFocus = true;
        QTabBar::keyPressEvent(event);
    }
    void mousePressEvent(QMouseEvent* event) override {
        m_keyboardFocus = false;
        QTabBar::mousePressEvent(event);
    }

    void leaveEvent(QEvent* event) override {
        QTabBar::leaveEvent(event);
        // Without this repaint the hover fill would stay on the tab the pointer left.
        update();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        QTabBar::mouseMoveEvent(event);
        update();
    }

private:
    bool m_keyboardFocus = false;
};

}  // namespace

TabView::TabView(QWidget* parent)
    : QWidget(parent), m_bar(new TabStrip), m_pages(new QStackedWidget) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_pages, 1);
    // Switches the page before re-emitting, so listeners see the new page already current.
    connect(m_bar, &QTabBar::currentChanged, this, [this](int index) {
        m_pages->setCurrentIndex(index);
        Q_EMIT currentChanged(index);
    });
}

int TabView::addTab(const QString& title, QWidget* page) {
    // The page goes in first: adding the first tab makes the bar emit currentChanged(0), and the
    // page must exist for the connection to show it.
    m_pages->addWidget(page);
    return m_bar->addTab(title);
}

int TabView::count() const {
    return m_bar->count();
}

int TabView::currentIndex() const {
    return m_bar->currentIndex();
}

void TabView::setCurrentIndex(int index) {
    // Goes through the bar so the connection above switches the page and emits the signal.
    m_bar->setCurrentIndex(index);
}

QString TabView::tabTitle(int index) const {
    return m_bar->tabText(index);
}

QWidget* TabView::page(int index) const {
    return m_pages->widget(index);
}

}  // namespace nivora
