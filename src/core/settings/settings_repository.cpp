/*
 * Loads AppSettings by reading every app_settings row into a hash and letting each SettingKey pick
 * out its own text. Saves by checking the number formats and then upserting all keys through one
 * prepared statement in a transaction.
 */
#include "core/settings/settings_repository.h"

#include "core/database/database.h"
#include "core/database/write_in_transaction.h"
#include "core/settings/setting_key.h"
#include "core/settings/settings_exception.h"
#include "core/utils/stored_text.h"

#include <QHash>

#include <utility>

namespace nivora {

AppSettings SettingsRepository::load() const {
    QHash<QString, QString> values;
    Statement rows = m_database.prepare(QStringLiteral("SELECT key, value FROM app_settings;"));
    while (rows.step()) {
        // A duplicate key would leave the last row read; keys that no SettingKey names sit unused
        // in the hash.
        values.insert(rows.text("key"), storedText(rows.text("value")));
    }
    AppSettings::Fields fields;
    for (const SettingKey& key : SettingKey::all()) {
        const auto stored = values.constFind(key.name);
        // A missing key skips read, so the field keeps its default from Fields.
        if (stored != values.cend()) {
            key.read(*stored, fields);
        }
    }
    return AppSettings(std::move(fields));
}

void SettingsRepository::save(const AppSettings& settings) {
    const AppSettings::Fields& fields = settings.fields();
    // Both formats are checked before the transaction opens, so a refusal writes nothing.
    if (!fields.challanNoFormat.contains(AppSettings::sequencePlaceholder())) {
        throw SettingsException(QStringLiteral(
            "The challan number format must contain {seq}, where the running number goes."));
    }
    if (!fields.receiptNoFormat.contains(AppSettings::sequencePlaceholder())) {
        throw SettingsException(QStringLiteral(
            "The receipt number format must contain {seq}, where the running number goes."));
    }
    writeInTransaction<SettingsException>(
        m_database, QStringLiteral("Could not save the settings: "), [&] {
            Statement upsert = m_database.prepare(
                QStringLiteral("INSERT INTO app_settings (key, value) VALUES (?, ?)"
                               " ON CONFLICT(key) DO UPDATE SET value = excluded.value;"));
            for (const SettingKey& key : SettingKey::all()) {
                upsert.bindAll(key.name, storedText(key.storedText(fields)));
                upsert.run();
                // reset lets the same statement be bound again for the next key.
                upsert.reset();
            }
        });
}

}  // namespace nivora
