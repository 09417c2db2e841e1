#include "features/families/domain/family_dues.h"

namespace nivora {

namespace {

Money sumOf(const QList<ChildDues>& children, Money (*figure)(const ChildDues&)) {
    Money sum;
    for (const ChildDues& child : children) {
        sum += figure(child);
    }
    return sum;
}

}  // namespace

Money FamilyDues::thisMonth() const {
    return sumOf(children, [](const ChildDues& child) { return child.thisMonth; });
}

Money FamilyDues::earlier() const {
    return sumOf(children, [](const ChildDues& child) { return child.earlier; });
}

Money FamilyDues::ahead() const {
    return sumOf(children, [](const ChildDues& child) { return child.ahead; });
}

Money FamilyDues::advance() const {
    return sumOf(children, [](const ChildDues& child) { return child.advance; });
}

Money FamilyDues::total() const {
    return sumOf(children, [](const ChildDues& child) { return child.total(); });
}

}  // namespace nivora
