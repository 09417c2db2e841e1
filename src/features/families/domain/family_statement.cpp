/*
 * Sums a statement's money figures at two levels: each StatementChild totals the fields of its
 * period's challans, and FamilyStatement totals those sums over the children.
 */
#include "features/families/domain/family_statement.h"

namespace nivora {

Money StatementChild::billed() const {
    return Money::sum(challans, &Challan::netPayable);
}

Money StatementChild::discount() const {
    return Money::sum(challans, &Challan::concessionTotal);
}

Money StatementChild::received() const {
    return Money::sum(challans, &Challan::paid);
}

Money StatementChild::balance() const {
    return Money::sum(challans, &Challan::balance);
}

Money FamilyStatement::billed() const {
    return Money::sum(children, &StatementChild::billed);
}

Money FamilyStatement::discount() const {
    return Money::sum(children, &StatementChild::discount);
}

Money FamilyStatement::received() const {
    return Money::sum(children, &StatementChild::received);
}

Money FamilyStatement::balance() const {
    return Money::sum(children, &StatementChild::balance);
}

// Unlike the other family totals, this sums each child's stored outstanding figure, which covers
// all of that child's challans and not only those in the period.
Money FamilyStatement::outstandingNow() const {
    return Money::sum(children, &StatementChild::outstanding);
}

}  // namespace nivora
