/*
 * Keeps the gate's single page matched to the setup_completed setting, swapping between the setup
 * screen and the app shell. It checks once when constructed and again after each settings change.
 */
#include "app/root_gate.h"

#include "app/app_scope.h"
#include "app/app_shell.h"
#include "core/core_providers.h"
#include "features/setup/presentation/setup_screen.h"

#include <QVBoxLayout>

namespace nivora {

RootGate::RootGate(AppScope& scope, ThemeModeNotifier& themeMode, QWidget* parent)
    : QWidget(parent), m_scope(scope), m_themeMode(themeMode), m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    // Queued, so the page swap runs from the event loop after the change's signal has been
    // delivered, not inside it.
    connect(&m_scope.core().appSettingsProvider, &ProviderBase::changed, this, &RootGate::follow,
            Qt::QueuedConnection);
    follow();
}

void RootGate::follow() {
    // Only the flag matters here: other settings changing leave the page as it is.
    const bool completed = m_scope.core().appSettingsProvider.read().setupCompleted();
    // m_showingShell starts empty, so the first call always builds a page; later calls rebuild
    // only when the flag flips.
    if (m_showingShell == completed) {
        return;
    }
    m_showingShell = completed;
    if (m_page != nullptr) {
        // deleteLater rather than delete, because the old page may still be on the call stack of
        // the change that led here.
        m_page->deleteLater();
        m_layout->removeWidget(m_page);
    }
    if (completed) {
        m_page = new AppShell(m_scope, m_themeMode, this);
    } else {
        m_page = new SetupScreen(m_scope, {}, this);
    }
    m_layout->addWidget(m_page);
}

}  // namespace nivora
