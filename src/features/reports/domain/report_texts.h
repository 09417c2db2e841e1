#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace nivora {

// The texts every report writes the same way: billing months, counted nouns in the totals
// row, the subtitle's parts and its date span.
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
};

}  // namespace nivora
