#pragma once

#include "core/database/archive_query_service.h"
#include "core/utils/date_range.h"
#include "core/utils/report_table.h"
#include "features/reports/domain/group_by.h"
#include "features/reports/domain/report_grouping.h"
#include "features/reports/domain/report_kind.h"
#include "features/reports/domain/report_request.h"
#include "features/reports/domain/status_filter.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <optional>

namespace nivora {

class Clock;
class LedgerRepository;

// Runs the report a request names and returns its table. Every statement goes through the
// archive query service: "{db}." before each table, "?" parameters, a mapper from a result row
// to the report's row. A report that reads archives runs its statements over the request's
// range with query(run, ..., range); build() then sets the table's sources from that range and
// adds a note for each archive that could not be read, so the report methods never do.
//
// The conventions every report follows: dates go to the database as "yyyy-MM-dd" (a QDate
// parameter is sent so) and stamps are compared by their first ten characters; cells use Fmt,
// Money::format, ReportTexts::billingMonth and PaymentMethod labels; the class filter appends
// classCondition() to every arm and binds the id there; the subtitle's parts are joined by
// ReportTexts::subtitle; a status filter keeps rows by StatusFilter::keeps of the status cell
// and adds its label to the subtitle; a grouping reorders the rows with grouped() and sets
// the group column; the totals row has a cell per heading; a report that cannot run without
// an input returns needsInput().
class ReportRepository {
public:
    // `ledgers` may be nothing; only the Student Fee Statement uses it. `clock` must outlive
    // the repository.
    ReportRepository(std::shared_ptr<const ArchiveQueryService> archiveQuery,
                     std::shared_ptr<const LedgerRepository> ledgers, const Clock& clock);

    // Runs the request's report as of now. A database error on the live data passes on.
    ReportTable build(const ReportRequest& request) const;

    // The grouping a report runs with: the request's when its kind offers it, else none.
    static GroupBy effectiveGrouping(ReportKind kind, GroupBy groupBy);
    // How the bands of a grouping are ordered: months in calendar order, aging bands from
    // "Not yet due", classes in the school's order (reading the live classes once); nothing,
    // meaning plain text order, for any other grouping.
    std::optional<GroupOrderFunction> orderFor(GroupBy groupBy) const;
    // Every live class's label with its order key; of two classes with one label, the one
    // read last.
    ReportGrouping::ClassKeys classKeys() const;

    // The class filter's condition, added to the WHERE of every arm of a statement.
    static QString classCondition() { return QStringLiteral("AND s.class_id = ? "); }
    // The class condition when a class is chosen, else nothing.
    static QString classFilter(std::optional<qint64> classId) {
        return classId ? classCondition() : QString();
    }
    // The table of a report that cannot run without an input: its title, the subtitle saying
    // what to choose, its headers, and nothing else.
    static ReportTable needsInput(ReportKind kind, const QString& subtitle,
                                  const QStringList& headers = {});

private:
    // What one run of a report gathers while it reads.
    struct Run {
        QDateTime now;
        // The range its archives were read over, when it read any.
        std::optional<DateRange> archiveRange;
        QList<UnreadArchive> unread;
    };

    ReportTable dispatch(Run& run, const ReportRequest& request, GroupBy groupBy) const;

    // A statement over the live data only.
    template <typename Mapper>
    auto query(Run&, Mapper mapper, const QString& sql, const QVariantList& args = {}) const {
        return m_archiveQuery->run(std::move(mapper), sql, args);
    }
    // A statement over the live data and the archives the range touches.
    template <typename Mapper>
    auto query(Run& run, Mapper mapper, const QString& sql, const QVariantList& args,
               const DateRange& range) const {
        run.archiveRange = range;
        return m_archiveQuery->run(std::move(mapper), sql, args, range, run.unread);
    }
    // The rows in band order for the grouping (see ReportGrouping::inGroups).
    template <typename Row, typename Cells>
    QList<Row> grouped(const QList<Row>& rows, std::optional<int> groupColumn, Cells cellsOf,
                       GroupBy groupBy) const {
        return ReportGrouping::inGroups(rows, groupColumn, std::move(cellsOf),
                                        groupColumn ? orderFor(groupBy) : std::nullopt);
    }

    // The reports, one per kind, each reading only the inputs its kind asks for.
    ReportTable dailyCollection(Run& run, const QDate& from, const QDate& to,
                                std::optional<qint64> classId, GroupBy groupBy) const;
    ReportTable defaulters(Run& run, const QDateTime& today, std::optional<qint64> classId,
                           GroupBy groupBy) const;
    ReportTable classWise(Run& run) const;
    ReportTable studentLedger(Run& run, std::optional<qint64> studentId, const QDateTime& today,
                              StatusFilter status, GroupBy groupBy) const;
    ReportTable studentStatement(Run& run, std::optional<qint64> studentId, const QDateTime& today,
                                 GroupBy groupBy) const;
    ReportTable feeRegister(Run& run, const QDate& from, const QDate& to, const QDateTime& today,
                            std::optional<qint64> classId, StatusFilter status,
                            GroupBy groupBy) const;
    ReportTable chargeRecovery(Run& run, const std::optional<QString>& charge,
                               std::optional<qint64> classId, const QDate& from, GroupBy groupBy,
                               bool includeUnbilled, StatusFilter status, const QDate& to) const;
    ReportTable expenseRegister(Run& run, const QDate& from, const QDate& to,
                                GroupBy groupBy) const;
    ReportTable expensesVsCollection(Run& run, const QDate& from, const QDate& to) const;
    ReportTable birthdayList(Run& run, const QDate& from, const QDate& to,
                             std::optional<qint64> classId, GroupBy groupBy) const;
    ReportTable voidedReceipts(Run& run, const QDate& from, const QDate& to) const;
    ReportTable concessionRegister(Run& run, const QDate& from, const QDate& to,
                                   std::optional<qint64> classId, GroupBy groupBy) const;
    ReportTable adjustments(Run& run, const QDate& from, const QDate& to) const;

    // The ledger's subtitle: name, father, class and GR number of a live student.
    QString studentName(Run& run, qint64 studentId) const;

    std::shared_ptr<const ArchiveQueryService> m_archiveQuery;
    std::shared_ptr<const LedgerRepository> m_ledgers;
    const Clock& m_clock;
};

}  // namespace nivora
