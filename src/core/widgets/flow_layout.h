#pragma once

#include <QLayout>
#include <QList>

namespace nivora {

// Lays its items out left to right and starts a new line where the next item would not fit:
// a line of chips, pills or fields that wraps with the width it is given.
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget* parent = nullptr, int horizontalSpacing = 6,
                        int verticalSpacing = 6);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    // Where an item shorter than its line stands: centred on the line (the default), or on its
    // foot with Qt::AlignBottom, so labelled fields of different heights line up by their boxes.
    // With Qt::AlignRight each line ends at the right edge (a row of commands).
    // With Qt::AlignRight each line ends at the right edge instead of starting at the left.
    void setLineAlignment(Qt::Alignment alignment) { m_lineAlignment = alignment; }

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items in `rect` (only measures when `place` is false); returns the height.
    int arrange(const QRect& rect, bool place) const;

    QList<QLayoutItem*> m_items;
    int m_horizontalSpacing;
    int m_verticalSpacing;
    Qt::Alignment m_lineAlignment = Qt::AlignVCenter;
};

}  // namespace nivora
