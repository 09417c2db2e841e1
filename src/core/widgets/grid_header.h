#pragma once

#include <QWidget>

namespace nivora {

class DataGridView;

// The data grid's header row: 36 pixels, the column labels in the caption style at weight 600
// and the secondary colour, over a divider. It uses the list's width, so labels stand over
// their cells, and it does not react to clicks.
class GridHeader : public QWidget {
    Q_OBJECT

public:
    explicit GridHeader(const DataGridView& grid);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const DataGridView& m_grid;
};

}  // namespace nivora
