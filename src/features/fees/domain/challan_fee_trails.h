#pragma once

#include "features/fees/domain/challan_fee_trail.h"

#include <QHash>
#include <QList>

namespace nivora {

// The fee trails of a student's challans by challan id, keeping the order in which the
// challans were first met.
class ChallanFeeTrails {
public:
    // The challan ids, in the order first met.
    const QList<qint64>& challanIds() const { return m_order; }
    bool contains(qint64 challanId) const { return m_trails.contains(challanId); }
    // The trail of the challan; two empty lists for a challan without one.
    ChallanFeeTrail value(qint64 challanId) const { return m_trails.value(challanId); }
    qsizetype size() const { return m_order.size(); }
    bool isEmpty() const { return m_order.isEmpty(); }

    // The challan's trail, added at the end when the challan is new.
    ChallanFeeTrail& operator[](qint64 challanId) {
        if (!m_trails.contains(challanId)) {
            m_order.append(challanId);
        }
        return m_trails[challanId];
    }

    bool operator==(const ChallanFeeTrails&) const = default;

private:
    QList<qint64> m_order;
    QHash<qint64, ChallanFeeTrail> m_trails;
};

}  // namespace nivora
