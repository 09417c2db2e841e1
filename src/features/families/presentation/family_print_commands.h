#pragma once

#include "features/families/domain/family.h"

#include <QDate>

#include <functional>

class QWidget;

namespace nivora {

class Clock;
class FamilyPrintPreview;
class FamilyProviders;

// The family printouts the families page and the family detail offer. Each asks for its month
// or months over `context`, then opens the preview over the page `context` is on and returns
// it; nothing opens (null) when the question is cancelled or `context` is gone or hidden by
// then. Each build reads the print service and the database afresh, so a failure shows in the
// preview. A database error while working out where the question starts (the families billed,
// a family's latest month) passes on to the caller.

// The sheets of every family billed in the month asked for, starting at this month. When no
// family has a child billed for it, nothing opens and `nothingBilled` is told the month.
FamilyPrintPreview* printFamilyChallans(QWidget* context, FamilyProviders& families,
                                        const Clock& clock,
                                        const std::function<void(const QDate&)>& nothingBilled);
// The family's sheet for the month asked for, starting at its latest billed month.
FamilyPrintPreview* printFamilyChallan(QWidget* context, FamilyProviders& families,
                                       const Clock& clock, const Family& family);
// The family's statement over the months asked for, starting with the year up to this month.
FamilyPrintPreview* printFamilyStatement(QWidget* context, FamilyProviders& families,
                                         const Clock& clock, const Family& family);

}  // namespace nivora
