#pragma once

#include "core/database/archive_query_service.h"
#include "core/database/archive_service.h"
#include "features/fees/data/challan_repository.h"
#include "features/fees/data/installment_plan_repository.h"
#include "features/fees/data/ledger_repository.h"
#include "features/reports/data/report_repository.h"
#include "support/report_school.h"

#include <gtest/gtest.h>

#include <QDate>

#include <memory>

namespace nivora {

// The reports of the school with a session archived (ReportSchool), run as the reports page
// runs them: through the archive query service, with the student ledger, on the school's
// clock.
class ReportsOnSchool : public ::testing::Test {
protected:
    ReportsOnSchool()
        : repository(std::make_shared<ArchiveQueryService>(
                         school.database(),
                         std::make_shared<ArchiveService>(school.database(), school.clock()),
                         school.folder()),
                     ledgers(), school.clock()) {}

    // A request for the kind over the range, with every other input at its first value.
    ReportRequest request(ReportKind kind, const QDate& from = QDate(2025, 3, 1),
                          const QDate& to = QDate(2025, 5, 31)) {
        ReportRequest request = ReportRequest::first(school.clock().today());
        request.kind = kind;
        request.from = from;
        request.to = to;
        return request;
    }

    // Every row's text in one column.
    static QStringList column(const ReportTable& table, int index) {
        QStringList texts;
        for (const QStringList& row : table.rows) {
            texts.append(ReportTable::cell(row, index));
        }
        return texts;
    }

    // The bands' labels and sizes, as "label (n)".
    static QStringList bands(const ReportTable& table) {
        QStringList labels;
        for (const ReportGroup& group : table.groups()) {
            labels.append(QStringLiteral("%1 (%2)").arg(group.label).arg(group.rows.size()));
        }
        return labels;
    }

    static const QStringList& both() {
        static const QStringList sources{"Current data", "2024-25"};
        return sources;
    }

    testing::ReportSchool school;
    ReportRepository repository;

private:
    std::shared_ptr<const LedgerRepository> ledgers() {
        auto challans = std::make_shared<ChallanRepository>(school.database(), school.clock());
        auto plans = std::make_shared<InstallmentPlanRepository>(school.database(), school.clock());
        return std::make_shared<LedgerRepository>(school.database(), challans, plans,
                                                  school.clock());
    }
};

}  // namespace nivora
