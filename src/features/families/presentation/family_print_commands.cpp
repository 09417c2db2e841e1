/*
 * Holds the three family printouts. Each one asks for a month or a range in a modal dialog, checks
 * that its caller still exists and is shown, and describes the job for the preview's title and
 * file name. It then opens a preview whose build closure holds only plain values (ids, family id,
 * months). The shared helper wraps that closure so every build fetches the print service from the
 * providers at that moment. `families` is held by reference inside the preview, so it must outlive
 * every preview opened here.
 */
#include "features/families/presentation/family_print_commands.h"

#include "core/utils/clock.h"
#include "features/families/data/family_providers.h"
#include "features/families/domain/family_print_job.h"
#include "features/families/presentation/family_print_preview.h"
#include "features/families/presentation/month_dialog.h"
#include "features/families/presentation/month_range_dialog.h"

#include <QPointer>

#include <functional>
#include <utility>

namespace nivora {

namespace {

// The job's preview over the caller; each build asks the print service as it is then.
FamilyPrintPreview* preview(
    QWidget* caller, FamilyProviders& families, const FamilyPrintJob& job,
    std::function<QByteArray(const FamilyPrintService& service, PrintPageSize size)> build) {
    // The service is fetched inside the lambda, not once outside it, so a paper change later in
    // the preview's life rebuilds with whatever service the providers give then.
    return openFamilyPrintPreview(
        caller,
        [&families, build = std::move(build)](PrintPageSize size) {
            return build(families.familyPrintService(), size);
        },
        job.fileName, job.title);
}

}  // namespace

FamilyPrintPreview* printFamilyChallans(QWidget* context, FamilyProviders& families,
                                        const Clock& clock,
                                        const std::function<void(const QDate&)>& nothingBilled) {
    QPointer<QWidget> caller = context;
    const std::optional<QDate> month =
        pickMonth(context, clock.today(), FamilyPrintJob::challansQuestion());
    if (!month || !caller || !caller->isVisible()) {
        return nullptr;
    }
    // Asked only after a month is chosen. An exception from this query is not caught here and
    // reaches the caller.
    const QList<qint64> ids = families.familyPrintService().familiesBilledIn(*month);
    if (ids.isEmpty()) {
        nothingBilled(*month);
        return nullptr;
    }
    // The number of families billed in the month is passed to the job, narrowed from the list size
    // to int.
    const FamilyPrintJob job = FamilyPrintJob::challans(*month, static_cast<int>(ids.size()));
    return preview(caller, families, job,
                   [ids, month = *month](const FamilyPrintService& service, PrintPageSize size) {
                       return service.buildChallans(ids, month, size);
                   });
}

FamilyPrintPreview* printFamilyChallan(QWidget* context, FamilyProviders& families,
                                       const Clock& clock, const Family& family) {
    QPointer<QWidget> caller = context;
    // A family with no id is queried and printed as 0.
    const qint64 familyId = family.id.value_or(0);
    // Unlike the all-families printout, this query runs before the question, so it runs even when
    // the user then cancels.
    const QDate start = FamilyPrintJob::challanStart(
        families.familyPrintService().latestBilledMonth(familyId), clock.today());
    const std::optional<QDate> month =
        pickMonth(context, start, FamilyPrintJob::challanQuestion(family.name));
    if (!month || !caller || !caller->isVisible()) {
        return nullptr;
    }
    const FamilyPrintJob job = FamilyPrintJob::challan(family.name, *month);
    return preview(
        caller, families, job,
        [familyId, month = *month](const FamilyPrintService& service, PrintPageSize size) {
            return service.buildChallan(familyId, month, size);
        });
}

FamilyPrintPreview* printFamilyStatement(QWidget* context, FamilyProviders& families,
                                         const Clock& clock, const Family& family) {
    QPointer<QWidget> caller = context;
    // Both ends of the starting range come from today; the dialog then lets the user change either
    // one.
    const auto [first, last] = FamilyPrintJob::statementStart(clock.today());
    const std::optional<std::pair<QDate, QDate>> range =
        pickMonthRange(context, first, FamilyPrintJob::statementQuestion(family.name), last);
    if (!range || !caller || !caller->isVisible()) {
        return nullptr;
    }
    // A family with no id is printed as 0.
    const qint64 familyId = family.id.value_or(0);
    const FamilyPrintJob job = FamilyPrintJob::statement(family.name);
    return preview(
        caller, families, job,
        [familyId, range = *range](const FamilyPrintService& service, PrintPageSize size) {
            return service.buildStatement(familyId, range.first, range.second, size);
        });
}

}  // namespace nivora
