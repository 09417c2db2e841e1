#pragma once

#include "features/alerts/domain/sibling_review_names.h"

#include <QString>

#include <optional>

namespace nivora {

// The warning the alerts page shows above its content while sibling discounts need review.
struct SiblingReviewsNotice {
    QString title;
    QString text;

    // Nothing when nobody needs review.
    static std::optional<SiblingReviewsNotice> of(const SiblingReviewNames& names);

    // How many names the text spells out before "and N more".
    static constexpr int namesShown = 5;
};

}  // namespace nivora
