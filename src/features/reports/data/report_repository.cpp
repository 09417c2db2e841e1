/*
 * Implements the shared parts of ReportRepository: running a request, choosing the grouping,
 * ordering group bands and reading class order keys. build() makes one Run stamped with the
 * clock's time. It hands the request to the report method its kind names, with the grouping that
 * kind allows. Afterwards it turns what the run recorded about archives into the table's sources
 * and notes.
 */
#include "features/reports/data/report_repository.h"

#include "core/database/statement.h"
#include "core/utils/clock.h"
#include "features/fees/data/ledger_repository.h"

#include <utility>

namespace nivora {

ReportRepository::ReportRepository(std::shared_ptr<const ArchiveQueryService> archiveQuery,
                                   std::shared_ptr<const LedgerRepository> ledgers,
                                   const Clock& clock)
    : m_archiveQuery(std::move(archiveQuery)), m_ledgers(std::move(ledgers)), m_clock(clock) {}

GroupBy ReportRepository::effectiveGrouping(ReportKind kind, GroupBy groupBy) {
    // Example: a grouping by month on a kind that does not offer it runs with none.
    return kind.offers(groupBy) ? groupBy : GroupBy(GroupBy::none);
}

ReportTable ReportRepository::needsInput(ReportKind kind, const QString& subtitle,
                                         const QStringList& headers) {
    ReportTable table;
    table.title = kind.title();
    table.subtitle = subtitle;
    table.headers = headers;
    return table;
}

ReportTable ReportRepository::build(const ReportRequest& request) const {
    // now is taken once, so every date and "today" inside one run refer to the same moment.
    Run run{m_clock.now(), std::nullopt, {}};
    ReportTable table = dispatch(run, request, effectiveGrouping(request.kind, request.groupBy));
    // Only the ranged query overload sets archiveRange. A report that reads live data alone gets
    // no sources.
    if (run.archiveRange) {
        table.sources = m_archiveQuery->sourcesFor(*run.archiveRange, run.unread);
    }
    // One note is added per archive the run could not read. unread is filled only through the
    // ranged query.
    for (const UnreadArchive& archive : run.unread) {
        table.notes.append(archive.note());
    }
    return table;
}

ReportTable ReportRepository::dispatch(Run& run, const ReportRequest& request,
                                       GroupBy groupBy) const {
    const QDate& from = request.from;
    const QDate& to = request.to;
    switch (request.kind) {
        case ReportKind::dailyCollection:
            return dailyCollection(run, from, to, request.classId, groupBy);
        case ReportKind::defaulterList:
            // Reports without a date range are run as of the run's single now.
            return defaulters(run, run.now, request.classId, groupBy);
        case ReportKind::classWise:
            return classWise(run);
        case ReportKind::studentLedger:
            return studentLedger(run, request.studentId, run.now, request.status, groupBy);
        case ReportKind::studentStatement:
            return studentStatement(run, request.studentId, run.now, groupBy);
        case ReportKind::feeRegister:
            return feeRegister(run, from, to, run.now, request.classId, request.status, groupBy);
        case ReportKind::chargeRecovery:
            return chargeRecovery(run, request.charge, request.classId, from, groupBy,
                                  request.includeUnbilled, request.status, to);
        case ReportKind::expenseRegister:
            return expenseRegister(run, from, to, groupBy);
        case ReportKind::expensesVsCollection:
            return expensesVsCollection(run, from, to);
        case ReportKind::birthdayList:
            return birthdayList(run, from, to, request.classId, groupBy);
        case ReportKind::voidedReceipts:
            return voidedReceipts(run, from, to);
        case ReportKind::concessionRegister:
            return concessionRegister(run, from, to, request.classId, groupBy);
        case ReportKind::adjustments:
            return adjustments(run, from, to);
    }
    // Reached only for a kind value outside the cases above. It gives a table with just the kind's
    // title.
    return needsInput(request.kind, QString());
}

std::optional<GroupOrderFunction> ReportRepository::orderFor(GroupBy groupBy) const {
    switch (groupBy) {
        case GroupBy::month:
            return GroupOrderFunction(
                [](const QString& key) { return GroupOrder(ReportGrouping::monthOrder(key)); });
        case GroupBy::aging:
            return GroupOrderFunction(
                [](const QString& key) { return GroupOrder(ReportGrouping::agingOrder(key)); });
        case GroupBy::klass:
            // The class keys are read once, when the function is made, and captured by value, so
            // ordering each key does not query again.
            return GroupOrderFunction([keys = classKeys()](const QString& key) {
                return GroupOrder(ReportGrouping::classOrder(keys, key));
            });
        default:
            return std::nullopt;
    }
}

ReportGrouping::ClassKeys ReportRepository::classKeys() const {
    const auto classes = m_archiveQuery->run(
        [](const Statement& row, const QString&) {
            const QString name = row.text(QStringLiteral("name"));
            const QString section = row.text(QStringLiteral("section"));
            // Each label is "name - section". For example, name "Five" and section "A" give "Five
            // - A".
            return std::pair(
                name + QStringLiteral(" - ") + section,
                ReportGrouping::classKey(name, section, row.integer(QStringLiteral("sort_order"))));
        },
        QStringLiteral("SELECT name, section, sort_order FROM {db}.classes;"));
    ReportGrouping::ClassKeys keys;
    for (const auto& [label, key] : classes) {
        // For a repeated label, insert replaces the earlier key, so the row read last wins.
        keys.insert(label, key);
    }
    return keys;
}

}  // namespace nivora
