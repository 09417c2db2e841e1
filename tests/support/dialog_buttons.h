#pragma once

#include "core/widgets/content_dialog.h"

#include <QList>
#include <QPushButton>

#include <algorithm>

namespace nivora::testing {

// The buttons shown along the bottom of a dialog, as they stand, left to right.
inline QList<QPushButton*> buttonsLeftToRight(const ContentDialog& dialog) {
    QList<QPushButton*> shown;
    for (QPushButton* button :
         {dialog.closeButton(), dialog.secondaryButton(), dialog.primaryButton()}) {
        if (button != nullptr && button->isVisible()) {
            shown.append(button);
        }
    }
    std::sort(shown.begin(), shown.end(), [&dialog](QPushButton* left, QPushButton* right) {
        return left->mapTo(&dialog, QPoint()).x() < right->mapTo(&dialog, QPoint()).x();
    });
    return shown;
}

}  // namespace nivora::testing
