#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace nivora {

// One band of a grouped report: the text the rows share in the group column, and the rows.
struct ReportGroup {
    QString label;
    QList<QStringList> rows;

    bool operator==(const ReportGroup&) const = default;
};

}  // namespace nivora
