#pragma once

#include "core/utils/app_exception.h"

namespace nivora {

// A printed document that could not be made: a picture that does not decode, or a PDF that
// could not be written.
class PdfException : public AppException {
public:
    using AppException::AppException;
};

}  // namespace nivora
