#pragma once

#include <QString>

#include <exception>

namespace nivora {

// The sentence a settings card shows for a failure: the program's own refusals as they are
// (they are finished sentences), SQLite's words and any other error after `prefix`, which
// names the action that failed ("Could not save this setting: ").
QString failureSentence(const std::exception& error, const QString& prefix);

}  // namespace nivora
