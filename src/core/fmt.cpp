/*
 * Turns dates, times and moments into fixed English texts and reads stored ones back. Formatting
 * builds the common forms digit by digit. Reading first tries the exact shapes this program writes
 * (writtenDate, writtenParts), and uses a regular expression only when those fail. Text that
 * neither accepts throws FormatException. entered() shows a stored stamp's day and time as written
 * when its shape allows, without converting it to a moment.
 */
#include "core/fmt.h"

#include "core/format_exception.h"
#include "core/utils/clock.h"
#include "core/utils/digits.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <array>
#include <utility>

namespace nivora {

namespace {

const std::array<const char*, 12> monthNames{"January",   "February", "March",    "April",
                                             "May",       "June",     "July",     "August",
                                             "September", "October",  "November", "December"};

// Only 0 to 9 give a digit; callers split larger numbers first.
QChar digit(int value) {
    return QChar(static_cast<char16_t>(u'0' + value));
}

// Reports format thousands of dates and times at once, so the common numbers are spelt out
// digit by digit rather than through a format string.
QString twoDigits(int value) {
    if (value >= 0 && value < 100) {
        const QChar digits[2] = {digit(value / 10), digit(value % 10)};
        return QString(digits, 2);
    }
    // Reached only outside 0..99, as for the negative remainder of a year before year 1; arg then
    // pads to at least two characters.
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString fourDigitYear(int year) {
    // At least four digits: year 33 gives "0033", and year 12345 stays whole.
    return QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
}

QString nameOfMonth(const QDate& day) {
    return Fmt::monthName(day.month());
}

bool isAbsent(const std::optional<QString>& text) {
    // An engaged optional holding a null QString also counts as absent; an empty but non-null
    // string does not.
    return !text.has_value() || text->isNull();
}

// The number spelt by `count` ASCII digits of `text` from `from`, or -1 where one is no digit.
int digitsAt(const QString& text, qsizetype from, qsizetype count) {
    int value = 0;
    // The caller keeps from + count within text; the size checks in writtenDate and writtenParts
    // keep at() in range.
    for (qsizetype index = from; index < from + count; ++index) {
        const char16_t unit = text.at(index).unicode();
        if (unit < u'0' || unit > u'9') {
            return -1;
        }
        value = value * 10 + (unit - u'0');
    }
    return value;
}

// Dates and stamps as this program writes them ("2026-03-01", "2026-03-01T09:00:00.000")
// are read without the pattern: lists read thousands of them.
std::optional<QDate> writtenDate(const QString& text) {
    // At least ten units, so a longer stamp passes and only its first ten are read. The digits may
    // still name no day, e.g. "2026-02-30" gives an invalid QDate that callers check.
    if (text.size() < 10 || text.at(4) != u'-' || text.at(7) != u'-') {
        return std::nullopt;
    }
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    if (year < 0 || month < 0 || day < 0) {
        return std::nullopt;
    }
    return QDate(year, month, day);
}

// The day and time of a stamp as this program writes it, without a zone.
std::optional<std::pair<QDate, QTime>> writtenParts(const QString& text) {
    // Exactly 23 units with separators at 10, 13, 16 and 19, as in "2026-03-01T09:00:00.000"; a
    // zone suffix or missing milliseconds is refused here.
    if (text.size() != 23 || text.at(10) != u'T' || text.at(13) != u':' || text.at(16) != u':' ||
        text.at(19) != u'.') {
        return std::nullopt;
    }
    const std::optional<QDate> day = writtenDate(text);
    const int hour = digitsAt(text, 11, 2);
    const int minute = digitsAt(text, 14, 2);
    const int second = digitsAt(text, 17, 2);
    const int millisecond = digitsAt(text, 20, 3);
    if (!day || !day->isValid() || hour < 0 || minute < 0 || second < 0 || millisecond < 0) {
        return std::nullopt;
    }
    const QTime time(hour, minute, second, millisecond);
    // The digits can still name an impossible time such as 25:00, which QTime marks invalid.
    if (!time.isValid()) {
        return std::nullopt;
    }
    return std::pair(*day, time);
}

std::optional<QDateTime> writtenStamp(const QString& text) {
    const std::optional<std::pair<QDate, QTime>> parts = writtenParts(text);
    // A QDateTime built without a zone is in local time, matching how stamps are written.
    return parts ? std::optional<QDateTime>(QDateTime(parts->first, parts->second)) : std::nullopt;
}

}  // namespace

QString Fmt::monthName(int month) {
    // qBound clamps before indexing, so 0 gives "January" and 13 gives "December" instead of at()
    // throwing.
    return QString::fromLatin1(monthNames.at(static_cast<std::size_t>(qBound(1, month, 12) - 1)));
}

QString Fmt::date(const QDate& day) {
    if (!day.isValid()) {
        return {};
    }
    const int year = day.year();
    // Only years 1..9999 fit the fixed ten-character dd/MM/yyyy form; other years go through the
    // helpers, which widen as needed.
    if (year >= 1 && year <= 9999) {
        const QChar text[10] = {digit(day.day() / 10),   digit(day.day() % 10),
                                QLatin1Char('/'),        digit(day.month() / 10),
                                digit(day.month() % 10), QLatin1Char('/'),
                                digit(year / 1000),      digit(year / 100 % 10),
                                digit(year / 10 % 10),   digit(year % 10)};
        return QString(text, 10);
    }
    return twoDigits(day.day()) + QLatin1Char('/') + twoDigits(day.month()) + QLatin1Char('/') +
           fourDigitYear(year);
}

QString Fmt::iso(const QDate& day) {
    if (!day.isValid()) {
        return {};
    }
    return fourDigitYear(day.year()) + QLatin1Char('-') + twoDigits(day.month()) +
           QLatin1Char('-') + twoDigits(day.day());
}

QString Fmt::monthYear(const QDate& day) {
    if (!day.isValid()) {
        return {};
    }
    return nameOfMonth(day) + QLatin1Char(' ') + fourDigitYear(day.year());
}

QString Fmt::shortMonth(const QDate& day) {
    if (!day.isValid()) {
        return {};
    }
    // The year's last two digits: 2025 gives "Mar 25" and 2005 gives "Mar 05".
    return nameOfMonth(day).left(3) + QLatin1Char(' ') + twoDigits(day.year() % 100);
}

QString Fmt::time(const QTime& time) {
    if (!time.isValid()) {
        return {};
    }
    // Hours 0 and 12 both map to 12, so 00:05 reads "12:05 AM" and 14:07 reads "2:07 PM".
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QString::number(hour) + QLatin1Char(':') + twoDigits(time.minute()) +
           (time.hour() < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"));
}

QString Fmt::dateTime(const QDateTime& moment) {
    if (!moment.isValid()) {
        return {};
    }
    // Converted first, so a moment held in UTC or another zone prints the local day and hour.
    const QDateTime local = moment.toLocalTime();
    return date(local.date()) + QLatin1Char(' ') + time(local.time());
}

QString Fmt::stamp(const QDateTime& moment) {
    if (!moment.isValid()) {
        return {};
    }
    const QDateTime local = moment.toLocalTime();
    const QTime time = local.time();
    // Milliseconds are padded to three digits (5 ms gives ".005"), keeping the 23-unit shape that
    // writtenParts reads back.
    return iso(local.date()) + QLatin1Char('T') + twoDigits(time.hour()) + QLatin1Char(':') +
           twoDigits(time.minute()) + QLatin1Char(':') + twoDigits(time.second()) +
           QLatin1Char('.') + QStringLiteral("%1").arg(time.msec(), 3, 10, QLatin1Char('0'));
}

QString Fmt::stamp(const Clock& clock) {
    return stamp(clock.now());
}

namespace {

QDateTime readStamp(const QString& text) {
    // This is the fast path for the program's own stamps. The pattern below handles a date alone,
    // a space for T, missing seconds, other fractions and zones.
    if (const std::optional<QDateTime> written = writtenStamp(text)) {
        return *written;
    }
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d{1,9}))?)?)"
        R"((Z|[+-]\d{2}(?::?\d{2})?)?)?$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    // An absent group captures empty text, which toInt reads as 0, so "2025-03-05" becomes
    // midnight and "2025-03-05T14:07" gets zero seconds.
    const auto number = [&](int group) { return match.captured(group).toInt(); };
    const QDate day = match.hasMatch() ? QDate(number(1), number(2), number(3)) : QDate();
    // The fraction is padded or cut to three digits: "5" becomes 500 ms and "123456" becomes 123,
    // dropping everything beyond milliseconds.
    const QString fraction = match.captured(7).leftJustified(3, QLatin1Char('0'), true);
    const QTime time =
        match.hasMatch() ? QTime(number(4), number(5), number(6), fraction.toInt()) : QTime();
    const auto unreadable = [&] {
        return FormatException(
            QStringLiteral("The stored moment \"%1\" is not a date and time that can be read.")
                .arg(text));
    };
    if (!day.isValid() || !time.isValid()) {
        throw unreadable();
    }
    const QString zone = match.captured(8);
    if (zone.isEmpty()) {
        return QDateTime(day, time);
    }
    int offsetSeconds = 0;
    if (zone != QLatin1String("Z")) {
        const QString digits = asciiDigitsOf(zone);
        // The first two digits are hours and the rest minutes, so "0530" gives 5 and 30; with only
        // two digits the rest is empty and reads as 0.
        const int hours = digits.left(2).toInt();
        const int minutes = digits.mid(2).toInt();
        // Zones lie within 14 hours of UTC; a larger offset would give no moment at all.
        if (hours > 14 || minutes > 59 || (hours == 14 && minutes > 0)) {
            throw unreadable();
        }
        offsetSeconds = hours * 3600 + minutes * 60;
        if (zone.startsWith(QLatin1Char('-'))) {
            offsetSeconds = -offsetSeconds;
        }
    }
    // The fixed offset places the moment, and toLocalTime then shows it in this machine's zone:
    // "2025-03-05T09:00Z" in a UTC+5 zone becomes 14:00.
    const QDateTime moment = QDateTime(day, time, QTimeZone(offsetSeconds)).toLocalTime();
    if (!moment.isValid()) {
        throw unreadable();
    }
    return moment;
}

}  // namespace

