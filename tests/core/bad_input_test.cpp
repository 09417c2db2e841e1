// Hostile and mistyped input, one row per input: what the office types into amount and CNIC
// boxes, stored dates a restored backup brings in, and backup files from anywhere. Each row
// names the sentence the input gets, or the value an accepted input becomes.
#include "core/database/backup_exception.h"
#include "core/database/backup_service.h"
#include "core/database/backup_zip.h"
#include "core/fmt.h"
#include "core/format_exception.h"
#include "core/money.h"
#include "core/utils/clock.h"
#include "core/validate.h"
#include "support/database_bytes.h"
#include "support/open_database.h"
#include "support/refusal.h"
#include "support/temp_folder.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTimeZone>

#include <functional>
#include <optional>
#include <vector>

namespace nivora {
namespace {

using testing::listing;

// Each row is checked two ways: Validate::amount gives the sentence shown under the box (nullopt
// when accepted), and Money::parse gives the value in paisa. Together they show where the box's
// limit sits inside the range Money can read.
TEST(BadInputTest, TypedAmounts) {
    const char* invalid = "Enter a valid amount";
    const char* tooLarge =
        "Amount is more than Rs. 1,000,000,000/-, the most an amount box takes.";
    struct Row {
        const char* text;
        const char* message;  // nullptr when the amount is accepted
        // Also used as a flag at the parse check below: a refused row with a nonzero paisa is one
        // that Money still reads. For example, "92233720368547758.07" is refused by the box but
        // parses to the qint64 maximum, 9223372036854775807 paisa.
        qint64 paisa;         // what an accepted amount becomes
    };
    // Worked values: "12.345" is 1234.5 paisa and rounds up to 1235. "1000000000" rupees times 100
    // is 100,000,000,000 paisa, exactly the box's ceiling, and is still accepted. One paisa past
    // the qint64 maximum ("...58.08") is refused, and Money's value for it is not checked.
    const std::vector<Row> rows{
        {"1e9", invalid, 0},
        {"1E+3", invalid, 0},
        {"-0", nullptr, 0},
        {"-0.00", nullptr, 0},
        // Digits past the paisa round half away from zero, as the amount is written.
        {"12.345", nullptr, 1235},
        {"12.344", nullptr, 1234},
        {"\u0661\u0662\u0663", invalid, 0},       // Arabic-Indic digits
        {"\u06F1\u06F2\u06F3", invalid, 0},       // Persian digits
        {"\uFF11\uFF12\uFF13", invalid, 0},       // full-width digits
        {"12\u066B50", invalid, 0},               // Arabic decimal separator
        {"\u00A0 1,250.50 \t", nullptr, 125050},  // white space of any kind around it
        {"12 000", invalid, 0},
        {"1.2.3", invalid, 0},
        {"0x1F", invalid, 0},
        {"Rs. 500", invalid, 0},
        {"500/-", invalid, 0},
        {"--5", invalid, 0},
        {"inf", invalid, 0},
        {"nan", invalid, 0},
        {".", invalid, 0},
        {"-", invalid, 0},
        {"", "Amount is required", 0},
        {"  \t ", "Amount is required", 0},
        {"-5", "Amount cannot be negative", 0},
        {"-0.001", "Amount cannot be negative", 0},
        // Money reads up to its largest amount; a box takes no more than a billion rupees.
        {"1000000000", nullptr, 100'000'000'000},
        {"92233720368547758.07", tooLarge, std::numeric_limits<qint64>::max()},
        {"92233720368547758.08", tooLarge, 0},
        {"99999999999999999999999999999999", tooLarge, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const QString text = QString::fromUtf8(row.text);
        // An accepted row must give no message at all; a refused row must give exactly its
        // sentence.
        if (row.message == nullptr) {
            EXPECT_EQ(Validate::amount(text), std::nullopt);
        } else {
            EXPECT_EQ(Validate::amount(text), QString::fromUtf8(row.message));
        }
        // Past what a box takes, Money itself still reads the largest amount it holds.
        if (row.message == nullptr || row.paisa != 0) {
            EXPECT_EQ(Money::parse(text), Money(row.paisa));
        }
    }
}

// Every refusal is the same sentence, so a row only says whether the text is accepted. Dashes and
// spaces between the groups, or none at all, are accepted; any other character or digit count is
// refused.
TEST(BadInputTest, Cnics) {
    const QString refused = QStringLiteral("Enter a 13-digit CNIC, e.g. 35201-1234567-1");
    struct Row {
        const char* text;
        bool accepted;
    };
    const std::vector<Row> rows{
        {"35201-1234567-1", true},
        {" 35201 1234567 1 ", true},
        {"3520112345671", true},
        // Thirteen digits and a letter: a mistyped number, not a separator.
        {"35201-1234567-1X", false},
        {"A35201-1234567-1", false},
        {"35201-12345B67-1", false},
        {"3520I-1234567-1", false},  // a capital I typed for a one leaves 12 digits
        {"35201.1234567.1", false},
        {"35201/1234567/1", false},
        {"\u0663\u0665\u0662\u0660\u0661-\u0661\u0662\u0663\u0664\u0665\u0666\u0667-\u0661", false},
        {"35201-1234567-12", false},
        {"35201-123456-1", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const std::optional<QString> message = Validate::cnic(QString::fromUtf8(row.text));
        // The expected refusal is wrapped in an optional so that both sides of the comparison have
        // one type.
        EXPECT_EQ(message, row.accepted ? std::nullopt : std::optional<QString>(refused));
    }
}

TEST(BadInputTest, StoredDatesAndMoments) {
    // The refusal quotes the stored text exactly as it was read, so each expected sentence is
    // built from the row's own bytes.
    const auto momentRefusal = [](const char* text) {
        return QStringLiteral("The stored moment \"%1\" is not a date and time that can be read.")
            .arg(QString::fromUtf8(text));
    };
    const auto dateRefusal = [](const char* text) {
        return QStringLiteral("The stored date \"%1\" is not a date that can be read.")
            .arg(QString::fromUtf8(text));
    };
    struct Row {
        const char* text;
        bool isMoment;  // read with parseStamp, else with parseIso
    };
    // Rows cover days the calendar lacks (2025 is not a leap year, so 02-29 is refused), fields
    // out of range, non-ASCII digits, other shapes, a moment given to the date reader, and empty
    // text for both readers. The offsets +14:30 and -15 are refused, while +14:00 below is read.
    const std::vector<Row> rows{
        {"2025-02-30", false},
        {"2025-02-29", false},
        {"2025-13-01", false},
        {"2025-00-10", false},
        {"0000-01-01", false},
        {"99999-01-01", false},
        {"-2025-01-01", false},
        {"2025-1-5", false},
        {"05/03/2025", false},
        {"\u0662\u0660\u0662\u0665-\u0660\u0663-\u0660\u0665", false},
        {"2025-03-05T14:07:09", false},
        {"", false},
        {"2025-02-30T10:00:00.000", true},
        {"2025-03-05T24:00:00.000", true},
        {"2025-03-05T23:60:00.000", true},
        {"2025-03-05T23:59:60.000", true},
        {"2025-03-05T10:00:00+99:99", true},
        {"2025-03-05T10:00:00+14:30", true},
        {"2025-03-05T10:00:00-15", true},
        {"2025-03-05T10:00:00.\u0661\u0662\u0663", true},
        {"\u0662\u0660\u0662\u0665-03-05T10:00:00", true},
        {"2025-03-05T10:00:00.123abc", true},
        {"2025-03-05 10", true},
        {"", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const QString text = QString::fromUtf8(row.text);
        if (row.isMoment) {
            // parseStamp or parseIso runs inside the lambda, and the test expects the message of
            // the FormatException it throws.
            EXPECT_EQ(testing::refusalOf<FormatException>([&] { Fmt::parseStamp(text); }),
                      momentRefusal(row.text));
        } else {
            EXPECT_EQ(testing::refusalOf<FormatException>([&] { Fmt::parseIso(text); }),
                      dateRefusal(row.text));
        }
    }
    // The edges that are real moments stay readable.
    EXPECT_EQ(Fmt::parseStamp(QStringLiteral("2025-03-05T10:00:00+14:00")),
              QDateTime(QDate(2025, 3, 4), QTime(20, 0), QTimeZone::utc()).toLocalTime());
    // 2024 is a leap year, so 29 February is read here although 2025-02-29 is refused above. Above
    // it, 10:00 at +14:00 is 20:00 UTC on 4 March, compared in local time.
    EXPECT_EQ(Fmt::parseIso(QStringLiteral("2024-02-29")), QDate(2024, 2, 29));
}

// The ZIP with the stated (uncompressed) size of its entry `name` set to `size` in both of
// the places a ZIP states it, while the bytes stay as they are.
QByteArray withStatedSize(QByteArray zip, const QByteArray& name, quint32 size) {
    // Writes `size` as four bytes, lowest first, as ZIP stores its numbers: 10 becomes 0A 00 00
    // 00.
    const auto put = [&](qsizetype at) {
        for (int byte = 0; byte < 4; ++byte) {
            zip[at + byte] = static_cast<char>((size >> (8 * byte)) & 0xff);
        }
    };
    // Every occurrence of the signature is tried, because those bytes can also turn up inside
    // entry data or in other entries' headers. The header taken is the first one whose name at
    // `nameOffset` equals `name`, and -1 is returned when none matches.
    const auto headerAt = [&](const QByteArray& signature, int nameOffset) {
        for (qsizetype at = zip.indexOf(signature); at >= 0; at = zip.indexOf(signature, at + 1)) {
            if (zip.mid(at + nameOffset, name.size()) == name) {
                return at;
            }
        }
        return qsizetype{-1};
    };
    // A local file header's name starts at byte 30, and a central directory header's name starts
    // at byte 46.
    const qsizetype local = headerAt(QByteArrayLiteral("PK\x03\x04"), 30);
    const qsizetype central = headerAt(QByteArrayLiteral("PK\x01\x02"), 46);
    // gtest's ASSERT macros only work in functions returning void, so this helper reports a
    // missing header with EXPECT.
    EXPECT_GE(local, 0);
    EXPECT_GE(central, 0);
    // The uncompressed size sits at byte 22 of the local header and at byte 24 of the central
    // header. The compressed data and CRC are left alone, so the entry still inflates to all its
    // bytes.
    put(local + 22);
    put(central + 24);
    return zip;
}

// The limits are shrunk to a 2 MB database, 64 KB per file and 3 MB in total, so the test archives
// stay small. Each row must be refused with its own sentence and must leave the live folder's
// listing unchanged.
TEST(BadInputTest, BackupFiles) {
    testing::OpenDatabase live;
    const Clock clock = Clock::fixedAt(QDateTime(QDate(2025, 3, 7), QTime(9, 30)));
    RestoreLimits limits;
    limits.databaseBytes = 2 * RestoreLimits::megabyte;
    limits.fileBytes = 64 * 1024;
    limits.totalBytes = 3 * RestoreLimits::megabyte;
    BackupService service(live.database(), live.folder(), clock, limits);

    const QByteArray database = testing::databaseBytes();
    // The real database must fit under its limit; otherwise every row would be refused for size
    // rather than for what the row is about.
    ASSERT_LT(database.size(), limits.databaseBytes);
    const QByteArray manifest("{}");
    // A backup with the database and the manifest around `extra`.
    const auto backup = [&](const QList<ZipEntry>& extra) {
        QList<ZipEntry> entries{{QStringLiteral("database.db"), database}};
        entries.append(extra);
        entries.append({QStringLiteral("manifest.json"), manifest});
        return BackupZip::encode(entries);
    };
    // The added entry holds one byte, so only its name can be the reason it is refused.
    const auto named = [&](const char* name) {
        return backup({{QString::fromUtf8(name), QByteArray("x")}});
    };
    // One byte over the file limit: 65,537 bytes against 65,536. With one byte chopped off below,
    // exactly 65,536 bytes are staged, so the limit is inclusive.
    const QByteArray zeros(limits.fileBytes + 1, '\0');

    const QString notReadable = QStringLiteral("That file could not be read as a backup.");
    const QString notNivora = QStringLiteral("That zip is not a Nivora backup.");
    struct Row {
        const char* what;
        QByteArray zip;
        QString message;
    };
    // An end record is a 4-byte signature followed by 18 bytes. The receipt that states 10 bytes
    // but holds 65,537 is still refused, so a size is judged by the bytes actually read. In the
    // last rows, two 2 MB archives plus the database pass 3 MB, and a file of 3 MB plus one byte
    // gets the total-size sentence instead of "could not be read".
    const std::vector<Row> rows{
        {"an empty file", QByteArray(), notReadable},
        // Only the end record, as a ZIP tool writes an empty archive.
        {"a ZIP without entries", QByteArrayLiteral("PK\x05\x06").append(18, '\0'), notNivora},
        {"an empty database",
         BackupZip::encode({{QStringLiteral("database.db"), QByteArray()},
                            {QStringLiteral("manifest.json"), manifest}}),
         QStringLiteral("The backup is missing its database.")},
        {"a text file", QByteArray("database.db manifest.json"), notReadable},
        {"a parent folder", named("../evil.txt"), notNivora},
        {"a climbing archive", named("archives/../../session_a.db"), notNivora},
        {"a root path", named("/etc/cron.d/session_a.db"), notNivora},
        {"a drive", named("C:\\Windows\\session_a.db"), notNivora},
        {"a backslash", named("receipts\\exp_1.jpg"), notNivora},
        {"the program's own file", named("archives/nivora.db"), notNivora},
        {"a dot folder", named("./database.db"), notNivora},
        {"a folder named like the database", named("database.db/"), notNivora},
        {"another letter case", named("DATABASE.DB"), notNivora},
        {"a look-alike letter", named("archives/session_\uFF41.db"), notNivora},
        {"a trailing space", named("receipts/exp_1.jpg "), notNivora},
        {"a very long name", named(QByteArray("receipts/exp_").append(5000, '1').constData()),
         notNivora},
        {"a receipt over its limit", backup({{QStringLiteral("receipts/exp_1.jpg"), zeros}}),
         QStringLiteral("That backup cannot be restored: receipts/exp_1.jpg inside it is larger "
                        "than 64 KB.")},
        {"a receipt that states a small size",
         withStatedSize(backup({{QStringLiteral("receipts/exp_1.jpg"), zeros}}),
                        "receipts/exp_1.jpg", 10),
         QStringLiteral("That backup cannot be restored: receipts/exp_1.jpg inside it is larger "
                        "than 64 KB.")},
        {"a database over its limit",
         BackupZip::encode(
             {{QStringLiteral("database.db"), database + QByteArray(limits.databaseBytes, '\0')},
              {QStringLiteral("manifest.json"), manifest}}),
         QStringLiteral("That backup cannot be restored: database.db inside it is larger than "
                        "2 MB.")},
        {"files that add up to too much",
         backup({{QStringLiteral("archives/session_1.db"), QByteArray(limits.databaseBytes, 'a')},
                 {QStringLiteral("archives/session_2.db"), QByteArray(limits.databaseBytes, 'b')}}),
         QStringLiteral("That backup cannot be restored: the files inside it add up to more "
                        "than 3 MB.")},
        {"a file larger than any backup", QByteArray(limits.totalBytes + 1, 'P'),
         QStringLiteral("That backup cannot be restored: the files inside it add up to more "
                        "than 3 MB.")},
    };

    testing::TempFolder incoming;
    // The listing is taken once, before any row, so a refusal that left a file behind in the live
    // folder would show up at the next row's check.
    const QStringList before = listing(live.folder());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Every row is written to the same candidate path.
        const QString path = incoming.file(QStringLiteral("candidate.zip"));
        testing::writeFile(path, row.zip);
        EXPECT_EQ(testing::refusalOf<BackupException>([&] { service.stageRestore(path); }),
                  row.message);
        EXPECT_EQ(listing(live.folder()), before);
    }
    // Within the limits the same backup is staged.
    const QString path = incoming.file(QStringLiteral("fine.zip"));
    testing::writeFile(path, backup({{QStringLiteral("receipts/exp_1.jpg"), zeros.chopped(1)}}));
    // Staging only sets the restore up, and hasPendingRestore confirms that one is waiting.
    EXPECT_NO_THROW(service.stageRestore(path));
    EXPECT_TRUE(service.hasPendingRestore());
}

}  // namespace
}  // namespace nivora
