/*
 * A scroll area for a wide table that scrolls only sideways. It asks for a height equal to the
 * table's height, plus the horizontal scroll bar's height while the table is wider than the
 * viewport. An event filter on the table resizes it and updates the geometry whenever its layout
 * changes.
 */
#include "features/setup/presentation/setup_sideways_scroll.h"

#include <QEvent>
#include <QScrollBar>

namespace nivora {

SetupSidewaysScroll::SetupSidewaysScroll(QWidget* table, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The table keeps its own size rather than the viewport's, which lets it grow wider than the
    // card and scroll.
    setWidgetResizable(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setWidget(table);
    viewport()->setAutoFillBackground(false);
    table->setAutoFillBackground(false);
    table->installEventFilter(this);
    table->adjustSize();
}

int SetupSidewaysScroll::neededHeight() const {
    const QWidget* table = widget();
    if (table == nullptr) {
        return 0;
    }
    const int height = table->sizeHint().height();
    // Example: a table hinting 600 pixels wide in a 400-pixel viewport adds the scroll bar's
    // height.
    const bool sideways = table->sizeHint().width() > viewport()->width();
    return height + (sideways ? horizontalScrollBar()->sizeHint().height() : 0);
}

QSize SetupSidewaysScroll::sizeHint() const {
    const QWidget* table = widget();
    return {table != nullptr ? table->sizeHint().width() : 0, neededHeight()};
}

QSize SetupSidewaysScroll::minimumSizeHint() const {
    // Minimum width 0 lets the card narrow the area below the table's width, since scrolling
    // covers the rest.
    return {0, neededHeight()};
}

void SetupSidewaysScroll::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // Whether the scroll bar is needed depends on the width just given.
    if (height() != neededHeight()) {
        updateGeometry();
    }
}

bool SetupSidewaysScroll::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget() && event->type() == QEvent::LayoutRequest) {
        // Without widget resizing the table does not follow its new hint by itself, so it is
        // resized here before the height is worked out again.
        widget()->adjustSize();
        updateGeometry();
    }
    return QScrollArea::eventFilter(watched, event);
}

}  // namespace nivora
