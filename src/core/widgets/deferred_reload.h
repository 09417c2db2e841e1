#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace nivora {

class ProviderBase;

// Reads what a widget shows again after the providers it follows change: once for several
// changes made together, and only while the widget is shown; a hidden widget reads them when
// it is next shown. The first showing always reads.
class DeferredReload : public QObject {
    Q_OBJECT

public:
    DeferredReload(QWidget* widget, std::function<void()> reload);

    void follow(ProviderBase& provider);
    // Reads soon if the widget is shown, else when it is next shown.
    void markStale();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_widget;
    std::function<void()> m_reload;
    bool m_stale = true;
    bool m_queued = false;
};

}  // namespace nivora
