#pragma once

#include "core/widgets/info_bar.h"

#include <QWidget>

namespace nivora {

// A message over the top of a window that stays until the user closes it: what a dialog did,
// told after the dialog has gone. It follows the window's width and deletes itself once
// closed or once the window goes.
class WindowNotice : public QWidget {
    Q_OBJECT

public:
    // Shows the notice over the window that holds `anchor`; nothing when there is no window.
    static WindowNotice* showOver(QWidget* anchor, InfoBarSeverity severity, const QString& title,
                                  const QString& text);

    InfoBar* bar() const { return m_bar; }

    static constexpr int widest = 560;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowNotice(QWidget* window, InfoBarSeverity severity, const QString& title,
                 const QString& text);
    void place();

    InfoBar* m_bar;
};

}  // namespace nivora