std::optional<QDateTime> Fmt::parseStamp(const std::optional<QString>& text) {
    if (isAbsent(text)) {
        return std::nullopt;
    }
    return readStamp(*text);
}

std::optional<QDate> Fmt::parseIso(const std::optional<QString>& text) {
    if (isAbsent(text)) {
        return std::nullopt;
    }
    QDate day;
    if (text->size() == 10) {
        day = writtenDate(*text).value_or(QDate());
    } else {
        static const QRegularExpression pattern(QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})$)"));
        const QRegularExpressionMatch match = pattern.match(*text);
        day = match.hasMatch() ? QDate(match.captured(1).toInt(), match.captured(2).toInt(),
                                       match.captured(3).toInt())
                               : QDate();
    }
    // This covers both a shape that failed and a well-shaped impossible date such as "2025-02-30".
    if (!day.isValid()) {
        throw FormatException(
            QStringLiteral("The stored date \"%1\" is not a date that can be read.").arg(*text));
    }
    return day;
}

QString Fmt::entered(const std::optional<QString>& stamp) {
    // A stamp as this program writes it is local already: its day and time are shown as
    // written, without the cost of a moment in the local zone (a report shows thousands).
    if (!isAbsent(stamp)) {
        // A stamp of another shape, such as one with a zone, falls through to parseStamp, which
        // may throw FormatException.
        if (const std::optional<std::pair<QDate, QTime>> parts = writtenParts(*stamp)) {
            return date(parts->first) + QLatin1Char(' ') + time(parts->second);
        }
    }
    const std::optional<QDateTime> moment = parseStamp(stamp);
    return moment ? dateTime(*moment) : QString();
}

QString Fmt::phone(const QString& text) {
    const QString digits = asciiDigitsOf(text);
    // Any digit count other than eleven returns the text unchanged, so a partial number is shown
    // as typed; "0300 1234567" becomes "0300-1234567".
    if (digits.size() != 11) {
        return text;
    }
    return digits.left(4) + QLatin1Char('-') + digits.mid(4);
}

QString Fmt::cnic(const QString& text) {
    const QString digits = asciiDigitsOf(text);
    if (digits.size() != 13) {
        return text;
    }
    // Split 5, 7 and 1: "3520112345671" gives "35201-1234567-1".
    return digits.left(5) + QLatin1Char('-') + digits.mid(5, 7) + QLatin1Char('-') + digits.mid(12);
}

}  // namespace nivora
