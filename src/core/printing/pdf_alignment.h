#pragma once

#include <Qt>

namespace nivora {

// The share of the free space that goes before content aligned this way: 0 at the start,
// one half centred, 1 at the end.
inline qreal pdfHorizontalShare(Qt::Alignment alignment) {
    if (alignment & Qt::AlignHCenter) {
        return 0.5;
    }
    return (alignment & Qt::AlignRight) ? 1.0 : 0.0;
}

inline qreal pdfVerticalShare(Qt::Alignment alignment) {
    if (alignment & Qt::AlignVCenter) {
        return 0.5;
    }
    return (alignment & Qt::AlignBottom) ? 1.0 : 0.0;
}

}  // namespace nivora
