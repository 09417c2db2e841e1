#pragma once

#include "core/utils/app_exception.h"

#include <QString>

#include <exception>

namespace nivora {

// Runs one write of an area and returns what it returns. The area's own refusals (`Exception`)
// pass on unchanged; any other failure, a database error included, becomes `Exception` with
// `prefix` followed by the failure's own words ("Could not delete the family: ..."), so the
// screen that asked always has one sentence to show.
template <typename Exception, typename Body>
auto runAreaWrite(const QString& prefix, Body&& body) {
    try {
        return body();
    } catch (const Exception&) {
        throw;
    } catch (const std::exception& error) {
        throw Exception(prefix + AppException::sentenceOf(error));
    }
}

}  // namespace nivora
