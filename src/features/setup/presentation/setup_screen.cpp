#include "features/setup/presentation/setup_screen.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/theme/app_theme.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace nivora {

SetupScreen::SetupScreen(AppScope& scope, std::function<void()> onCompleted, QWidget* parent)
    : QWidget(parent), m_scope(scope), m_onCompleted(std::move(onCompleted)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(48, 48, 48, 48);
    layout->setSpacing(12);
    auto* title = new QLabel(QStringLiteral("Welcome to Nivora"), this);
    title->setFont(AppTheme::current().font(TextStyle::title));
    auto* line = new QLabel(QStringLiteral("The setup wizard will walk through the school's "
                                           "profile, sessions, classes and fees here."),
                            this);
    line->setAlignment(Qt::AlignCenter);
    QPalette secondary = line->palette();
    secondary.setColor(QPalette::WindowText, AppTheme::current().colors().textSecondary);
    line->setPalette(secondary);
    auto* finish = new QPushButton(QStringLiteral("Finish setup"), this);
    finish->setObjectName(QStringLiteral("finishSetup"));
    finish->setProperty("accent", true);
    connect(finish, &QPushButton::clicked, this, &SetupScreen::complete);
    layout->addStretch(1);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addWidget(line, 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    layout->addWidget(finish, 0, Qt::AlignHCenter);
    layout->addStretch(2);
}

void SetupScreen::complete() {
    SettingsRepository& repository = *m_scope.core().settingsRepositoryProvider.read();
    repository.save(repository.load().copyWith({.setupCompleted = true}));
    if (m_onCompleted) {
        m_onCompleted();
    }
    m_scope.core().appSettingsProvider.invalidate();
}

}  // namespace nivora
