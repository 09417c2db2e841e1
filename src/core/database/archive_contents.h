#pragma once

#include "core/database/archived_challans.h"
#include "core/database/archived_numbers.h"
#include "core/database/archived_receipts.h"
#include "core/utils/date_range.h"

#include <QLatin1String>
#include <QList>

#include <optional>

namespace nivora {

class Database;

// What an archive file holds that its record in the live data answers for: the first and last
// of the dates that reports pick its rows by, the session whose challans it holds, the receipt
// and challan numbers it took of each month, every receipt number with its date, and every
// challan with its student and month.
//
// Read from whatever tables and columns the file has, so a file of an older version is read as
// it stands, whether or not its upgrade goes through; a part the file lacks is left out.
struct ArchiveContents {
    // Nothing when the file holds no dated row.
    std::optional<DateRange> dates;
    std::optional<qint64> sessionId;
    QList<ArchivedNumbers::Month> numbers;
    QList<ArchivedReceipts::Receipt> receipts;
    QList<ArchivedChallans::Challan> challans;

    // Reads the archive attached as `schema`: "archive" while it is written, "main" when the
    // file is opened on its own. Only reads.
    static ArchiveContents readFrom(const Database& database, QLatin1String schema);

    // Answers for these contents in the record of the archive `archiveId`, all or none: widens
    // its dates to cover them (never narrows them), names the session when the file does, and
    // stores the numbers, receipts and challans in place of any stored before.
    void record(Database& live, qint64 archiveId) const;
};

}  // namespace nivora
