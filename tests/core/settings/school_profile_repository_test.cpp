/*
 * Tests SchoolProfileRepository on a fresh database from testing::OpenDatabase, together with the
 * SchoolProfile value type it loads and saves. A save writes one school_profile row and replaces
 * every school_phones row. It trims phone labels and numbers, drops blank numbers and numbers
 * sort_order again from 0, while the name is stored as given. A phone insert forced to fail by a
 * temporary trigger must throw SettingsException and leave both the old profile and its phones.
 * The last test checks isEmpty, phoneLine and copyWith without a database.
 */
#include "core/settings/school_profile_repository.h"
#include "core/settings/settings_exception.h"

#include "core/database/database_exception.h"
#include "support/open_database.h"

#include <gtest/gtest.h>

namespace nivora {
namespace {

class SchoolProfileRepositoryTest : public ::testing::Test {
protected:
    // Flattens the phones into label|phone|sort_order strings in stored order, with id breaking
    // ties, so one list comparison checks order, trimming and numbering together.
    QStringList phoneRows() {
        return db.column(
            QStringLiteral("SELECT label || '|' || phone || '|' || sort_order"
                           " FROM school_phones ORDER BY sort_order, id;"));
    }

    // Declared before the repository because members are built in declaration order, so the
    // database exists when the repository is built from it.
    testing::OpenDatabase db;
    SchoolProfileRepository repository{db.database()};
};

TEST_F(SchoolProfileRepositoryTest, AnEmptyDatabaseHasAnEmptyProfile) {
    const SchoolProfile profile = repository.load();
    EXPECT_EQ(profile, SchoolProfile());
    EXPECT_TRUE(profile.isEmpty());
    EXPECT_EQ(profile.phoneLine(), QString());
    EXPECT_EQ(profile.logoPath, std::nullopt);

    // A profile never filled in can be saved as it is.
    repository.save(SchoolProfile());
    // Saving the never-filled profile still writes a row, and its name reads back as empty text.
    EXPECT_EQ(db.database().scalarText(QStringLiteral("SELECT name FROM school_profile;")),
              QStringLiteral(""));
}

TEST_F(SchoolProfileRepositoryTest, PhonesAreStoredTrimmedInOrderWithoutBlankNumbers) {
    SchoolProfile profile;
    profile.name = QStringLiteral("  Green Valley School ");
    profile.address = QStringLiteral("12 Mall Road, Lahore");
    profile.principalName = QStringLiteral("Mrs. Ayesha Khan");
    profile.logoPath = QStringLiteral("school_logo.png");
    // The Fax entry's number is only spaces, so it is dropped. The third entry has no label and
    // takes the next sort_order, 1, because only saved phones are counted.
    profile.phones = {
        SchoolPhone{QStringLiteral("  Office "), QStringLiteral(" 0300-1234567  ")},
        SchoolPhone{QStringLiteral("Fax"), QStringLiteral("   ")},
        SchoolPhone{QStringLiteral(""), QStringLiteral("042-35761234")},
    };
    repository.save(profile);

    // Office comes back trimmed. The unlabelled number has sort_order 1, not 2, because the blank
    // Fax number was skipped.
    EXPECT_EQ(phoneRows(), (QStringList{QStringLiteral("Office|0300-1234567|0"),
                                        QStringLiteral("|042-35761234|1")}));
    const SchoolProfile loaded = repository.load();
    // The surrounding spaces of the name survive the round trip; only phone texts are trimmed.
    EXPECT_EQ(loaded.name, QStringLiteral("  Green Valley School "));
    EXPECT_EQ(loaded.address, profile.address);
    EXPECT_EQ(loaded.principalName, profile.principalName);
    EXPECT_EQ(loaded.logoPath, profile.logoPath);
    // phoneLine shows a labelled phone as label, colon and number, shows a bare number alone, and
    // joins them with three spaces.
    EXPECT_EQ(loaded.phoneLine(), QStringLiteral("Office: 0300-1234567   042-35761234"));

    // Saving again replaces the phones and can clear the logo.
    SchoolProfile withoutLogo{
        loaded.name, loaded.address, {loaded.phones.at(1)}, loaded.principalName, std::nullopt};
    // The kept phone was at index 1 and now has sort_order 0: a save deletes the old rows and
    // numbers the new ones from zero.
    repository.save(withoutLogo);
    EXPECT_EQ(phoneRows(), QStringList{QStringLiteral("|042-35761234|0")});
    // A nullopt logo is stored as SQL NULL, which the column helper shows as the text NULL.
    EXPECT_EQ(db.column(QStringLiteral("SELECT logo_path FROM school_profile;")),
              QStringList{QStringLiteral("NULL")});
    // Two saves still leave a single profile row: save replaces the row instead of adding one.
    EXPECT_EQ(db.database().scalar(QStringLiteral("SELECT COUNT(*) FROM school_profile;")), 1);
}

TEST_F(SchoolProfileRepositoryTest, AFailedPhoneLeavesTheOldProfileAndPhones) {
    SchoolProfile old;
    old.name = QStringLiteral("Old Name");
    old.phones = {SchoolPhone{QStringLiteral("Office"), QStringLiteral("111")}};
    repository.save(old);
    // The temporary trigger aborts only an insert of number 222, so the second of the new phones
    // fails partway through the save.
    db.database().execute(QStringLiteral(
        "CREATE TEMP TRIGGER refuse_phone BEFORE INSERT ON school_phones WHEN NEW.phone = '222'"
        " BEGIN SELECT RAISE(ABORT, 'disk is full'); END;"));

    const SchoolProfile next =
        old.copyWith({.name = QStringLiteral("New Name"),
                      .phones = QList<SchoolPhone>{SchoolPhone{QString(), QStringLiteral("333")},
                                                   SchoolPhone{QString(), QStringLiteral("222")}}});
    // The failure must reach the caller as SettingsException.
    EXPECT_THROW(repository.save(next), SettingsException);
    // Both the old name and the old single phone must load back, so every write of the failed save
    // was undone together.
    EXPECT_EQ(repository.load(), old);
    // No transaction is left open after the failure, so later writes do not run inside the failed
    // one.
    EXPECT_FALSE(db.database().inTransaction());
}

TEST(SchoolProfileTest, DerivedTextsAndCopies) {
    SchoolProfile profile;
    // A name made only of spaces still counts as empty.
    profile.name = QStringLiteral("   ");
    EXPECT_TRUE(profile.isEmpty());
    profile.phones = {SchoolPhone{QStringLiteral("Office"), QStringLiteral("0300-1234567")},
                      SchoolPhone{QStringLiteral("  "), QStringLiteral("0321-7654321")}};
    EXPECT_EQ(profile.phoneLine(), QStringLiteral("Office: 0300-1234567   0321-7654321"));

    const SchoolProfile withLogo =
        profile.copyWith({.logoPath = QStringLiteral("school_logo.png")});
    // Chained copies keep every field they do not name: the logo from the first copy and the
    // phones from the original.
    const SchoolProfile renamed = withLogo.copyWith({.name = QStringLiteral("Crescent School")});
    EXPECT_FALSE(renamed.isEmpty());
    EXPECT_EQ(renamed.logoPath, QStringLiteral("school_logo.png"));
    EXPECT_EQ(renamed.phones, profile.phones);

    const SchoolPhone phone{QStringLiteral("Office"), QStringLiteral("111")};
    // SchoolPhone's copyWith likewise changes only the number and keeps the label.
    EXPECT_EQ(phone.copyWith({.number = QStringLiteral("222")}),
              (SchoolPhone{QStringLiteral("Office"), QStringLiteral("222")}));
}

}  // namespace
}  // namespace nivora
