/*
 * Builds the main window. It creates the theme mode from the system brightness, applies its theme,
 * and applies it again on every change. It then places the root gate as the central widget, adds a
 * close guard, and sets the default and minimum sizes.
 */
#include "app/nivora_app.h"

#include "app/root_gate.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_mode_notifier.h"
#include "core/window/window_close_guard.h"

#include <QApplication>

namespace nivora {

NivoraApp::NivoraApp(AppScope& scope, QWidget* parent)
    : QMainWindow(parent),
      m_themeMode(new ThemeModeNotifier(ThemeModeNotifier::systemBrightness(), this)) {
    setWindowTitle(QStringLiteral("Nivora"));
    // Applied before the gate is built, so its widgets are created under the current theme.
    applyTheme();
    connect(m_themeMode, &ProviderBase::changed, this, &NivoraApp::applyTheme);

    m_gate = new RootGate(scope, *m_themeMode, this);
    setCentralWidget(m_gate);
    m_closeGuard = new WindowCloseGuard(this);
    resize(1280, 820);
    setMinimumSize(960, 600);
}

NivoraApp::~NivoraApp() = default;

void NivoraApp::applyTheme() {
    auto* application = qobject_cast<QApplication*>(QApplication::instance());
    AppTheme::forBrightness(m_themeMode->brightness()).apply(*application);
    // Widgets that paint their own colours read the theme when they paint.
    for (QWidget* widget : QApplication::allWidgets()) {
        widget->update();
    }
}

}  // namespace nivora
