#pragma once

#include "core/database/database.h"

#include <QString>

#include <memory>
#include <optional>

namespace nivora {

// Finds the storage folder, swaps in a restore staged by the previous run, opens
// "nivora.db", configures the connection, upgrades the schema and looks after the archive
// files of archived sessions. The program holds one, reached through instance(); tests make
// their own over a temporary folder.
class AppDatabase {
public:
    static constexpr const char* fileName = "nivora.db";
    static constexpr const char* restoreFileName = "nivora.db.restore";
    // The archive, logo and receipt files of a staged restore wait here, laid out as in the
    // backup ("archives/", "logo/", "receipts/"), until they are swapped in with the database.
    static constexpr const char* restoreFilesFolderName = "nivora.db.restore-files";

    static AppDatabase& instance();

    // An empty folder means the platform's per-user application-data folder.
    explicit AppDatabase(QString storageDirectory = QString());

    // The storage folder, created with its parents when missing.
    QString storageDirectory() const;

    // Opens the database once and keeps it for the life of the object; later calls return the
    // same connection.
    Database& open();

    bool isOpen() const { return m_connection != nullptr; }
    // The full path of the database file, known from the moment open() computes it.
    std::optional<QString> databasePath() const { return m_path; }

    // Opens, configures and upgrades the database at `path`. A file that is not a database, is
    // damaged or comes from a later version of the program stops here with a sentence for the
    // user (AppException), and nothing is written into it.
    static Database openAt(const QString& path);
    static void configure(Database& database);
    // Swaps in a staged restore: the old database goes, the staged archive, logo and receipt
    // files each replace the file of its name, then the staged database takes the old one's
    // name. A staged database that is damaged or of a later version is refused before anything
    // is deleted or moved. A later failure leaves the rest staged, so the next start carries on
    // where this one stopped. Staged files without a staged database, left by a staging that
    // stopped part-way, are deleted.
    static bool applyPendingRestore(const QString& folder);
    static void reconcileArchivePaths(Database& database, const QString& folder);
    // Upgrades every archive file to the current schema; a record whose file has not yet been
    // read for the dates, session, numbers and receipts it holds gets them from the file as it
    // stands, whether or not its upgrade goes through. Archive files outside `folder`,
    // missing, damaged, of a later version, or failing their upgrade for any reason are left
    // as they are: one damaged archive never stops the program from starting.
    static void upgradeArchives(Database& database, const QString& folder);

    // Ends the program's use of the database before the process ends (the restart a staged
    // restore asks for): the write-ahead log is copied into the database file and emptied,
    // then the connection is closed. A checkpoint that cannot finish (another program reading
    // the file) still closes the connection, and SQLite copies the log at the next open.
    // Nothing may read `database` afterwards.
    static void closeCleanly(Database& database);

private:
    static void moveStagedFiles(const QString& folder);
    static void readContents(Database& database, qint64 archiveId, const QString& path);

    QString m_requestedDirectory;
    std::optional<QString> m_path;
    std::unique_ptr<Database> m_connection;
};

}  // namespace nivora
