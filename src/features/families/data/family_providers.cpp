/*
 * Builds the families area's providers and ties four of them to fee writes. The stores and the
 * print service are created over the watched database. The dues and review providers read the
 * clock when they build.
 */
#include "features/families/data/family_providers.h"

#include "core/core_providers.h"
#include "features/fees/data/fee_providers.h"
#include "features/students/data/student_providers.h"

#include <utility>

namespace nivora {

FamilyProviders::FamilyProviders(CoreProviders& core, StudentProviders& students,
                                 FeeProviders& fees)
    : familyRepositoryProvider([&core](ProviderContext& context) {
          return std::make_shared<FamilyRepository>(*context.watch(core.databaseProvider),
                                                    core.clock());
      }),
      siblingRepositoryProvider([&core](ProviderContext& context) {
          return std::make_shared<SiblingRepository>(*context.watch(core.databaseProvider),
                                                     core.clock());
      }),
      familyPrintServiceProvider([&core](ProviderContext& context) {
          // The profile and logo are moved out of the letterhead read at build time. Watching
          // appSettingsProvider rebuilds the service when the settings change.
          Letterhead letterhead = core.letterhead(context);
          return std::make_shared<FamilyPrintService>(
              *context.watch(core.databaseProvider), core.clock(),
              context.watch(core.appSettingsProvider), std::move(letterhead.profile),
              std::move(letterhead.logo));
      }),
      familyDuesProvider([this, &core](ProviderContext& context, qint64 familyId) {
          // The clock is read here, not watched, so the moment moves on only when the provider is
          // invalidated.
          return context.watch(familyRepositoryProvider)->dues(familyId, core.clock().now());
      }),
      siblingReviewProvider([this, &core](ProviderContext& context, qint64 familyId) {
          watchRuleAndRoster(context);
          return context.watch(siblingRepositoryProvider)->review(familyId, core.clock().now());
      }),
      siblingReviewsProvider([this, &core](ProviderContext& context) {
          watchRuleAndRoster(context);
          return context.watch(siblingRepositoryProvider)->reviewsNeeded(core.clock().now());
      }),
      m_core(core),
      m_students(students) {
    // A fee write changes what families owe and which discounts they hold.
    fees.familyProvidersStaleAfterFees.add(familyListProvider);
    fees.familyProvidersStaleAfterFees.add(familyDuesProvider);
    fees.familyProvidersStaleAfterFees.add(siblingReviewProvider);
    fees.familyProvidersStaleAfterFees.add(siblingReviewsProvider);
}

void FamilyProviders::watchRuleAndRoster(ProviderContext& context) {
    // Only watched, never used: a new rule or a changed roster asks for the reviews again.
    context.watch(siblingRuleProvider);
    context.watch(m_students.studentListProvider);
}

}  // namespace nivora
