#pragma once

#include <QColor>
#include <QIcon>

class QPushButton;

namespace nivora {

// The small progress ring a button shows instead of its text while its action runs.
class ProgressRing {
public:
    ProgressRing() = delete;

    static constexpr int size = 14;

    static QIcon icon(const QColor& color);

    // Busy: the button is disabled and shows the ring in place of `text`; otherwise it shows
    // `text` again and is enabled. The ring is painted at once, so it shows while an action
    // that holds the UI thread runs.
    static void setBusy(QPushButton& button, bool busy, const QString& text);
};

}  // namespace nivora
