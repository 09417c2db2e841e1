#pragma once

#include "core/utils/app_exception.h"

namespace nivora {

// A printed fee document whose subject is gone: a challan, receipt, student or family that no
// longer exists, or a receipt whose archived part cannot be read. Every print service throws
// it and none catches it; the preview shows the sentence in place of the pages.
class ChallanPrintException : public AppException {
public:
    using AppException::AppException;
};

}  // namespace nivora
