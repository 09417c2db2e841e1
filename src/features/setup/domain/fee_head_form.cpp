/*
 * Converts between the wizard's fee head form and the stored FeeHead, and copies a form with
 * chosen fields changed.
 */
#include "features/setup/domain/fee_head_form.h"

namespace nivora {

FeeHeadForm FeeHeadForm::copyWith(const Changes& changes) const {
    FeeHeadForm copy = *this;
    // An id is only ever set here, never cleared back to none.
    if (changes.id) {
        copy.id = changes.id;
    }
    copy.kind = changes.kind.value_or(kind);
    copy.selected = changes.selected.value_or(selected);
    copy.shortCode = changes.shortCode.value_or(shortCode);
    copy.activeMonths = changes.activeMonths.value_or(activeMonths);
    return copy;
}

FeeHead FeeHeadForm::feeHead(int sortOrder) const {
    FeeHead head;
    head.id = id;
    head.name = name;
    head.kind = kind;
    head.shortCode = shortCode;
    head.defaultAmount = defaultAmount;
    // The form's selected flag is stored as isActive; sortOrder comes from the caller.
    head.isActive = selected;
    head.sortOrder = sortOrder;
    head.activeMonths = activeMonths;
    return head;
}

FeeHeadForm FeeHeadForm::of(const FeeHead& head) {
    // Field order follows the struct's: id, name, kind, selected (from isActive), shortCode,
    // defaultAmount, activeMonths.
    return FeeHeadForm{head.id,        head.name,          head.kind,        head.isActive,
                       head.shortCode, head.defaultAmount, head.activeMonths};
}

}  // namespace nivora
