/*
 * Writes the texts shared by every report: fixed English month names, counts, subtitles and date
 * spans through Fmt, percentages by integer arithmetic, and totals rows. The two readers of stored
 * text catch FormatException and fall back to the raw text, so a malformed value is shown as
 * stored.
 */
#include "features/reports/domain/report_texts.h"

#include "core/fmt.h"
#include "core/format_exception.h"

#include <algorithm>

namespace nivora {

const QStringList& ReportTexts::monthNames() {
    static const QStringList names = {
        QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Apr"),
        QStringLiteral("May"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Aug"),
        QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
    return names;
}

QString ReportTexts::billingMonth(int year, int month) {
    // clamp maps month 0 to "Jan" and month 13 to "Dec".
    return monthNames().at(std::clamp(month, 1, 12) - 1) + QLatin1Char(' ') + QString::number(year);
}

QString ReportTexts::count(qint64 number, const QString& singular, const QString& plural) {
    return QString::number(number) + QLatin1Char(' ') + (number == 1 ? singular : plural);
}

QString ReportTexts::subtitle(const QStringList& parts) {
    return parts.join(QStringLiteral("  |  "));
}

QString ReportTexts::dateSpan(const QDate& from, const QDate& to) {
    return Fmt::date(from) + QStringLiteral(" to ") + Fmt::date(to);
}

QString ReportTexts::storedDate(const QString& stored) {
    try {
        // left(10) keeps the day of a longer stamp. A parse that gives nothing falls back to the
        // stored text, just like one that throws.
        const std::optional<QDate> day = Fmt::parseIso(stored.left(10));
        return day ? Fmt::date(*day) : stored;
    } catch (const FormatException&) {
        return stored;
    }
}

QString ReportTexts::entered(const std::optional<QString>& stamp) {
    try {
        return Fmt::entered(stamp);
    } catch (const FormatException&) {
        return stamp.value_or(QString());
    }
}

QString ReportTexts::percent(qint64 part, qint64 whole) {
    if (whole == 0) {
        return QStringLiteral("0%");
    }
    // In integers, so a half is seen exactly: round(100 part / whole) = (200 part + whole) /
    // (2 whole), with the whole's sign turned to move away from zero.
    if (whole < 0) {
        part = -part;
        whole = -whole;
    }
    // 2 of 3 gives 403 / 6 = 67; -1 of 8 gives -208 / 16 = -13, because integer division truncates
    // toward zero.
    const qint64 doubled = 200 * part + (part < 0 ? -whole : whole);
    return QString::number(doubled / (2 * whole)) + QLatin1Char('%');
}

QStringList ReportTexts::totals(qsizetype columns, const QList<std::pair<int, QString>>& cells) {
    // Starts as `columns` empty strings. A cell for column 0 replaces "Total", and a cell whose
    // column lies outside the row is dropped.
    QStringList row(columns);
    if (columns > 0) {
        row[0] = QStringLiteral("Total");
    }
    for (const auto& [column, text] : cells) {
        if (column >= 0 && column < columns) {
            row[column] = text;
        }
    }
    return row;
}

}  // namespace nivora
