#pragma once

#include <QList>

#include <algorithm>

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

// The least widths raised to the whole ones while `width` lasts, the part that needs the least
// more first and so on up to the one that needs the most: as many parts as can show their
// content whole do, rather than every part a little short. A part too wide for what is left
// keeps its least. Nothing is raised when the leasts alone take the width.
inline QList<double> wholeFirst(double width, const QList<double>& least,
                                const QList<double>& whole) {
    QList<double> widths = least;
    double spare = width;
    for (const double part : least) {
        spare -= part;
    }
    QList<qsizetype> order;
    for (qsizetype part = 0; part < least.size(); ++part) {
        order.append(part);
    }
    const auto more = [&](qsizetype part) {
        return std::max(0.0, whole.at(part) - least.at(part));
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype left, qsizetype right) { return more(left) < more(right); });
    for (const qsizetype part : order) {
        if (more(part) <= spare) {
            widths[part] += more(part);
            spare -= more(part);
        }
    }
    return widths;
}

}  // namespace nivora
