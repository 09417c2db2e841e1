#pragma once

#include "features/fees/domain/student_ledger.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace nivora {

// One figure over a student's statement: its label, the amount and the small line under it.
struct LedgerTile {
    QString label;
    QString value;
    QString caption;

    bool operator==(const LedgerTile&) const = default;
};

// The texts of a student's statement of account as the fee ledger tab shows it: the figures,
// each month's heading and status, and the particulars of each line.
class LedgerStatement {
public:
    LedgerStatement() = delete;

    // Billed, received and outstanding, and the advance held when there is any.
    static QList<LedgerTile> tiles(const StudentLedger& ledger);
    // "as at 15/05/2025": the day the ledger was built for.
    static QString asAt(const StudentLedger& ledger);
    // "May 2025  ·  QV-2505-0001  ·  due 10/05/2025".
    static QString monthHeading(const LedgerMonth& month);
    // The heading in a narrow pane, longest first: the due date goes before the month, and the
    // challan number, which the office reads out and searches by, stays whole to the last.
    static QStringList shorterMonthHeadings(const LedgerMonth& month);
    static QString advanceHeading();
    // The challan's status on the ledger's day: "12d overdue", or "Paid", "Part paid", "Unpaid".
    static QString statusLabel(const LedgerMonth& month, const QDate& today);
    // The tooltip of the month's instalment plan button: "Instalment plan" when the challan has
    // one, "Agree an instalment plan" while it still owes at least a paisa; nothing otherwise.
    static std::optional<QString> planAction(const LedgerMonth& month);
    // The line's further particulars, the blank ones left out, joined by "  ·  ".
    static QString details(const LedgerEntry& entry);
    // Every month's lines, then the line of each advance.
    static QList<LedgerEntry> rows(const StudentLedger& ledger);
};

}  // namespace nivora
