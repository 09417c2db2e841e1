#pragma once

#include "core/widgets/empty_state.h"

#include <QApplication>
#include <QStringList>
#include <QWidget>

namespace nivora::testing {

// Lets the event loop run what a change queued: reloads, layouts and painting.
inline void settle() {
    for (int round = 0; round < 5; ++round) {
        QApplication::processEvents();
    }
}

// The titles of the empty states shown now inside `within`.
inline QStringList shownEmptyTitles(const QWidget& within) {
    QStringList titles;
    for (const EmptyState* empty : within.findChildren<EmptyState*>()) {
        if (empty->isVisible()) {
            titles << empty->title();
        }
    }
    return titles;
}

}  // namespace nivora::testing
