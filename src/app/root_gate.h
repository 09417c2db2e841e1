#pragma once

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace nivora {

class AppScope;
class ThemeModeNotifier;

// Shows the setup wizard until the setting setup_completed is true, and the application
// shell from then on; it follows the flag both ways, in the same window, without a restart.
class RootGate : public QWidget {
    Q_OBJECT

public:
    RootGate(AppScope& scope, ThemeModeNotifier& themeMode, QWidget* parent = nullptr);

    QWidget* page() const { return m_page; }

private:
    void follow();

    AppScope& m_scope;
    ThemeModeNotifier& m_themeMode;
    QVBoxLayout* m_layout;
    QWidget* m_page = nullptr;
    std::optional<bool> m_showingShell;
};

}  // namespace nivora
