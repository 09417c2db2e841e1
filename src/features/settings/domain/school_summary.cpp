/*
 * Builds the fixed list of label and value lines describing the school's profile and fee rules, in
 * the order they are shown.
 */
#include "features/settings/domain/school_summary.h"

namespace nivora {

namespace {

// Blank or all-space text shows "Not set". Any other text is returned as given, untrimmed.
QString orNotSet(const QString& text) {
    return text.trimmed().isEmpty() ? QStringLiteral("Not set") : text;
}

}  // namespace

QList<SchoolSummary::Line> SchoolSummary::lines(const SchoolProfile& profile,
                                                const AppSettings& settings) {
    return {
        {QStringLiteral("School"), orNotSet(profile.name)},
        {profile.phones.size() >= 2 ? QStringLiteral("Phones") : QStringLiteral("Phone"),
         orNotSet(profile.phoneLine())},
        {QStringLiteral("Challan numbers"), settings.challanNoFormat()},
        {QStringLiteral("Due date"),
         QStringLiteral("Day %1 of each month").arg(settings.challanDueDay())},
        {QStringLiteral("Late fine"),
         settings.fineEnabled() ? settings.fineAmount().format() : QStringLiteral("Not charged")},
        {QStringLiteral("Arrears"), settings.arrearsCarryForward()
                                        ? QStringLiteral("Carried forward")
                                        : QStringLiteral("Each month separate")},
        {QStringLiteral("Defaulter alerts"),
         QStringLiteral("Warning at %1 days, critical at %2 days")
             .arg(settings.alertWarningDays())
             .arg(settings.alertCriticalDays())},
    };
}

}  // namespace nivora
