#pragma once

#include "core/settings/app_settings.h"
#include "core/settings/settings_repository.h"
#include "core/state/notifier_provider.h"

#include <memory>

namespace nivora {

// The notifier behind appSettingsProvider: its value is the current AppSettings, loaded on
// first read and kept for the life of the process. Pages save through save(), which writes
// and then publishes the new value; code that writes through SettingsRepository directly
// (the setup wizard) invalidates the provider instead, so the value is loaded again.
class AppSettingsNotifier : public NotifierProvider<AppSettings> {
public:
    using RepositoryProvider = Provider<std::shared_ptr<SettingsRepository>>;

    explicit AppSettingsNotifier(RepositoryProvider& repository, QObject* parent = nullptr);

    // Writes every setting and only then makes `settings` the current value, so a failed
    // write (which throws) leaves the value as it was.
    void save(const AppSettings& settings);

private:
    RepositoryProvider& m_repository;
};

}  // namespace nivora
