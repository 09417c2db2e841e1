#include "features/families/domain/family_statement.h"

namespace nivora {

namespace {

Money sumOfChallans(const QList<Challan>& challans, Money (*figure)(const Challan&)) {
    Money sum;
    for (const Challan& challan : challans) {
        sum += figure(challan);
    }
    return sum;
}

Money sumOfChildren(const QList<StatementChild>& children, Money (*figure)(const StatementChild&)) {
    Money sum;
    for (const StatementChild& child : children) {
        sum += figure(child);
    }
    return sum;
}

}  // namespace

Money StatementChild::billed() const {
    return sumOfChallans(challans, [](const Challan& challan) { return challan.netPayable; });
}

Money StatementChild::discount() const {
    return sumOfChallans(challans, [](const Challan& challan) { return challan.concessionTotal; });
}

Money StatementChild::received() const {
    return sumOfChallans(challans, [](const Challan& challan) { return challan.paid; });
}

Money StatementChild::balance() const {
    return sumOfChallans(challans, [](const Challan& challan) { return challan.balance(); });
}

Money FamilyStatement::billed() const {
    return sumOfChildren(children, [](const StatementChild& child) { return child.billed(); });
}

Money FamilyStatement::discount() const {
    return sumOfChildren(children, [](const StatementChild& child) { return child.discount(); });
}

Money FamilyStatement::received() const {
    return sumOfChildren(children, [](const StatementChild& child) { return child.received(); });
}

Money FamilyStatement::balance() const {
    return sumOfChildren(children, [](const StatementChild& child) { return child.balance(); });
}

Money FamilyStatement::outstandingNow() const {
    return sumOfChildren(children, [](const StatementChild& child) { return child.outstanding; });
}

}  // namespace nivora
