/*
 * Wires the alerts area's three providers. The repository is rebuilt from the database and from
 * the settings it watches. The summary loads from that repository and is stamped with the day it
 * was computed for. The review names follow the families area's reviews, and refreshOnNewDay uses
 * the stamp to drop a summary from an earlier day.
 */
#include "features/alerts/data/alert_providers.h"

#include "core/core_providers.h"
#include "features/families/data/family_providers.h"
#include "features/fees/data/fee_providers.h"

#include <exception>

namespace nivora {

AlertProviders::AlertProviders(CoreProviders& core, FeeProviders& fees, FamilyProviders& families)
    : alertRepositoryProvider([&core](ProviderContext& context) {
          Database* database = context.watch(core.databaseProvider);
          return std::make_shared<AlertRepository>(*database, core.clock(),
                                                   context.watch(core.appSettingsProvider));
      }),
      alertSummaryProvider([this](ProviderContext& context) {
          // The fee screen's list is only listened to, as the sign that fee data changed.
          context.listen(m_fees.challanListProvider);
          // The stamp is taken before loading, so it reflects the day the load began.
          m_summaryDay = m_core.clock().today();
          return context.watch(alertRepositoryProvider)->load();
      }),
      siblingReviewNamesProvider(
          [this](ProviderContext& context) { return siblingReviewNames(context); }),
      m_core(core),
      m_fees(fees),
      m_families(families) {}

void AlertProviders::refreshOnNewDay() {
    // An invalid date means no summary was ever computed, so nothing is invalidated. If the stamp
    // is Monday and a page is chosen on Tuesday, the summary is invalidated and its next read
    // stamps Tuesday.
    if (m_summaryDay.isValid() && m_summaryDay != m_core.clock().today()) {
        alertSummaryProvider.invalidate();
    }
}

// Families are named by family name and students in no family by full name; any read failure
// becomes nothing instead of an exception.
std::optional<SiblingReviewNames> AlertProviders::siblingReviewNames(ProviderContext& context) {
    try {
        const SiblingReviews& reviews = context.watch(m_families.siblingReviewsProvider);
        SiblingReviewNames names;
        for (const Family& family : reviews.families) {
            names.families.append(family.name);
        }
        for (const Student& student : reviews.orphans) {
            names.students.append(student.fullName());
        }
        return names;
    } catch (const std::exception&) {
        // Reviews that cannot be read show no bar; the Families page reports the failure.
        return std::nullopt;
    }
}

}  // namespace nivora
