/*
 * Composes preview titles and PDF file names for the family challans, a single challan and a
 * statement, plus the start months their dialogs offer. Each file name passes through
 * SafeFileName::from with the .pdf extension, while titles keep the family name as given.
 */
#include "features/families/domain/family_print_job.h"

#include "core/fmt.h"
#include "core/utils/safe_file_name.h"
#include "features/families/domain/month_range_choice.h"

namespace nivora {

namespace {

const QString pdf = QStringLiteral(".pdf");

}  // namespace

FamilyPrintJob FamilyPrintJob::challans(const QDate& month, int familyCount) {
    const QString monthYear = Fmt::monthYear(month);
    // Only a count of 1 takes the singular: 3 gives "(3 families)" and 1 gives "(1 family)".
    return {QStringLiteral("Family challans, ") + monthYear + QStringLiteral(" (") +
                QString::number(familyCount) +
                (familyCount == 1 ? QStringLiteral(" family)") : QStringLiteral(" families)")),
            SafeFileName::from(QStringLiteral("Family-challans-") + monthYear, pdf)};
}

QString FamilyPrintJob::nobodyBilled(const QDate& month) {
    return QStringLiteral("No family has a child billed for ") + Fmt::monthYear(month) +
           QLatin1Char('.');
}

FamilyPrintJob FamilyPrintJob::challan(const QString& familyName, const QDate& month) {
    const QString monthYear = Fmt::monthYear(month);
    return {
        QStringLiteral("Family challan: ") + familyName + QStringLiteral(", ") + monthYear,
        SafeFileName::from(
            QStringLiteral("Family-challan-") + familyName + QLatin1Char('-') + monthYear, pdf)};
}

FamilyPrintJob FamilyPrintJob::statement(const QString& familyName) {
    return {QStringLiteral("Family statement: ") + familyName,
            SafeFileName::from(QStringLiteral("Family-statement-") + familyName, pdf)};
}

QDate FamilyPrintJob::challanStart(const std::optional<QDate>& latestBilled, const QDate& today) {
    // The date is moved to the first of its month, so a latest billed date in mid-month still
    // starts on day 1.
    return MonthRangeChoice::firstOfMonth(latestBilled.value_or(today));
}

std::pair<QDate, QDate> FamilyPrintJob::statementStart(const QDate& today) {
    const QDate last = MonthRangeChoice::firstOfMonth(today);
    // If today is in March 2025, the range runs from April 2024 to March 2025, twelve months
    // including this one.
    return {last.addMonths(-11), last};
}

}  // namespace nivora
