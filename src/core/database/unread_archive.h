#pragma once

#include <QString>

namespace nivora {

// An archived session whose file a report could not read, so its rows are not in the report.
// The report says so in a note rather than failing, and leaves the session out of its sources.
struct UnreadArchive {
    enum class Reason {
        // Nothing is at the recorded path.
        missing,
        // The recorded path leads out of the storage folder; such a file is never opened.
        outsideStorage,
        // The file is there but is no database SQLite can read (cut short, overwritten, from
        // a later version); `detail` says what was found.
        unreadable,
    };

    // The session's label, as the archive list shows it.
    QString name;
    QString filePath;
    Reason reason = Reason::missing;
    QString detail;

    // One sentence for the report: which session is left out, and why.
    QString note() const;
    // Why, as the end of a sentence: "its archive file … is missing".
    QString problem() const;

    bool operator==(const UnreadArchive&) const = default;
};

}  // namespace nivora
