#pragma once

#include "core/settings/school_profile.h"

namespace nivora {

class Database;

// Reads and writes the school profile: row 1 of school_profile and the rows of school_phones.
// Database errors reach the caller unchanged; a failed save changes nothing.
class SchoolProfileRepository {
public:
    explicit SchoolProfileRepository(Database& database) : m_database(database) {}

    // The stored profile; empty texts and no logo when there is no profile row yet.
    SchoolProfile load() const;

    // Writes the profile and replaces every phone in one transaction. Texts are written as
    // given; phones are written trimmed, in order, and a phone without a number is skipped.
    void save(const SchoolProfile& profile);

private:
    Database& m_database;
};

}  // namespace nivora
