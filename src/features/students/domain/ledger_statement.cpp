/*
 * Builds a statement's texts from a StudentLedger: the summary tiles, month headings, challan
 * status labels, plan tooltips and the flat list of lines. Amount tests compare against onePaisa,
 * so a zero amount picks the plain caption and any positive amount picks the one that carries the
 * amount.
 */
#include "features/students/domain/ledger_statement.h"

#include "core/fmt.h"
#include "features/students/domain/student_texts.h"

#include <QStringList>

namespace nivora {

namespace {

const QString separator = QStringLiteral("  ·  ");
const Money onePaisa(1);

}  // namespace

QList<LedgerTile> LedgerStatement::tiles(const StudentLedger& ledger) {
    // With no concession, the Billed caption counts months, e.g. three months gives "over 3
    // months"; otherwise it shows the concession amount. Received names a late amount only when
    // some arrears were cleared.
    QList<LedgerTile> shown{
        {QStringLiteral("Billed"), ledger.billed().format(),
         ledger.concession() < onePaisa
             ? QStringLiteral("over ") + StudentTexts::count(ledger.months.size(),
                                                             QStringLiteral("month"),
                                                             QStringLiteral("months"))
             : ledger.concession().format() + QStringLiteral(" concession allowed")},
        {QStringLiteral("Received"), ledger.paid().format(),
         ledger.arrearsCleared() < onePaisa
             ? QStringLiteral("against these challans")
             : ledger.arrearsCleared().format() + QStringLiteral(" of it late")},
        {QStringLiteral("Outstanding"), ledger.outstanding().format(),
         QStringLiteral("still to collect")},
    };
    // The advance tile is added only when at least a paisa is held, so the list holds three or
    // four tiles.
    if (ledger.advanceHeld() >= onePaisa) {
        shown.append({QStringLiteral("Advance held"), ledger.advanceHeld().format(),
                      QStringLiteral("settles months as they are billed")});
    }
    return shown;
}

QString LedgerStatement::asAt(const StudentLedger& ledger) {
    return QStringLiteral("as at ") + Fmt::date(ledger.today);
}

QString LedgerStatement::monthHeading(const LedgerMonth& month) {
    return Fmt::monthYear(month.challan.period()) + separator + month.challan.challanNo +
           QStringLiteral("  ·  due ") + Fmt::date(month.challan.dueDate);
}

QStringList LedgerStatement::shorterMonthHeadings(const LedgerMonth& month) {
    return {Fmt::monthYear(month.challan.period()) + separator + month.challan.challanNo,
            month.challan.challanNo};
}

QString LedgerStatement::advanceHeading() {
    return QStringLiteral("Advance paid  ·  drawn down as each month is billed");
}

QString LedgerStatement::statusLabel(const LedgerMonth& month, const QDate& today) {
    const ChallanStatus status = month.challan.statusOn(today);
    if (status == ChallanStatus::overdue) {
        // An overdue challan shows its daysOverdue count, e.g. 12 gives "12d overdue"; every other
        // status shows its own label.
        return QString::number(month.challan.daysOverdue(today)) + QStringLiteral("d overdue");
    }
    return status.label();
}

std::optional<QString> LedgerStatement::planAction(const LedgerMonth& month) {
    if (month.plan) {
        return QStringLiteral("Instalment plan");
    }
    if (month.challan.balance() >= onePaisa) {
        return QStringLiteral("Agree an instalment plan");
    }
    return std::nullopt;
}

QString LedgerStatement::details(const LedgerEntry& entry) {
    QStringList shown;
    for (const QString& line : entry.details) {
        // Blank and whitespace-only particulars are dropped, but the lines that are kept are
        // joined untrimmed.
        if (!line.trimmed().isEmpty()) {
            shown << line;
        }
    }
    return shown.join(separator);
}

QList<LedgerEntry> LedgerStatement::rows(const StudentLedger& ledger) {
    QList<LedgerEntry> all;
    // Each month's lines come first, in the ledger's month order, followed by one line for each
    // advance.
    for (const LedgerMonth& month : ledger.months) {
        all.append(month.entries);
    }
    for (const AdvanceCredit& advance : ledger.advances) {
        all.append(advance.entry());
    }
    return all;
}

}  // namespace nivora
