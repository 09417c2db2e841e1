#pragma once

#include <QStringList>
#include <QWidget>

namespace nivora {

class DataGridView;

// The totals row under a report's grid: a rule on its top edge, then one semi-bold cell per
// total, each standing under its column of the grid (amounts at the right) and moving with
// the grid when it scrolls sideways, cut with an ellipsis when it does not fit.
class ReportTotalsLine : public QWidget {
    Q_OBJECT

public:
    static constexpr int verticalPadding = 8;

    explicit ReportTotalsLine(const DataGridView& grid, QWidget* parent = nullptr);

    void setTotals(const QStringList& totals);
    const QStringList& totals() const { return m_totals; }

    // The semi-bold the totals are painted in.
    static QFont totalsFont();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const DataGridView& m_grid;
    QStringList m_totals;
};

}  // namespace nivora
