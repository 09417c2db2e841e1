#include "features/alerts/data/alert_providers.h"

#include "core/core_providers.h"
#include "features/fees/data/fee_providers.h"

#include <exception>
#include <utility>

namespace nivora {

AlertProviders::AlertProviders(CoreProviders& core, FeeProviders& fees)
    : alertRepositoryProvider([&core](ProviderContext& context) {
          Database* database = context.watch(core.databaseProvider);
          return std::make_shared<AlertRepository>(*database, core.clock(),
                                                   context.watch(core.appSettingsProvider));
      }),
      alertSummaryProvider([this](ProviderContext& context) {
          // The fee screen's list is only listened to, as the sign that fee data changed.
          context.listen(m_fees.challanListProvider);
          return context.watch(alertRepositoryProvider)->load();
      }),
      siblingReviewNamesProvider(
          [this](ProviderContext& context) { return siblingReviewNames(context); }),
      m_fees(fees) {}

void AlertProviders::showSiblingReviewsFrom(ProviderBase& reviews,
                                            std::function<SiblingReviewNames()> names) {
    m_reviews = &reviews;
    m_reviewNames = std::move(names);
    siblingReviewNamesProvider.invalidate();
}

std::optional<SiblingReviewNames> AlertProviders::siblingReviewNames(ProviderContext& context) {
    if (!m_reviews || !m_reviewNames) {
        return std::nullopt;
    }
    context.listen(*m_reviews);
    try {
        return m_reviewNames();
    } catch (const std::exception&) {
        // Reviews that cannot be read show no bar; the Families page reports the failure.
        return std::nullopt;
    }
}

}  // namespace nivora
