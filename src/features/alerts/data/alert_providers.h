#pragma once

#include "core/state/provider.h"
#include "features/alerts/data/alert_repository.h"
#include "features/alerts/domain/alert_summary.h"
#include "features/alerts/domain/sibling_review_names.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace nivora {

class CoreProviders;
class FeeProviders;

// The alerts area's providers: the repository, rebuilt whenever the settings are saved so the
// thresholds in use are the saved ones; the summary behind the page and the shell's badge,
// worked out again whenever fee data changes (refreshFees); and the names of the sibling
// discounts to review that the page shows above its list.
class AlertProviders {
public:
    AlertProviders(CoreProviders& core, FeeProviders& fees);
    AlertProviders(const AlertProviders&) = delete;
    AlertProviders& operator=(const AlertProviders&) = delete;

    Provider<std::shared_ptr<AlertRepository>> alertRepositoryProvider;
    Provider<AlertSummary> alertSummaryProvider;
    // Nothing until the families area is joined through showSiblingReviewsFrom, and nothing
    // while its reviews cannot be read: the page then shows its content alone.
    Provider<std::optional<SiblingReviewNames>> siblingReviewNamesProvider;

    // Joins the families area's sibling reviews: `names` reads them as the page names them,
    // and is read again whenever `reviews` changes.
    void showSiblingReviewsFrom(ProviderBase& reviews, std::function<SiblingReviewNames()> names);

private:
    std::optional<SiblingReviewNames> siblingReviewNames(ProviderContext& context);

    FeeProviders& m_fees;
    QPointer<ProviderBase> m_reviews;
    std::function<SiblingReviewNames()> m_reviewNames;
};

}  // namespace nivora
