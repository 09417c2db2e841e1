#include "features/reports/domain/report_texts.h"

#include "core/fmt.h"
#include "core/format_exception.h"

#include <QTime>

#include <algorithm>

namespace nivora {

namespace {

// The number written in `length` decimal digits from `at`; -1 when any is not a digit.
int number(const QString& text, qsizetype at, qsizetype length) {
    int value = 0;
    for (qsizetype index = at; index < at + length; ++index) {
        const char16_t digit = text.at(index).unicode();
        if (digit < u'0' || digit > u'9') {
            return -1;
        }
        value = value * 10 + (digit - u'0');
    }
    return value;
}

// The day a text starting "yyyy-MM-dd" names; an invalid date for any other text.
QDate dayOf(const QString& text) {
    if (text.size() < 10 || text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-') ||
        (text.size() > 10 && text.at(10) != QLatin1Char('T') && text.at(10) != QLatin1Char(' '))) {
        return {};
    }
    const int year = number(text, 0, 4);
    const int month = number(text, 5, 2);
    const int day = number(text, 8, 2);
    return year > 0 && month > 0 && day > 0 ? QDate(year, month, day) : QDate();
}

}  // namespace

const QStringList& ReportTexts::monthNames() {
    static const QStringList names = {
        QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Apr"),
        QStringLiteral("May"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Aug"),
        QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
    return names;
}

QString ReportTexts::billingMonth(int year, int month) {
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
    const QDate day = dayOf(stored);
    return day.isValid() ? Fmt::date(day) : stored;
}

QString ReportTexts::entered(const std::optional<QString>& stamp) {
    // A report writes thousands of these: a stamp as the program stores it, local and without
    // a zone, is read field by field; any other goes through the full reading.
    if (stamp && stamp->size() >= 16 && (stamp->at(10) == QLatin1Char('T'))) {
        const QDate day = dayOf(*stamp);
        const int hour = number(*stamp, 11, 2);
        const int minute = number(*stamp, 14, 2);
        const bool zoned = stamp->indexOf(QLatin1Char('Z'), 16) >= 0 ||
                           stamp->indexOf(QLatin1Char('+'), 16) >= 0 ||
                           stamp->indexOf(QLatin1Char('-'), 16) >= 0;
        if (day.isValid() && stamp->at(13) == QLatin1Char(':') && !zoned &&
            QTime::isValid(hour, minute, 0)) {
            return Fmt::date(day) + QLatin1Char(' ') + Fmt::time(QTime(hour, minute));
        }
    }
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
    const qint64 doubled = 200 * part + (part < 0 ? -whole : whole);
    return QString::number(doubled / (2 * whole)) + QLatin1Char('%');
}

QStringList ReportTexts::totals(qsizetype columns, const QList<std::pair<int, QString>>& cells) {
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
