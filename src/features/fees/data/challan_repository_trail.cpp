#include "features/fees/data/challan_repository.h"

#include "core/academics/fee_code.h"
#include "core/database/database.h"
#include "core/database/statement.h"
#include "core/fmt.h"

namespace nivora {

ChallanFeeTrails ChallanRepository::feeTrailsFor(qint64 studentId) const {
    ChallanFeeTrails trails;
    // The code is derived as the trail is read, so a head renamed or recoded since billing
    // shows its current code on earlier months too.
    Statement lines = m_database.prepare(
        QStringLiteral("SELECT i.challan_id, i.description, h.name AS head_name, h.short_code"
                       " FROM challan_items i JOIN challans c ON c.id = i.challan_id"
                       " LEFT JOIN fee_heads h ON h.id = i.fee_head_id"
                       " WHERE c.student_id = ? ORDER BY i.id;"));
    lines.bindAll(studentId);
    while (lines.step()) {
        const std::optional<QString> headName = lines.optionalText(QStringLiteral("head_name"));
        const QString code =
            feeCodeFor(headName.value_or(lines.text(QStringLiteral("description"))),
                       lines.optionalText(QStringLiteral("short_code")).value_or(QString()));
        QStringList& codes = trails[lines.integer(QStringLiteral("challan_id"))].feeCodes;
        if (!codes.contains(code)) {
            codes.append(code);
        }
    }
    // By date, so each list comes out in calendar order whatever order the payments were
    // entered in.
    Statement payments = m_database.prepare(QStringLiteral(
        "SELECT p.challan_id, p.paid_on FROM payments p JOIN challans c ON c.id = p.challan_id"
        " WHERE c.student_id = ? ORDER BY p.paid_on, p.id;"));
    payments.bindAll(studentId);
    while (payments.step()) {
        const QDate paidOn = *Fmt::parseIso(payments.text(QStringLiteral("paid_on")));
        const QDate month(paidOn.year(), paidOn.month(), 1);
        QList<QDate>& months = trails[payments.integer(QStringLiteral("challan_id"))].paidMonths;
        if (!months.contains(month)) {
            months.append(month);
        }
    }
    return trails;
}

}  // namespace nivora
