/*
 * Builds the print desk plus one family. The repository shares the desk's database and clock, and
 * the constructor files Ali, Sara and Zara under one new Raza family.
 */
#include "support/family_desk.h"

namespace nivora::testing {

FamilyDesk::FamilyDesk() : families(database(), clock()) {
    razaFamily = families.create(Family{.name = QStringLiteral("Raza family"),
                                        .guardianName = QStringLiteral("Raza Khan"),
                                        .phone = QStringLiteral("03001234567")},
                                 {ali, sara, zara});
}

std::unique_ptr<FamilyPrintService> FamilyDesk::printService(const AppSettings& settings) {
    return std::make_unique<FamilyPrintService>(database(), clock(), settings, profile(), logo());
}

}  // namespace nivora::testing
