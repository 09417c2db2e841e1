// The dashboard's figures against what SQLite itself needs for them. The program's figure is
// the dashboard repository's whole load, from the statements to the finished figures; the
// baseline, measured in the same process, runs hand-written statements that read the same
// rows, with each challan's balance worked out by a grouped join rather than through the
// challan_balances view, and adds nothing up outside SQLite.
//
//   dashboard_bench figure 9 <database>   (the school that engine_bench generates)
//
// scripts/bench.sh runs it in a process of its own, after the other figures.

#include "core/database/database.h"
#include "core/database/statement.h"
#include "core/fmt.h"
#include "core/utils/clock.h"
#include "features/dashboard/data/dashboard_repository.h"
#include "support/bench_figure.h"
#include "support/synthetic_school.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QVariant>

#include <cstdio>
#include <vector>

namespace nivora {
namespace {

// Runs a statement to its end, reading every row.
void drain(Database& database, const QString& sql, const QList<QVariant>& values = {}) {
    Statement rows = database.prepare(sql);
    for (int index = 0; index < values.size(); ++index) {
        const QVariant& value = values.at(index);
        if (value.typeId() == QMetaType::QString) {
            rows.bind(index + 1, value.toString());
        } else {
            rows.bind(index + 1, value.toLongLong());
        }
    }
    while (rows.step()) {
    }
}

// The dashboard's figures as one would write them by hand, each table read once: the month
// totals of all time, the small counts, and every challan's balance in one grouped join, read
// out row by row; no view and no repository in between.
void dashboardByHand(Database& database, const QDate& today) {
    const QDate thisMonth(today.year(), today.month(), 1);
    const QDate lastMonth = thisMonth.addMonths(-1);
    const QString endOfLastMonth = Fmt::iso(thisMonth.addDays(-1));
    for (const QDate& month : {thisMonth, lastMonth}) {
        const QString first = Fmt::iso(month);
        const QString next = Fmt::iso(month.addMonths(1));
        drain(database,
              QStringLiteral("SELECT (SELECT SUM(amount) FROM expenses"
                             "  WHERE expense_date >= ?1 AND expense_date < ?2),"
                             " (SELECT COUNT(*) FROM students"
                             "  WHERE admission_date >= ?1 AND admission_date < ?2);"),
              {first, next});
    }
    drain(database,
          QStringLiteral("SELECT (SELECT COUNT(*) FROM students WHERE status = 'active'),"
                         " (SELECT COUNT(DISTINCT student_id) FROM challans"
                         "  WHERE period_year = ?1 AND period_month = ?2);"),
          {thisMonth.year(), thisMonth.month()});
    drain(database,
          QStringLiteral("SELECT (SELECT SUM(net_payable) FROM challans WHERE issue_date <= ?1)"
                         " - (SELECT SUM(p.amount) FROM payments p"
                         "    JOIN challans c ON c.id = p.challan_id"
                         "    WHERE p.paid_on <= ?1 AND c.issue_date <= ?1);"),
          {endOfLastMonth});
    drain(database, QStringLiteral("SELECT period_year, period_month, SUM(net_payable)"
                                   " FROM challans GROUP BY 1, 2;"));
    drain(database,
          QStringLiteral("SELECT substr(paid_on, 1, 7), SUM(amount) FROM payments"
                         " WHERE credit_id IS NULL GROUP BY 1"
                         " UNION ALL SELECT substr(received_on, 1, 7), SUM(amount)"
                         " FROM advance_credits GROUP BY 1"
                         " UNION ALL SELECT substr(refunded_on, 1, 7), -SUM(amount)"
                         " FROM advance_refunds GROUP BY 1;"));
    drain(database,
          QStringLiteral("SELECT c.student_id, c.due_date, c.net_payable, COALESCE(p.paid, 0),"
                         " c.net_payable - COALESCE(p.paid, 0), s.class_id"
                         " FROM challans c JOIN students s ON s.id = c.student_id"
                         " LEFT JOIN (SELECT challan_id, SUM(amount) paid FROM payments"
                         "  GROUP BY challan_id) p ON p.challan_id = c.id;"));
}

BenchFigure dashboard(const QString& source) {
    BenchFigure figure{QStringLiteral("9. dashboard figures")};
    Database database = Database::open(source, Database::OpenMode::ReadOnly);
    // The last month billed, after its due date.
    const QDate today(SyntheticSchool::openYear(), SyntheticSchool::openMonth() - 1, 20);
    const Clock clock = Clock::fixedAt(QDateTime(today, QTime(10, 0)));
    DashboardRepository repository(database, clock);
    std::vector<double> program;
    std::vector<double> baseline;
    for (int round = 0; round < 7; ++round) {
        program.push_back(BenchFigure::milliseconds([&] { repository.load(); }));
        baseline.push_back(BenchFigure::milliseconds([&] { dashboardByHand(database, today); }));
    }
    figure.program = BenchFigure::median(program);
    figure.baseline = BenchFigure::median(baseline);
    return figure;
}

}  // namespace
}  // namespace nivora

int main(int argc, char** argv) {
    nivora::BenchFigure::prepareProcess();
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4 || arguments.at(1) != QLatin1String("figure") ||
        arguments.at(2) != QLatin1String("9")) {
        std::fprintf(stderr, "usage: dashboard_bench figure 9 <db>\n");
        return 2;
    }
    nivora::dashboard(arguments.at(3)).print();
    return 0;
}
