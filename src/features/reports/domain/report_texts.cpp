#include "features/reports/domain/report_texts.h"

#include "core/fmt.h"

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

}  // namespace nivora
