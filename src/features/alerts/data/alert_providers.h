#pragma once

#include "core/state/provider.h"
#include "features/alerts/data/alert_repository.h"
#include "features/alerts/domain/alert_summary.h"
#include "features/alerts/domain/sibling_review_names.h"

#include <QDate>

#include <memory>
#include <optional>

namespace nivora {

class CoreProviders;
class FamilyProviders;
class FeeProviders;

// The alerts area's providers: the repository, rebuilt whenever the settings are saved so the
// thresholds in use are the saved ones; the summary behind the page and the shell's badge,
// worked out again whenever fee data changes (refreshFees); and the names of the sibling
// discounts to review that the page shows above its list, following the families area's
// reviews.
class AlertProviders {
public:
    AlertProviders(CoreProviders& core, FeeProviders& fees, FamilyProviders& families);
    AlertProviders(const AlertProviders&) = delete;
    AlertProviders& operator=(const AlertProviders&) = delete;

    Provider<std::shared_ptr<AlertRepository>> alertRepositoryProvider;
    Provider<AlertSummary> alertSummaryProvider;
    // Nothing while the reviews cannot be read: the page then shows its content alone.
    Provider<std::optional<SiblingReviewNames>> siblingReviewNamesProvider;

    // Grades count days to today: a summary worked out on an earlier day is worked out again,
    // so a program left open overnight never shows a challan now overdue as due soon. The
    // shell asks whenever a page is chosen (the program keeps no timers of its own).
    void refreshOnNewDay();

private:
    std::optional<SiblingReviewNames> siblingReviewNames(ProviderContext& context);

    CoreProviders& m_core;
    FeeProviders& m_fees;
    FamilyProviders& m_families;
    // The day the summary was last worked out for.
    QDate m_summaryDay;
};

}  // namespace nivora
