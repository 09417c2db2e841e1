#include "core/database/app_scope.h"

#include "core/state/state_exception.h"

#include <QDir>

#include <utility>

namespace nivora {

namespace {

QString folderWithoutTrailingSeparator(const QString& folder) {
    if (folder.trimmed().isEmpty()) {
        return QDir::cleanPath(QDir::tempPath());
    }
    // cleanPath drops a trailing separator (and turns "\" into "/"), but keeps a root as it is.
    return QDir::cleanPath(QDir::fromNativeSeparators(folder));
}

}  // namespace

AppScope::AppScope(Database& database, const QString& storageDirectory, Clock clock)
    : AppScope(storageDirectory, std::move(clock)) {
    m_database = &database;
}

AppScope::AppScope(const QString& storageDirectory, Clock clock)
    : databaseProvider([this]() -> Database* {
          if (m_database == nullptr) {
              throw StateException(QStringLiteral(
                  "databaseProvider was read without being overridden. Start-up must open "
                  "AppDatabase and pass its connection to the root provider container as its "
                  "override."));
          }
          return m_database;
      }),
      storageDirectoryProvider(
          [this] { return folderWithoutTrailingSeparator(m_storageDirectory); }),
      m_storageDirectory(storageDirectory),
      m_clock(std::move(clock)) {}

}  // namespace nivora
