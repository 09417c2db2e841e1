#pragma once

#include <QWidget>

#include <functional>

namespace nivora {

class AppScope;

// The first-run setup. Until the wizard's steps are built, it offers one button that marks
// setup as completed, so the school can reach the application shell.
class SetupScreen : public QWidget {
    Q_OBJECT

public:
    explicit SetupScreen(AppScope& scope, std::function<void()> onCompleted = {},
                         QWidget* parent = nullptr);

    // Saves the settings with setup completed and has them loaded again, which switches the
    // root gate to the shell.
    void complete();

private:
    AppScope& m_scope;
    std::function<void()> m_onCompleted;
};

}  // namespace nivora
