#pragma once

#include "core/utils/app_exception.h"

namespace nivora {

// A session that could not be archived, or an archive file a report could not read; the
// message says what and why.
class ArchiveException : public AppException {
public:
    using AppException::AppException;
};

}  // namespace nivora
