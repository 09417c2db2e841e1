/*
 * Sets up the core providers: the database connection, the storage folder, and the backup, archive
 * and archive query services built from them, plus readers for the letterhead and for classes by
 * id. A database arrives only through the first constructor; without it, reading databaseProvider
 * throws StateException. Each service provider reads its inputs through context.watch, so it
 * depends on the providers it is built from.
 */
#include "core/core_providers.h"

#include "core/database/archive_query_service.h"
#include "core/database/archive_service.h"
#include "core/database/backup_service.h"
#include "core/state/state_exception.h"
#include "core/utils/logo_picker.h"

#include <QDir>
#include <QImage>

#include <exception>
#include <utility>

namespace nivora {

namespace {

// A blank folder falls back to the system's temporary directory; otherwise separators become "/"
// and cleanPath normalizes the path.
QString folderWithoutTrailingSeparator(const QString& folder) {
    if (folder.trimmed().isEmpty()) {
        return QDir::cleanPath(QDir::tempPath());
    }
    // cleanPath drops a trailing separator (and turns "\" into "/"), but keeps a root as it is.
    return QDir::cleanPath(QDir::fromNativeSeparators(folder));
}

}  // namespace

CoreProviders::CoreProviders(Database& database, const QString& storageDirectory, Clock clock)
    : CoreProviders(storageDirectory, std::move(clock)) {
    // Set after delegation; databaseProvider reads m_database only when it is called, so it sees
    // this pointer.
    m_database = &database;
}

CoreProviders::CoreProviders(const QString& storageDirectory, Clock clock)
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
      backupServiceProvider([this](ProviderContext& context) {
          Database* database = context.watch(databaseProvider);
          return std::make_shared<BackupService>(*database, context.watch(storageDirectoryProvider),
                                                 m_clock);
      }),
      archiveServiceProvider([this](ProviderContext& context) {
          return std::make_shared<ArchiveService>(*context.watch(databaseProvider), m_clock);
      }),
      archiveQueryProvider([this](ProviderContext& context) {
          Database* database = context.watch(databaseProvider);
          // The query service takes the archive service from archiveServiceProvider rather than
          // building its own.
          std::shared_ptr<const ArchiveService> archives = context.watch(archiveServiceProvider);
          return std::make_shared<ArchiveQueryService>(*database, std::move(archives),
                                                       context.watch(storageDirectoryProvider));
      }),
      m_storageDirectory(storageDirectory),
      m_clock(std::move(clock)) {}

Letterhead CoreProviders::letterhead(ProviderContext& context) {
    const QString storageDirectory = context.watch(storageDirectoryProvider);
    SchoolProfile profile = context.watch(schoolProfileRepositoryProvider)->load();
    std::optional<QByteArray> logo = LogoPicker::readBytes(profile.logoPath, storageDirectory);
    // A logo file that is no longer a picture (cut short, replaced by hand) is left off the
    // letterhead, so it can never stop a challan or receipt from printing.
    if (logo && QImage::fromData(*logo).isNull()) {
        logo.reset();
    }
    return {std::move(profile), std::move(logo)};
}

// Keys each class by its id, putting a class without one under 0; when reading the class list
// throws, the map is empty.
QMap<qint64, SchoolClass> CoreProviders::classesById(ProviderContext& context) {
    QMap<qint64, SchoolClass> byId;
    try {
        for (const SchoolClass& schoolClass : context.watch(classListProvider)) {
            byId.insert(schoolClass.id.value_or(0), schoolClass);
        }
    } catch (const std::exception&) {
        // Watched all the same: once the list reads again, the map follows.
    }
    return byId;
}

}  // namespace nivora
