#pragma once

#include <QIcon>
#include <QRectF>

#include <functional>

class QPainter;

namespace nivora {

// An icon drawn by a function each time it is shown, at the size asked: it takes the colours
// of the theme in use when painted, so a switch between light and dark recolours it.
class PaintedIcon {
public:
    using Paint = std::function<void(QPainter& painter, const QRectF& box, QIcon::Mode mode)>;

    PaintedIcon() = delete;

    static QIcon make(Paint paint);
};

}  // namespace nivora
