/*
 * Writes or clears the months one class is charged for a fee head through the academics
 * repository. It then invalidates that fee head's class-months provider, so its readers load the
 * stored rows again. The write always comes before the invalidation.
 */
#include "features/setup/data/class_months_editor.h"

#include "core/academics/academics_repository.h"
#include "core/core_providers.h"
#include "features/setup/data/setup_providers.h"
#include "features/setup/domain/setup_exception.h"

namespace nivora {

ClassMonthsEditor::ClassMonthsEditor(CoreProviders& core, SetupProviders& setup)
    : m_core(core), m_setup(setup) {}

void ClassMonthsEditor::setMonths(qint64 feeHeadId, qint64 classId, const MonthSet& months) {
    // An empty set throws before anything is written, so nothing stored changes.
    if (months.empty()) {
        throw SetupException(
            QStringLiteral("Pick at least one month, or let the class follow the charge."));
    }
    m_core.academicsRepositoryProvider.read()->setFeeHeadClassMonths(classId, feeHeadId, months);
    m_setup.feeHeadClassMonthsProvider(feeHeadId).invalidate();
}

void ClassMonthsEditor::followCharge(qint64 feeHeadId, qint64 classId) {
    m_core.academicsRepositoryProvider.read()->clearFeeHeadClassMonths(classId, feeHeadId);
    m_setup.feeHeadClassMonthsProvider(feeHeadId).invalidate();
}

}  // namespace nivora
