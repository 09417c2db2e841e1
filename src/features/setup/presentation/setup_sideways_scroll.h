#pragma once

#include <QScrollArea>

namespace nivora {

// A table of 130-pixel columns that scrolls sideways when it is wider than its card, and is as
// tall as the table (plus the scroll bar while one is needed), so the page scrolls it up and
// down with everything else.
class SetupSidewaysScroll : public QScrollArea {
    Q_OBJECT

public:
    explicit SetupSidewaysScroll(QWidget* table, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int neededHeight() const;
};

}  // namespace nivora
