#include "features/families/presentation/family_print_commands.h"

#include "core/utils/clock.h"
#include "features/families/data/family_providers.h"
#include "features/families/domain/family_print_job.h"
#include "features/families/presentation/family_print_preview.h"
#include "features/families/presentation/month_dialog.h"
#include "features/families/presentation/month_range_dialog.h"

#include <QPointer>

namespace nivora {

FamilyPrintPreview* printFamilyChallans(QWidget* context, FamilyProviders& families,
                                        const Clock& clock) {
    QPointer<QWidget> caller = context;
    const std::optional<QDate> month =
        pickMonth(context, clock.today(), FamilyPrintJob::challansQuestion());
    if (!month || !caller) {
        return nullptr;
    }
    const QList<qint64> ids = families.familyPrintService().familiesBilledIn(*month);
    const FamilyPrintJob job = FamilyPrintJob::challans(*month, static_cast<int>(ids.size()));
    return openFamilyPrintPreview(
        caller,
        [&families, ids, month = *month](PrintPageSize size) {
            return families.familyPrintService().buildChallans(ids, month, size);
        },
        job.fileName, job.title);
}

FamilyPrintPreview* printFamilyChallan(QWidget* context, FamilyProviders& families,
                                       const Clock& clock, const Family& family) {
    QPointer<QWidget> caller = context;
    const qint64 familyId = family.id.value_or(0);
    const QDate start = FamilyPrintJob::challanStart(
        families.familyPrintService().latestBilledMonth(familyId), clock.today());
    const std::optional<QDate> month =
        pickMonth(context, start, FamilyPrintJob::challanQuestion(family.name));
    if (!month || !caller) {
        return nullptr;
    }
    const FamilyPrintJob job = FamilyPrintJob::challan(family.name, *month);
    return openFamilyPrintPreview(
        caller,
        [&families, familyId, month = *month](PrintPageSize size) {
            return families.familyPrintService().buildChallan(familyId, month, size);
        },
        job.fileName, job.title);
}

FamilyPrintPreview* printFamilyStatement(QWidget* context, FamilyProviders& families,
                                         const Clock& clock, const Family& family) {
    QPointer<QWidget> caller = context;
    const auto [first, last] = FamilyPrintJob::statementStart(clock.today());
    const std::optional<std::pair<QDate, QDate>> range =
        pickMonthRange(context, first, FamilyPrintJob::statementQuestion(family.name), last);
    if (!range || !caller) {
        return nullptr;
    }
    const qint64 familyId = family.id.value_or(0);
    const FamilyPrintJob job = FamilyPrintJob::statement(family.name);
    return openFamilyPrintPreview(
        caller,
        [&families, familyId, range = *range](PrintPageSize size) {
            return families.familyPrintService().buildStatement(familyId, range.first, range.second,
                                                                size);
        },
        job.fileName, job.title);
}

}  // namespace nivora
