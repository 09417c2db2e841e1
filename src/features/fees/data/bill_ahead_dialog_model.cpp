/*
 * Lists and stores the unbilled months of one student's session. load builds a draft for every
 * month through StudentBilling, keeps the billable ones in order, and remembers why the first
 * month with no challan cannot be billed. The labels and total read that list. bill commits the
 * drafts one at a time, removing each only after it is stored, and adds every stored month to a
 * count kept across runs. load must run before the list or bill mean anything.
 */
#include "features/fees/data/bill_ahead_dialog_model.h"

#include "core/core_providers.h"
#include "core/fmt.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/data/refresh_fees.h"
#include "features/fees/domain/challan_builder.h"

#include <QSet>
#include <QStringList>

#include <utility>

namespace nivora {

BillAheadDialogModel::BillAheadDialogModel(CoreProviders& core, FeeProviders& fees, Student student)
    : m_billing(core, fees, std::move(student)), m_fees(fees), m_core(core) {}

QString BillAheadDialogModel::title() const {
    return QStringLiteral("Bill the rest of the session for ") + m_billing.student().fullName();
}

void BillAheadDialogModel::load() {
    const Session session = m_billing.session();
    const QList<ChallanDraft> all = m_billing.drafts(session, m_billing.months(session));
    // Months that already have a challan are not what keeps the others from being billed.
    const QSet<QString> billedMonths =
        m_fees.challanRepository().billedPeriods(*m_billing.student().id());
    m_drafts.clear();
    m_blocked.reset();
    // Only the first blocked month's reason is kept, and only from months that have no challan
    // yet.
    for (const ChallanDraft& draft : all) {
        if (draft.isBillable()) {
            m_drafts.append(draft);
        } else if (!m_blocked && !billedMonths.contains(ChallanBuilder::periodKey(
                                     draft.periodYear, draft.periodMonth))) {
            m_blocked = draft.skipReason;
        }
    }
    // A read that throws before this point leaves the list and the flag as they were.
    m_loaded = true;
}

QString BillAheadDialogModel::nothingToBillText() const {
    if (m_blocked) {
        return QStringLiteral("Nothing to bill: ") + *m_blocked + QLatin1Char('.');
    }
    return QStringLiteral("Every month of this session is already billed.");
}

QString BillAheadDialogModel::monthLabel(const ChallanDraft& draft) {
    // The first three letters of the month name and the year: month 4 of 2025 gives "Apr 2025".
    return Fmt::monthName(draft.periodMonth).left(3) + QLatin1Char(' ') +
           QString::number(draft.periodYear);
}

QString BillAheadDialogModel::linesText(const ChallanDraft& draft) {
    QStringList descriptions;
    for (const ChallanItem& item : draft.items) {
        descriptions.append(item.description);
    }
    return descriptions.join(QStringLiteral(", "));
}

QString BillAheadDialogModel::monthsText(int count) {
    return QString::number(count) +
           (count == 1 ? QStringLiteral(" month") : QStringLiteral(" months"));
}

Money BillAheadDialogModel::total() const {
    return Money::sum(m_drafts, &ChallanDraft::netPayable);
}

QString BillAheadDialogModel::billLabel() const {
    return QStringLiteral("Bill ") + monthsText(static_cast<int>(m_drafts.size()));
}

std::optional<QString> BillAheadDialogModel::storedText() const {
    if (m_billed == 0) {
        return std::nullopt;
    }
    return monthsText(m_billed) +
           QStringLiteral(" billed before the failure. The months below are not billed yet.");
}

int BillAheadDialogModel::bill() {
    int stored = 0;
    try {
        // A draft leaves the list only after its commit returns, so a commit that throws leaves
        // the failed month first for the next run.
        while (!m_drafts.isEmpty()) {
            // Each month is its own write, with the settings as they are now.
            m_billed += m_fees.challanRepository().commit({m_drafts.constFirst()},
                                                          m_core.appSettingsProvider.read());
            m_drafts.removeFirst();
            ++stored;
        }
    } catch (...) {
        // The months stored stay stored; what shows them must read them again.
        if (stored > 0) {
            refreshFees(m_fees);
        }
        throw;
    }
    refreshFees(m_fees);
    return m_billed;
}

}  // namespace nivora
