#include "features/families/domain/family_statement.h"

#include <ranges>

namespace nivora {

Money StatementChild::billed() const {
    return Money::sum(challans | std::views::transform(&Challan::netPayable));
}

Money StatementChild::discount() const {
    return Money::sum(challans | std::views::transform(&Challan::concessionTotal));
}

Money StatementChild::received() const {
    return Money::sum(challans | std::views::transform(&Challan::paid));
}

Money StatementChild::balance() const {
    return Money::sum(challans | std::views::transform(&Challan::balance));
}

Money FamilyStatement::billed() const {
    return Money::sum(children | std::views::transform(&StatementChild::billed));
}

Money FamilyStatement::discount() const {
    return Money::sum(children | std::views::transform(&StatementChild::discount));
}

Money FamilyStatement::received() const {
    return Money::sum(children | std::views::transform(&StatementChild::received));
}

Money FamilyStatement::balance() const {
    return Money::sum(children | std::views::transform(&StatementChild::balance));
}

Money FamilyStatement::outstandingNow() const {
    return Money::sum(children | std::views::transform(&StatementChild::outstanding));
}

}  // namespace nivora
