#pragma once

#include "core/state/provider.h"
#include "core/state/provider_family.h"
#include "features/families/data/family_print_service.h"
#include "features/families/data/family_repository.h"
#include "features/families/data/family_search.h"
#include "features/families/data/refresh_families.h"
#include "features/families/data/selected_family_id.h"
#include "features/families/data/sibling_repository.h"
#include "features/families/domain/family.h"
#include "features/families/domain/family_dues.h"
#include "features/families/domain/family_summary.h"
#include "features/families/domain/sibling_review.h"
#include "features/families/domain/sibling_reviews.h"
#include "features/families/domain/sibling_rule.h"
#include "features/students/domain/student.h"

#include <QList>

#include <memory>
#include <optional>

namespace nivora {

class CoreProviders;
class FeeProviders;
class StudentProviders;

// The families area's providers: the two stores and the print service, the families page's
// search and selection, the family list, each family's record, members, dues and review, the
// sibling rule and the school-wide reviews. Values that follow "now" keep the moment they were
// built until they are invalidated. A family write ends with refreshFamilies; a fee write's
// refreshFees drops the list, the dues and both reviews, which this class hands to the fee
// providers.
class FamilyProviders {
public:
    FamilyProviders(CoreProviders& core, StudentProviders& students, FeeProviders& fees);
    FamilyProviders(const FamilyProviders&) = delete;
    FamilyProviders& operator=(const FamilyProviders&) = delete;

    // Over the open database and the clock.
    Provider<std::shared_ptr<FamilyRepository>> familyRepositoryProvider;
    Provider<std::shared_ptr<SiblingRepository>> siblingRepositoryProvider;
    // The family challans and statements. It reads the school profile and the logo when it is
    // built, and is built again when the settings are saved; refreshFamilies leaves it alone.
    Provider<std::shared_ptr<FamilyPrintService>> familyPrintServiceProvider;

    // The families page's state: it survives every refresh.
    FamilySearch familySearchProvider;
    SelectedFamilyId selectedFamilyIdProvider{[] { return std::optional<qint64>(); }};

    // The family list for the current search text.
    Provider<QList<FamilySummary>> familyListProvider{[this](ProviderContext& context) {
        const QString search = context.watch(familySearchProvider);
        return context.watch(familyRepositoryProvider)->list(search);
    }};
    // One family, nothing once it is gone.
    ProviderFamily<qint64, std::optional<Family>> familyProvider{
        [this](ProviderContext& context, qint64 familyId) {
            return context.watch(familyRepositoryProvider)->byId(familyId);
        }};
    // Its students of every status, in family order.
    ProviderFamily<qint64, QList<Student>> familyMembersProvider{
        [this](ProviderContext& context, qint64 familyId) {
            return context.watch(familyRepositoryProvider)->members(familyId);
        }};
    // What it owes as of the moment it was built; nothing once it is gone.
    ProviderFamily<qint64, std::optional<FamilyDues>> familyDuesProvider;
    Provider<SiblingRule> siblingRuleProvider{[this](ProviderContext& context) {
        return context.watch(siblingRepositoryProvider)->rule();
    }};
    // One family's review as of the moment it was built; nothing once the family is gone.
    // Built again when the rule or the student roster changes.
    ProviderFamily<qint64, std::optional<SiblingReview>> siblingReviewProvider;
    // Everything that needs review as of the moment it was built; the Families badge counts
    // it. Built again when the rule or the student roster changes.
    Provider<SiblingReviews> siblingReviewsProvider;

    FamilyRepository& familyRepository() { return *familyRepositoryProvider.read(); }
    SiblingRepository& siblingRepository() { return *siblingRepositoryProvider.read(); }
    FamilyPrintService& familyPrintService() { return *familyPrintServiceProvider.read(); }
    // The areas the family dialogs also read: the clock and the classes, the student search.
    CoreProviders& core() { return m_core; }
    StudentProviders& students() { return m_students; }

private:
    friend void refreshFamilies(FamilyProviders& families);

    // Makes the provider being built run again when the rule or the roster changes.
    void watchRuleAndRoster(ProviderContext& context);

    CoreProviders& m_core;
    StudentProviders& m_students;
};

}  // namespace nivora
