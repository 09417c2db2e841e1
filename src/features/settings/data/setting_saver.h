#pragma once

#include "core/settings/app_settings.h"

#include <QObject>
#include <QString>

#include <optional>

namespace nivora {

class AppSettingsNotifier;

// Saves one setting the moment the settings page changes it: the settings as they are now,
// copied with that one field, written whole through the notifier, which publishes the new
// value only once it is stored. A save that fails leaves the stored value and says why with
// failed(); the control that asked then shows the stored value again.
class SettingSaver : public QObject {
    Q_OBJECT

public:
    explicit SettingSaver(AppSettingsNotifier& settings, QObject* parent = nullptr);

    // The settings as stored now.
    const AppSettings& current() const;

    // True when the change is stored; false when it was refused or failed, which failed()
    // has then said.
    bool save(const AppSettings::Changes& changes);

    // The sentence shown for an error of a save.
    static QString sentenceFor(const std::exception& error);

Q_SIGNALS:
    // The stored settings changed, through this saver or anywhere else.
    void settingsChanged();
    void saved();
    void failed(const QString& sentence);

private:
    AppSettingsNotifier& m_settings;
};

}  // namespace nivora
