/*
 * Tests the Fmt helpers. Dates, times and month names use fixed patterns that ignore the default
 * QLocale, and millisecond timestamps read back through parseStamp to the same text. The parsers
 * return no value for absent input and throw FormatException on malformed text, and phone and CNIC
 * text has its digits regrouped. The at helper builds plain local-time QDateTimes, and LocalZone
 * pins the process time zone so that stamps carrying an offset convert to predictable local times.
 */
#include "core/fmt.h"

#include "core/format_exception.h"
#include "core/utils/clock.h"
#include "support/qt_printers.h"

#include <QLocale>
#include <QTimeZone>

#include <ctime>

#include <gtest/gtest.h>

#include <vector>

namespace nivora {
namespace {

// Uses the QDateTime constructor without a time spec, so the result is in local time, the same
// spec that parseStamp returns. This keeps EXPECT_EQ comparing like with like.
QDateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             int millisecond = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, millisecond));
}

// Every case goes through every formatter, and the QDateTime and QDate overloads of date must
// agree. The cases show hour 0 printed as 12 AM, noon as 12 PM, a leap day, and a two-digit year
// that keeps its leading zero ("Sep 09").
TEST(FmtTest, DatePatterns) {
    struct Case {
        QDateTime moment;
        const char* date;
        const char* iso;
        const char* monthYear;
        const char* shortMonth;
        const char* dateTime;
    };
    const std::vector<Case> cases{
        {at(2025, 3, 5, 14, 7), "05/03/2025", "2025-03-05", "March 2025", "Mar 25",
         "05/03/2025 2:07 PM"},
        {at(2025, 1, 1, 0, 5), "01/01/2025", "2025-01-01", "January 2025", "Jan 25",
         "01/01/2025 12:05 AM"},
        {at(2009, 9, 30, 12, 0), "30/09/2009", "2009-09-30", "September 2009", "Sep 09",
         "30/09/2009 12:00 PM"},
        {at(2024, 12, 31, 23, 59), "31/12/2024", "2024-12-31", "December 2024", "Dec 24",
         "31/12/2024 11:59 PM"},
        {at(2024, 2, 29, 1, 0), "29/02/2024", "2024-02-29", "February 2024", "Feb 24",
         "29/02/2024 1:00 AM"},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(Fmt::date(each.moment), QString::fromUtf8(each.date));
        EXPECT_EQ(Fmt::date(each.moment.date()), QString::fromUtf8(each.date));
        EXPECT_EQ(Fmt::iso(each.moment.date()), QString::fromUtf8(each.iso));
        EXPECT_EQ(Fmt::monthYear(each.moment.date()), QString::fromUtf8(each.monthYear));
        EXPECT_EQ(Fmt::shortMonth(each.moment), QString::fromUtf8(each.shortMonth));
        EXPECT_EQ(Fmt::dateTime(each.moment), QString::fromUtf8(each.dateTime));
    }
    EXPECT_EQ(Fmt::time(QTime(14, 7)), QStringLiteral("2:07 PM"));
    // An invalid QDate formats as an empty string rather than throwing.
    EXPECT_EQ(Fmt::date(QDate()), QString());
}

TEST(FmtTest, TextsDoNotFollowTheSystemLocale) {
    // All three results are captured before the default locale is restored, and the checks run
    // only after the restore, so later tests always see the original locale.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    const QString month = Fmt::monthYear(QDate(2025, 3, 5));
    const QString moment = Fmt::dateTime(at(2025, 3, 5, 14, 7));
    const QString stamp = Fmt::stamp(at(2025, 3, 5, 14, 7, 9, 123));
    QLocale::setDefault(previous);
    EXPECT_EQ(month, QStringLiteral("March 2025"));
    EXPECT_EQ(moment, QStringLiteral("05/03/2025 2:07 PM"));
    EXPECT_EQ(stamp, QStringLiteral("2025-03-05T14:07:09.123"));
}

// Stamps always carry three millisecond digits, so midnight prints as .000 and 5 ms as .005. The
// loop checks that parsing a stamp and writing it again gives back the same text, including the
// last millisecond of a leap day.
TEST(FmtTest, StampWritesLocalTimeWithMillisecondsAndReadsBack) {
    EXPECT_EQ(Fmt::stamp(at(2025, 3, 5, 14, 7, 9, 123)), QStringLiteral("2025-03-05T14:07:09.123"));
    EXPECT_EQ(Fmt::stamp(at(2025, 3, 5)), QStringLiteral("2025-03-05T00:00:00.000"));
    const Clock clock = Clock::fixedAt(at(2025, 6, 1, 8, 30, 0, 5));
    EXPECT_EQ(Fmt::stamp(clock), QStringLiteral("2025-06-01T08:30:00.005"));

    for (const char* text : {"2025-03-05T14:07:09.123", "2024-02-29T23:59:59.999"}) {
        EXPECT_EQ(Fmt::stamp(*Fmt::parseStamp(QString::fromUtf8(text))), QString::fromUtf8(text));
    }
}

