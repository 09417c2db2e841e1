#pragma once

#include "core/settings/app_settings.h"

namespace nivora {

class Database;

// Reads and writes AppSettings whole, as the key and text rows of app_settings. Rows with
// other keys are never read, changed or deleted.
class SettingsRepository {
public:
    explicit SettingsRepository(Database& database) : m_database(database) {}

    // A missing key, an empty or NULL value, or a value that does not read gives the field's
    // default; a number format without "{seq}" gives its default too. Numbers are then
    // brought into range (see AppSettings).
    AppSettings load() const;

    // Writes all 24 keys in one transaction. Throws SettingsException, writing nothing, for a
    // challan or receipt number format without "{seq}"; a database error rolls the whole
    // save back and reaches the caller unchanged.
    void save(const AppSettings& settings);

private:
    Database& m_database;
};

}  // namespace nivora
