/*
 * Builds AppSettings from the repository provider it watches, so replacing that repository
 * rebuilds the value; save writes through the repository before publishing.
 */
#include "core/settings/app_settings_notifier.h"

namespace nivora {

AppSettingsNotifier::AppSettingsNotifier(RepositoryProvider& repository, QObject* parent)
    : NotifierProvider<AppSettings>(
          [&repository](ProviderContext& context) { return context.watch(repository)->load(); },
          parent),
      m_repository(repository) {}

void AppSettingsNotifier::save(const AppSettings& settings) {
    m_repository.read()->save(settings);
    set(settings);
}

}  // namespace nivora
