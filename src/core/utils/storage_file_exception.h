#pragma once

#include "core/utils/app_exception.h"

namespace nivora {

// A file could not be read from outside or written into the storage folder (a logo, a
// receipt). The message names what did not happen and the file system's reason.
class StorageFileException : public AppException {
public:
    using AppException::AppException;
};

}  // namespace nivora
