#pragma once

#include "features/fees/domain/receipt.h"

#include <QString>

#include <memory>
#include <optional>
#include <utility>

namespace nivora {

class ArchiveQueryService;
class Database;

// Reads a receipt back whole for printing. One receipt number can cover challans of two
// sessions, and archiving the older one moves that part of the receipt into its archive file:
// a receipt an archive may hold part of is then read from the live data together with each
// archive that holds part of it, or may (one whose file has not been read for its receipts),
// read-only, so that it prints as it did before archiving. Any other receipt is read from the
// live data alone, and no archive is opened.
class ReceiptReader {
public:
    // `archives` is nothing where the live data alone is read.
    ReceiptReader(Database& database, std::shared_ptr<const ArchiveQueryService> archives)
        : m_database(database), m_archives(std::move(archives)) {}

    // The printable receipt across every student on it; nothing when no live payment and no
    // live advance carries the number. What is still owed is the live figure. Throws
    // ChallanPrintException when an archive that may hold part of the receipt cannot be read,
    // rather than give a receipt that lacks money; database errors on the live data pass on.
    std::optional<Receipt> byNo(const QString& receiptNo) const;

private:
    Database& m_database;
    std::shared_ptr<const ArchiveQueryService> m_archives;
};

}  // namespace nivora
