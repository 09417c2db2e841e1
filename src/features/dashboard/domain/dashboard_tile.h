#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace nivora {

struct DashboardStats;

// One headline figure of the dashboard as its tile shows it.
struct DashboardTile {
    QString label;
    // Already formatted.
    QString value;
    QString caption;
    // A fraction (0.12 = 12%); nothing shows no arrow.
    std::optional<double> change;
    bool riseIsGood = true;

    bool operator==(const DashboardTile&) const = default;

    // The dashboard's three rows of tiles for the figures.
    static QList<QList<DashboardTile>> rowsFor(const DashboardStats& stats);
    // A rate as a whole percentage ("85%"), or "—" when there is none.
    static QString rateText(std::optional<double> rate);
};

}  // namespace nivora
