#pragma once

#include "core/widgets/info_bar.h"

#include <QPointer>

namespace nivora {

// A notice that passes: a bar over the bottom of a window saying how an action ended, with a
// close button, gone by itself after a few seconds. A new notice over the same window replaces
// the one shown.
class PassingNotice : public InfoBar {
    Q_OBJECT

public:
    static constexpr int shownMilliseconds = 3000;

    // Shows the notice over the bottom of `widget`'s window; nothing without a widget.
    static PassingNotice* show(QWidget* widget, InfoBarSeverity severity, const QString& title,
                               const QString& text, int milliseconds = shownMilliseconds);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PassingNotice(InfoBarSeverity severity, const QString& title, const QString& text,
                  QWidget* window);
    // Centred at the bottom of the window, as wide as a notice reads well.
    void place();
};

}  // namespace nivora
