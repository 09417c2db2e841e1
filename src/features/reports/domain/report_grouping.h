#pragma once

#include "core/utils/report_table.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace nivora {

// The order of a band's key: a number (a month, an aging band) or a text (a class); the keys
// of one grouping are all of one kind.
using GroupOrder = std::variant<qint64, QString>;
// From a group cell's text to its order.
using GroupOrderFunction = std::function<GroupOrder(const QString& key)>;

// How a grouped report orders its bands so they read naturally: classes in the school's own
// order, months in calendar order, aging bands from "Not yet due" to "Over 90 days", anything
// else by plain text. The rows are then cut into bands where the group cell changes
// (ReportTable::groups).
class ReportGrouping {
public:
    ReportGrouping() = delete;

    // Class label ("name - section") to its order key.
    using ClassKeys = QHash<QString, QString>;

    // Rows in band order: the rows of each distinct text of the group column together, the
    // bands sorted by the order function (plain text order without one, character by
    // character), the rows within a band in the order given. Bands whose keys order equally
    // keep the order in which they first appear. Without a group column, the rows unchanged.
    template <typename Row, typename Cells>
    static QList<Row> inGroups(const QList<Row>& rows, std::optional<int> groupColumn,
                               Cells cellsOf, const std::optional<GroupOrderFunction>& orderOf) {
        if (!groupColumn) {
            return rows;
        }
        QStringList keys;
        QHash<QString, QList<Row>> byKey;
        for (const Row& row : rows) {
            const QString key = ReportTable::cell(cellsOf(row), *groupColumn);
            auto found = byKey.find(key);
            if (found == byKey.end()) {
                keys.append(key);
                found = byKey.insert(key, {});
            }
            found->append(row);
        }
        std::vector<std::pair<GroupOrder, QString>> ordered;
        ordered.reserve(static_cast<size_t>(keys.size()));
        for (const QString& key : keys) {
            ordered.emplace_back(orderOf ? (*orderOf)(key) : GroupOrder(key), key);
        }
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        QList<Row> result;
        result.reserve(rows.size());
        for (const auto& entry : ordered) {
            result.append(byKey.value(entry.second));
        }
        return result;
    }

    // The text in lower case with every run of up to eight digits padded with "0" to eight,
    // so "Class 9" sorts before "Class 10".
    static QString natural(const QString& text);
    // A month cell ("Mar 2025") as year × 12 + month index from 0; 2^30, after every month,
    // for any other text.
    static qint64 monthOrder(const QString& key);
    // The position of an aging band label from "Not yet due" (0) to "Over 90 days" (4); 5 for
    // any other text.
    static qint64 agingOrder(const QString& key);
    // A class's key: its sort order padded with "0" to eight characters, "|", the natural name,
    // "|", the natural section.
    static QString classKey(const QString& name, const QString& section, qint64 sortOrder);
    // The label's key; a class known to none of the keys (one that exists only in an archive)
    // comes after every known class, by its natural label.
    static QString classOrder(const ClassKeys& keys, const QString& label);
};

}  // namespace nivora
