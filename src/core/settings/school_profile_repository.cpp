/*
 * Maps SchoolProfile to the single school_profile row with id 1 plus one school_phones row per
 * phone. load reads the phones and then that row. save upserts the row and rewrites every phone
 * inside one writeInTransaction call.
 */
#include "core/settings/school_profile_repository.h"

#include "core/database/database.h"
#include "core/database/write_in_transaction.h"
#include "core/settings/settings_exception.h"
#include "core/utils/stored_text.h"

namespace nivora {

SchoolProfile SchoolProfileRepository::load() const {
    SchoolProfile profile;
    // Ordering by sort_order, with id breaking ties, gives back the order that save wrote.
    Statement phones = m_database.prepare(
        QStringLiteral("SELECT label, phone FROM school_phones ORDER BY sort_order, id;"));
    while (phones.step()) {
        profile.phones.append(SchoolPhone{phones.text("label"), phones.text("phone")});
    }

    Statement row = m_database.prepare(QStringLiteral(
        "SELECT name, address, principal_name, logo_path FROM school_profile WHERE id = 1;"));
    // Without row 1 the name, address and principal stay empty and logoPath stays nothing.
    if (row.step()) {
        profile.name = row.text("name");
        profile.address = row.text("address");
        profile.principalName = row.text("principal_name");
        profile.logoPath = row.optionalText("logo_path");
    }
    return profile;
}

void SchoolProfileRepository::save(const SchoolProfile& profile) {
    writeInTransaction<SettingsException>(
        m_database, QStringLiteral("Could not save the school profile: "), [&] {
            m_database.execute(
                QStringLiteral(
                    "INSERT INTO school_profile (id, name, address, principal_name, logo_path)"
                    " VALUES (1, ?, ?, ?, ?) ON CONFLICT(id) DO UPDATE SET"
                    " name = excluded.name, address = excluded.address,"
                    " principal_name = excluded.principal_name,"
                    " logo_path = excluded.logo_path;"),
                storedText(profile.name), profile.address, profile.principalName, profile.logoPath);
            // Every phone row is deleted and written again, so phones removed from the profile
            // disappear; this happens in the same transaction as the profile row.
            m_database.execute(QStringLiteral("DELETE FROM school_phones;"));
            // sortOrder advances only for phones that are written, so skipped ones leave no gap:
            // numbers "", "111" and "222" are stored with orders 0 and 1.
            int sortOrder = 0;
            for (const SchoolPhone& phone : profile.phones) {
                const QString number = phone.number.trimmed();
                if (number.isEmpty()) {
                    continue;
                }
                m_database.execute(
                    QStringLiteral("INSERT INTO school_phones (label, phone, sort_order)"
                                   " VALUES (?, ?, ?);"),
                    storedText(phone.label.trimmed()), number, sortOrder++);
            }
        });
}

}  // namespace nivora
