/*
 * Re-runs a widget's reload function after the providers it follows change, folding several
 * changes into one reload and putting it off while the widget is hidden. m_stale starts true, so
 * the first Show event always reloads. markStale sets the flag and, for a shown widget with no
 * call pending, posts one queued call; a hidden widget is reloaded by the event filter on its next
 * Show.
 */
#include "core/widgets/deferred_reload.h"

#include "core/state/provider_base.h"

#include <QEvent>
#include <QWidget>

namespace nivora {

DeferredReload::DeferredReload(QWidget* widget, std::function<void()> reload)
    : QObject(widget), m_widget(widget), m_reload(std::move(reload)) {
    // The widget is also the QObject parent, so this object is deleted with it.
    widget->installEventFilter(this);
}

void DeferredReload::follow(ProviderBase& provider) {
    connect(&provider, &ProviderBase::changed, this, &DeferredReload::markStale);
}

void DeferredReload::markStale() {
    m_stale = true;
    if (!m_widget->isVisible() || m_queued) {
        return;
    }
    m_queued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_queued = false;
            // Checked again when the call runs: a Show handled in between may already have
            // reloaded and cleared m_stale.
            if (m_stale && m_widget->isVisible()) {
                m_stale = false;
                m_reload();
            }
        },
        Qt::QueuedConnection);
}

bool DeferredReload::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_widget && event->type() == QEvent::Show && m_stale) {
        m_stale = false;
        m_reload();
    }
    // Events are never consumed; the widget still gets every one.
    return QObject::eventFilter(watched, event);
}

}  // namespace nivora
