#pragma once

#include <QList>

namespace nivora {

// Shares a width among parts by their weights, except that a part whose share would fall below
// its least takes its least and the others share what is left, again until no share falls
// short: a table column keeps the width its content needs, and the columns with room to spare
// give way first. The caller makes sure the width holds every least.
inline QList<double> leastShares(double width, const QList<double>& weights,
                                 const QList<double>& least) {
    QList<bool> taking(weights.size(), false);
    double rest = width;
    double shares = 0;
    for (bool settled = false; !settled;) {
        settled = true;
        rest = width;
        shares = 0;
        for (qsizetype part = 0; part < weights.size(); ++part) {
            if (taking.at(part)) {
                rest -= least.at(part);
            } else {
                shares += weights.at(part);
            }
        }
        for (qsizetype part = 0; part < weights.size(); ++part) {
            const double share = shares > 0 ? rest * weights.at(part) / shares : 0;
            if (!taking.at(part) && least.at(part) > 0 && share < least.at(part)) {
                taking[part] = true;
                settled = false;
            }
        }
    }
    QList<double> widths;
    widths.reserve(weights.size());
    for (qsizetype part = 0; part < weights.size(); ++part) {
        widths.append(taking.at(part) ? least.at(part)
                      : shares > 0    ? rest * weights.at(part) / shares
                                      : 0);
    }
    return widths;
}

}  // namespace nivora
