#include "features/alerts/data/alert_repository.h"

#include "core/database/database.h"
#include "core/fmt.h"
#include "core/utils/clock.h"

#include <algorithm>

namespace nivora {

std::optional<AlertSeverity> AlertRepository::grade(int days, int warningDays, int criticalDays) {
    if (days >= criticalDays) {
        return AlertSeverity::critical;
    }
    // Past due at all is overdue, whatever the warning setting says.
    if (days >= warningDays || days >= 1) {
        return AlertSeverity::warning;
    }
    if (days >= -dueSoonDays) {
        return AlertSeverity::info;
    }
    return std::nullopt;
}

AlertSummary AlertRepository::load() const {
    const QDate today = m_clock.today();
    // A plan is kept while what has been paid towards it (agreed less the challan's balance)
    // covers every instalment due by today; its challan then raises no alert. The kept plans
    // are found inside the statement itself, so no id is ever written into its text. The
    // positive balances are worked out once, before they are grouped: the shell's badge asks
    // for this after every fee write.
    Statement rows = m_database.prepare(QStringLiteral(
        "WITH kept AS ("
        "  SELECT p.challan_id FROM installment_plans p"
        "  JOIN installment_plan_items i ON i.plan_id = p.id"
        "  JOIN challan_balances kb ON kb.id = p.challan_id"
        "  GROUP BY p.id"
        "  HAVING COALESCE(SUM(i.amount), 0) - kb.balance"
        "   >= COALESCE(SUM(CASE WHEN i.due_date <= ? THEN i.amount ELSE 0 END), 0)),"
        " owing AS MATERIALIZED ("
        "  SELECT id, student_id, due_date, balance FROM challan_balances WHERE balance > 0)"
        " SELECT s.id, s.full_name, s.father_name, s.gr_no, s.guardian_phone,"
        "        s.status,"
        "        cl.name || ' - ' || cl.section AS class_name,"
        "        SUM(b.balance) outstanding, COUNT(*) unpaid,"
        "        MIN(b.due_date) oldest_due"
        " FROM owing b"
        " JOIN students s ON s.id = b.student_id"
        " JOIN classes cl ON cl.id = s.class_id"
        " WHERE b.id NOT IN (SELECT challan_id FROM kept)"
        " GROUP BY s.id;"));
    rows.bindAll(Fmt::iso(today));

    AlertSummary summary;
    while (rows.step()) {
        const std::optional<QDate> oldest = Fmt::parseIso(rows.text(QStringLiteral("oldest_due")));
        const int days = static_cast<int>(oldest.value_or(today).daysTo(today));
        const std::optional<AlertSeverity> severity =
            grade(days, m_settings.alertWarningDays(), m_settings.alertCriticalDays());
        if (!severity) {
            continue;
        }
        summary.alerts.append(
            {rows.integer(QStringLiteral("id")), rows.text(QStringLiteral("full_name")),
             rows.text(QStringLiteral("father_name")), rows.text(QStringLiteral("gr_no")),
             rows.text(QStringLiteral("class_name")),
             rows.optionalText(QStringLiteral("guardian_phone")),
             Money(rows.integer(QStringLiteral("outstanding"))), days,
             static_cast<int>(rows.integer(QStringLiteral("unpaid"))), *severity,
             StudentStatus::fromDb(rows.text(QStringLiteral("status")))});
    }
    std::stable_sort(summary.alerts.begin(), summary.alerts.end(),
                     [](const FeeAlert& first, const FeeAlert& second) {
                         if (first.days != second.days) {
                             return first.days > second.days;
                         }
                         return first.outstanding > second.outstanding;
                     });
    for (const FeeAlert& alert : summary.alerts) {
        if (alert.severity != AlertSeverity::info) {
            summary.outstanding += alert.outstanding;
        }
    }
    return summary;
}

}  // namespace nivora
