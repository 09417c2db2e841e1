#pragma once

#include "features/families/data/family_print_service.h"
#include "features/families/data/family_repository.h"
#include "support/print_desk.h"

#include <memory>

namespace nivora::testing {

// The print desk (see PrintDesk) with a household of three: the Raza family, guardian Raza
// Khan, phone 03001234567, with Ali, Sara and Zara in that order. Ali still owes on April
// and May, Sara on May; Zara's class is charged nothing, so she is never billed. The Ahmed
// family (Bilal and Hina) paid part of May on one family receipt.
class FamilyDesk : public PrintDesk {
public:
    FamilyDesk();

    // Over the desk's database and clock, with the desk's letterhead and logo.
    std::unique_ptr<FamilyPrintService> printService(const AppSettings& settings = {});

    FamilyRepository families;
    qint64 razaFamily = 0;
};

}  // namespace nivora::testing
