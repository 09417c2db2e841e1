// The dashboard's figures against the same figures written by hand. The program's figure is
// the dashboard repository's whole load; the baseline, measured in the same process, runs
// hand-written statements for every figure, with each challan's balance worked out once by a
// grouped join rather than through the challan_balances view.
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

// The dashboard's figures as one would write them by hand: each challan's balance worked out
// once with a grouped join, and every figure that reads balances taken from that one pass.
void dashboardByHand(Database& database, const QDate& today) {
    const QDate thisMonth(today.year(), today.month(), 1);
    const QDate lastMonth = thisMonth.addMonths(-1);
    const QString endOfLastMonth = Fmt::iso(thisMonth.addDays(-1));
    const QString todayIso = Fmt::iso(today);
    auto key = [](const QDate& month) { return month.toString(QStringLiteral("yyyy-MM")); };
    for (const QDate& month : {thisMonth, lastMonth}) {
        drain(database,
              QStringLiteral("SELECT (SELECT SUM(net_payable) FROM challans"
                             "  WHERE period_year = ?1 AND period_month = ?2),"
                             " (SELECT COUNT(DISTINCT student_id) FROM challans"
                             "  WHERE period_year = ?1 AND period_month = ?2),"
                             " (SELECT SUM(amount) FROM payments WHERE credit_id IS NULL"
                             "  AND paid_on BETWEEN ?3 || '-01' AND ?3 || '-31'),"
                             " (SELECT SUM(amount) FROM advance_credits"
                             "  WHERE received_on BETWEEN ?3 || '-01' AND ?3 || '-31'),"
                             " (SELECT SUM(amount) FROM advance_refunds"
                             "  WHERE refunded_on BETWEEN ?3 || '-01' AND ?3 || '-31'),"
                             " (SELECT SUM(amount) FROM expenses"
                             "  WHERE expense_date BETWEEN ?3 || '-01' AND ?3 || '-31'),"
                             " (SELECT COUNT(*) FROM students"
                             "  WHERE admission_date BETWEEN ?3 || '-01' AND ?3 || '-31');"),
              {month.year(), month.month(), key(month)});
    }
    drain(database, QStringLiteral("SELECT COUNT(*) FROM students WHERE status = 'active';"));
    drain(database,
          QStringLiteral("SELECT (SELECT SUM(net_payable) FROM challans WHERE issue_date <= ?1)"
                         " - (SELECT SUM(p.amount) FROM payments p"
                         "    JOIN challans c ON c.id = p.challan_id"
                         "    WHERE p.paid_on <= ?1 AND c.issue_date <= ?1);"),
          {endOfLastMonth});
    const QString balances = QStringLiteral(
        "WITH paid AS (SELECT challan_id, SUM(amount) paid FROM payments GROUP BY challan_id),"
        " b AS (SELECT c.id, c.student_id, c.due_date, c.net_payable,"
        "  COALESCE(paid.paid, 0) paid, c.net_payable - COALESCE(paid.paid, 0) balance"
        "  FROM challans c LEFT JOIN paid ON paid.challan_id = c.id) ");
    // Outstanding, both defaulter counts and the aging bands in one pass.
    drain(database,
          balances +
              QStringLiteral("SELECT SUM(balance),"
                             " COUNT(DISTINCT CASE WHEN due_date < ?1 THEN student_id END),"
                             " COUNT(DISTINCT CASE WHEN due_date < ?2 THEN student_id END),"
                             " SUM(CASE WHEN due_date >= ?1 THEN balance END),"
                             " SUM(CASE WHEN julianday(?1) - julianday(due_date) BETWEEN 1 AND 30"
                             "  THEN balance END),"
                             " SUM(CASE WHEN julianday(?1) - julianday(due_date) BETWEEN 31 AND 60"
                             "  THEN balance END),"
                             " SUM(CASE WHEN julianday(?1) - julianday(due_date) BETWEEN 61 AND 90"
                             "  THEN balance END),"
                             " SUM(CASE WHEN julianday(?1) - julianday(due_date) > 90"
                             "  THEN balance END)"
                             " FROM b WHERE balance > 0;"),
          {todayIso, endOfLastMonth});
    drain(database, balances + QStringLiteral("SELECT s.class_id, SUM(b.net_payable), SUM(b.paid),"
                                              " COUNT(DISTINCT b.student_id) FROM b"
                                              " JOIN students s ON s.id = b.student_id"
                                              " GROUP BY s.class_id ORDER BY 2 DESC;"));
    drain(database,
          balances + QStringLiteral("SELECT s.full_name, s.father_name, s.gr_no, cl.name,"
                                    " cl.section, SUM(b.balance) owed, COUNT(*), MIN(b.due_date)"
                                    " FROM b JOIN students s ON s.id = b.student_id"
                                    " JOIN classes cl ON cl.id = s.class_id"
                                    " WHERE b.balance > 0 AND b.due_date < ?1"
                                    " GROUP BY s.id ORDER BY owed DESC LIMIT 10;"),
          {todayIso});
    drain(database, QStringLiteral("SELECT period_year, period_month, SUM(net_payable)"
                                   " FROM challans GROUP BY 1, 2;"));
    drain(database, QStringLiteral("SELECT substr(paid_on, 1, 7), SUM(amount) FROM payments"
                                   " WHERE credit_id IS NULL GROUP BY 1"
                                   " UNION ALL SELECT substr(received_on, 1, 7), SUM(amount)"
                                   " FROM advance_credits GROUP BY 1"
                                   " UNION ALL SELECT substr(refunded_on, 1, 7), -SUM(amount)"
                                   " FROM advance_refunds GROUP BY 1;"));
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
