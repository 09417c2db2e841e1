#pragma once

#include "core/widgets/themed_label.h"

class QPainter;

namespace nivora {

// What a chart shows without data: the message centred, in small muted text.
class NoDataLabel : public ThemedLabel {
    Q_OBJECT

public:
    explicit NoDataLabel(const QString& message, QWidget* parent = nullptr)
        : ThemedLabel(message, TextStyle::caption, ThemeColor::textTertiary, parent) {
        setAlignment(Qt::AlignCenter);
        setWordWrap(true);
    }
};

// The same message painted into a box, for charts that paint themselves.
void paintNoData(QPainter& painter, const QRectF& box, const QString& message);

}  // namespace nivora
