#pragma once

#include "core/printing/pdf_text_style.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

namespace nivora {

// One run of text as it was painted, in points from the top left of its page: where its
// baseline starts, the box its advance width and its font's ascent and descent take (measured
// with the writer's own metrics, after any shrinking to fit), and the clip it was painted
// under. Text whose box reaches outside its clip is cut off on paper.
struct PdfPlacedText {
    // From 1.
    int page = 1;
    QString text;
    PdfTextStyle style;
    QPointF baseline;
    // Below 1 when the text was shrunk to fit its cell.
    qreal scale = 1;
    QRectF box;
    std::optional<QRectF> clip;
};

}  // namespace nivora
