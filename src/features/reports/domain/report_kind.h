#pragma once

#include "features/reports/domain/group_by.h"
#include "features/reports/domain/report_control.h"

#include <QList>
#include <QString>

#include <array>

namespace nivora {

// The thirteen reports of the owner's catalogue, in the order of the Type box. Each has a
// title (also the table's title and the export file's name), a one-sentence description, the
// inputs it asks for and the groupings it offers.
class ReportKind {
public:
    enum Value {
        dailyCollection,
        defaulterList,
        classWise,
        studentLedger,
        studentStatement,
        feeRegister,
        chargeRecovery,
        expenseRegister,
        expensesVsCollection,
        birthdayList,
        voidedReceipts,
        concessionRegister,
        adjustments,
    };

    constexpr ReportKind(Value value) : m_value(value) {}  // NOLINT: converts like an enum

    constexpr operator Value() const { return m_value; }

    static constexpr std::array<Value, 13> all() {
        return {dailyCollection,      defaulterList, classWise,      studentLedger,
                studentStatement,     feeRegister,   chargeRecovery, expenseRegister,
                expensesVsCollection, birthdayList,  voidedReceipts, concessionRegister,
                adjustments};
    }

    QString title() const;
    QString description() const;
    // The inputs it asks for, in the order of ReportControl.
    QList<ReportControl> controls() const;
    bool asks(ReportControl control) const;
    bool needsDateRange() const { return asks(ReportControl::dateRange); }
    // The groupings it offers, in the order of its Group by box; always begins with none. A
    // kind that offers only none shows no Group by box.
    QList<GroupBy> groupings() const;
    bool offers(GroupBy groupBy) const { return groupings().contains(groupBy); }

private:
    Value m_value;
};

}  // namespace nivora