// Sets the process's local time zone for one test, so a moment stored with another zone is
// seen converted whatever zone the machine running the test is in.
class LocalZone {
public:
    // Keeps both the old TZ value and whether TZ was set at all, because an unset TZ and an empty
    // one mean different zones to the C library. tzset makes the library reread the variable.
    explicit LocalZone(const char* zone)
        : m_previous(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalZone() {
        if (m_had) {
            qputenv("TZ", m_previous);
        } else {
            qunsetenv("TZ");
        }
        tzset();
    }
    // Copying is disabled so that the environment is restored exactly once, by one destructor.
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

private:
    QByteArray m_previous;
    bool m_had;
};

// Extra fraction digits are cut to milliseconds (.123456 gives 123 ms), and one digit is scaled
// (.5 gives 500 ms). Missing seconds, a space separator or a bare date all parse. Offsets convert
// to local time: 04:07:09-0500 is 09:07:09 UTC, which is 14:07:09 in the pinned zone. Every result
// comes back as Qt::LocalTime.
TEST(FmtTest, ParseStampReadsTheIsoFormsAndRefusesOthers) {
    struct Case {
        const char* text;
        QDateTime moment;
    };
    // Five hours east of UTC, with no summer time: 09:07:09 UTC is 14:07:09 here.
    const LocalZone zone("PKT-5");
    const QDateTime utc(QDate(2025, 3, 5), QTime(9, 7, 9), QTimeZone::utc());
    // Guards that the platform honoured TZ. Otherwise the offset cases would fail for a reason
    // that has nothing to do with parseStamp.
    ASSERT_EQ(utc.toLocalTime().time(), QTime(14, 7, 9));
    const std::vector<Case> cases{
        {"2025-03-05T14:07:09.123", at(2025, 3, 5, 14, 7, 9, 123)},
        {"2025-03-05T14:07:09.123456", at(2025, 3, 5, 14, 7, 9, 123)},
        {"2025-03-05T14:07:09.5", at(2025, 3, 5, 14, 7, 9, 500)},
        {"2025-03-05T14:07:09", at(2025, 3, 5, 14, 7, 9)},
        {"2025-03-05 14:07", at(2025, 3, 5, 14, 7)},
        {"2025-03-05", at(2025, 3, 5)},
        {"2025-03-05T09:07:09Z", at(2025, 3, 5, 14, 7, 9)},
        {"2025-03-05T14:07:09+05:00", at(2025, 3, 5, 14, 7, 9)},
        {"2025-03-05T04:07:09-0500", at(2025, 3, 5, 14, 7, 9)},
        {"2025-03-05T10:07:09+01:00", at(2025, 3, 5, 14, 7, 9)},
    };
    for (const Case& each : cases) {
        const std::optional<QDateTime> moment = Fmt::parseStamp(QString::fromUtf8(each.text));
        ASSERT_TRUE(moment.has_value()) << each.text;
        EXPECT_EQ(*moment, each.moment) << each.text;
        EXPECT_EQ(moment->timeSpec(), Qt::LocalTime) << each.text;
    }
    // Only absence yields no value: nullopt and the null QString. The empty text in the bad list
    // throws instead.
    EXPECT_FALSE(Fmt::parseStamp(std::nullopt).has_value());
    EXPECT_FALSE(Fmt::parseStamp(QString()).has_value());
    for (const char* bad : {"", "yesterday", "2025-02-30", "2025-03-05T25:00", "05/03/2025",
                            "2025-3-5", "2025-03-05T14:07:09.123 trailing"}) {
        EXPECT_THROW(Fmt::parseStamp(QString::fromUtf8(bad)), FormatException) << bad;
    }
}

// parseIso accepts only the plain date form. A time part, an impossible date, empty text or a word
// throws, while nullopt gives no value.
TEST(FmtTest, ParseIsoReadsStoredDates) {
    EXPECT_EQ(Fmt::parseIso(QStringLiteral("2025-03-05")), QDate(2025, 3, 5));
    EXPECT_FALSE(Fmt::parseIso(std::nullopt).has_value());
    for (const char* bad : {"2025-02-30", "2025-03-05T00:00", "", "March"}) {
        EXPECT_THROW(Fmt::parseIso(QString::fromUtf8(bad)), FormatException) << bad;
    }
}

// A stored stamp is shown with the dateTime pattern, and absence is shown as an empty string. Text
// that is not a stamp throws instead of being displayed as it is.
TEST(FmtTest, EnteredShowsTheStampOrNothing) {
    EXPECT_EQ(Fmt::entered(std::nullopt), QString());
    EXPECT_EQ(Fmt::entered(QStringLiteral("2025-03-05T14:07:09.123")),
              QStringLiteral("05/03/2025 2:07 PM"));
    EXPECT_THROW(Fmt::entered(QStringLiteral("not a stamp")), FormatException);
}

// The cases show that eleven phone digits are regrouped 4-7 whatever separators or padding they
// came with. Text with a leading plus, or with only ten digits, comes back unchanged. Thirteen
// CNIC digits are regrouped 5-7-1, while twelve digits or text with no digits is left untouched.
TEST(FmtTest, PhoneAndCnicGroupDigitsOrLeaveTheTextAlone) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const std::vector<Case> phones{
        {"0300-1234567", "0300-1234567"},
        {"03001234567", "0300-1234567"},
        {"0300 123 4567", "0300-1234567"},
        {" 0300-12-34-567 ", "0300-1234567"},
        {"+92 300 1234567", "+92 300 1234567"},
        {"0300-123456", "0300-123456"},
        {"", ""},
    };
    for (const Case& each : phones) {
        EXPECT_EQ(Fmt::phone(QString::fromUtf8(each.text)), QString::fromUtf8(each.expected));
    }
    const std::vector<Case> cnics{
        {"3520112345671", "35201-1234567-1"},
        {"35201-1234567-1", "35201-1234567-1"},
        {"3-5-2-0-1-1234567 1", "35201-1234567-1"},
        {"35201-123456-1", "35201-123456-1"},
        {"unknown", "unknown"},
    };
    for (const Case& each : cnics) {
        EXPECT_EQ(Fmt::cnic(QString::fromUtf8(each.text)), QString::fromUtf8(each.expected));
    }
}

}  // namespace
}  // namespace nivora
