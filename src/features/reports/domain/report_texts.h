#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace nivora {

// The texts every report writes the same way: billing months, stored dates and entry stamps,
// counted nouns in the totals row, the totals row itself, the subtitle's parts and its date
// span.
class ReportTexts {
public:
    ReportTexts() = delete;

    // "Jan" to "Dec", whatever the locale.
    static const QStringList& monthNames();
    // A billing month as a report shows it, "Mar 2025"; a stored month outside 1 to 12 is
    // written as January or December, the nearer.
    static QString billingMonth(int year, int month);
    // "1 entry", "2 entries", "0 entries".
    static QString count(qint64 number, const QString& singular, const QString& plural);
    // The subtitle's parts joined by "  |  ".
    static QString subtitle(const QStringList& parts);
    // "01/03/2025 to 31/03/2025".
    static QString dateSpan(const QDate& from, const QDate& to);

    // A stored "yyyy-MM-dd" date (a longer stamp is cut to its day) as "05/03/2025"; a text
    // that is no date is shown as stored, so one odd row never stops a report.
    static QString storedDate(const QString& stored);
    // An entry stamp as "05/03/2025 2:07 PM", "" for none; a text that is no stamp is shown as
    // stored.
    static QString entered(const std::optional<QString>& stamp);
    // `part` as a whole percentage of `whole`, halves away from zero ("67%" for 2 of 3, "13%"
    // for 1 of 8); "0%" when the whole is 0.
    static QString percent(qint64 part, qint64 whole);
    // A totals row of `columns` cells: "Total" first, the given cells at their columns, ""
    // everywhere else.
    static QStringList totals(qsizetype columns, const QList<std::pair<int, QString>>& cells);
};

}  // namespace nivora
