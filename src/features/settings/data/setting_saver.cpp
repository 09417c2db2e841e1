/*
 * Saves one change to the app settings through the notifier and reports the outcome by signal.
 * save() copies the current settings with the change and stores them whole. It then emits saved(),
 * or, on any std::exception, failed() with a sentence and returns false. The notifier's changed
 * signal is forwarded as settingsChanged().
 */
#include "features/settings/data/setting_saver.h"

#include "core/settings/app_settings_notifier.h"
#include "features/settings/data/failure_sentence.h"

#include <exception>

namespace nivora {

SettingSaver::SettingSaver(AppSettingsNotifier& settings, QObject* parent)
    : QObject(parent), m_settings(settings) {
    connect(&m_settings, &ProviderBase::changed, this, &SettingSaver::settingsChanged);
}

const AppSettings& SettingSaver::current() const {
    return m_settings.read();
}

bool SettingSaver::save(const AppSettings::Changes& changes) {
    try {
        m_settings.save(m_settings.read().copyWith(changes));
    } catch (const std::exception& error) {
        Q_EMIT failed(sentenceFor(error));
        return false;
    }
    Q_EMIT saved();
    return true;
}

QString SettingSaver::sentenceFor(const std::exception& error) {
    return failureSentence(error, QStringLiteral("Could not save this setting: "));
}

}  // namespace nivora
