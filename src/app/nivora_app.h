#pragma once

#include <QMainWindow>

namespace nivora {

class AppScope;
class RootGate;
class ThemeModeNotifier;
class WindowCloseGuard;

// The application window titled "Nivora": the light and dark themes following the theme mode
// of this run, the close guard around the root gate.
class NivoraApp : public QMainWindow {
    Q_OBJECT

public:
    explicit NivoraApp(AppScope& scope, QWidget* parent = nullptr);
    ~NivoraApp() override;

    ThemeModeNotifier& themeMode() { return *m_themeMode; }
    RootGate& gate() { return *m_gate; }
    WindowCloseGuard& closeGuard() { return *m_closeGuard; }

private:
    void applyTheme();

    ThemeModeNotifier* m_themeMode;
    RootGate* m_gate = nullptr;
    WindowCloseGuard* m_closeGuard = nullptr;
};

}  // namespace nivora
