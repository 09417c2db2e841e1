#include "features/setup/domain/class_form.h"

namespace nivora {

ClassForm ClassForm::copyWith(const Changes& changes) const {
    ClassForm copy = *this;
    copy.name = changes.name.value_or(name);
    copy.sections = changes.sections.value_or(sections);
    copy.selected = changes.selected.value_or(selected);
    copy.sessionIndex = changes.sessionIndex.value_or(sessionIndex);
    return copy;
}

ClassForm ClassForm::writtenAs(const QString& writtenName) const {
    ClassForm copy = *this;
    copy.storedName = writtenName;
    return copy;
}

}  // namespace nivora
