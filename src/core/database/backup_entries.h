#pragma once

#include <QString>

#include <optional>

namespace nivora {

// The entry names a backup ZIP holds and the storage-folder files they stand for. A backup
// handed to restore is outside input, so restore accepts exactly the names the backup writes
// and refuses every other one: no other folder, no "..", no drive or root, no backslash, and
// none of the program's own files such as "nivora.db".
class BackupEntries {
public:
    static constexpr const char* database = "database.db";
    static constexpr const char* manifest = "manifest.json";
    // Folder parts of the entry names; the receipts also live in a folder of this name in the
    // storage folder.
    static constexpr const char* archivesFolder = "archives";
    static constexpr const char* logoFolder = "logo";
    static constexpr const char* receiptsFolder = "receipts";

    enum class Kind { Database, Manifest, Archive, Logo, Receipt, Folder };

    struct Entry {
        Kind kind;
        // The file name the entry is written under: its last path component.
        QString fileName;
    };

    // What an entry name stands for, or nothing when restore must refuse it. The three folder
    // entries that ZIP tools add ("archives/", "logo/", "receipts/") count as folders.
    static std::optional<Entry> classify(const QString& entryName);

    // "session_" + letters, digits, "-" and "_" + ".db": the names the session archive gives
    // its files.
    static bool isArchiveFileName(const QString& name);
    // "school_logo" with an optional extension, as the logo picker names the logo.
    static bool isLogoFileName(const QString& name);
    // "exp_" + digits with an optional extension, as the receipt picker names receipts.
    static bool isReceiptFileName(const QString& name);

    // The entry name of a file of the given kind; `fileName` must pass the kind's check.
    static QString entryName(Kind kind, const QString& fileName);
};

}  // namespace nivora
