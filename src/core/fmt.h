#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

namespace nivora {

class Clock;

// The texts in which dates, moments, phone numbers and CNICs are shown, printed and stored.
// Month names and the AM/PM markers are fixed English; the system locale is never consulted,
// so a stored or printed text is the same on every machine. An invalid date gives "".
class Fmt {
public:
    Fmt() = delete;

    // "05/03/2025": every date shown or printed.
    static QString date(const QDate& day);
    static QString date(const QDateTime& moment) { return date(moment.date()); }
    // "2025-03-05": every date stored in the database.
    static QString iso(const QDate& day);
    static QString iso(const QDateTime& moment) { return iso(moment.date()); }
    // "March 2025": billing months and period headings.
    static QString monthYear(const QDate& day);
    static QString monthYear(const QDateTime& moment) { return monthYear(moment.date()); }
    // "Mar 25": month labels of charts and reports.
    static QString shortMonth(const QDate& day);
    static QString shortMonth(const QDateTime& moment) { return shortMonth(moment.date()); }
    // "January" to "December" for 1 to 12; a number outside them as the nearest of the two.
    static QString monthName(int month);
    // "2:07 PM", "12:05 AM": the hour 1 to 12 without a leading zero.
    static QString time(const QTime& time);
    // "05/03/2025 2:07 PM": entry and edit moments.
    static QString dateTime(const QDateTime& moment);

    // The stored form of a moment: local ISO-8601 without a zone, with milliseconds
    // ("2025-03-05T14:07:09.123").
    static QString stamp(const QDateTime& moment);
    // The stamp of the clock's current moment.
    static QString stamp(const Clock& clock);
    // Reads a stamp back: nothing for nothing; a text without a zone is local time, one with a
    // zone is turned into local time, a plain "yyyy-MM-dd" is local midnight, and fractions of
    // a second beyond milliseconds are dropped. Any other text throws FormatException.
    static std::optional<QDateTime> parseStamp(const std::optional<QString>& text);
    // Reads a stored "yyyy-MM-dd" date: nothing for nothing; any other text throws
    // FormatException.
    static std::optional<QDate> parseIso(const std::optional<QString>& text);
    // An entry stamp as shown: "" for none, otherwise dateTime() of the moment.
    static QString entered(const std::optional<QString>& stamp);

    // Eleven digits, whatever stands between them, as "0300-1234567"; any other text as given.
    static QString phone(const QString& text);
    // Thirteen digits, whatever stands between them, as "35201-1234567-1"; any other text as
    // given.
    static QString cnic(const QString& text);
};

}  // namespace nivora
