#pragma once

#include "core/printing/pdf_text_style.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>

#include <map>
#include <tuple>

class QPaintDevice;

namespace nivora {

// What laying out needs of the device the document is painted on: its units per point and
// fonts measured with its own metrics (never the screen's, or text that fits on screen
// would clip in print). Fonts are made once per style and kept, and so is the width of each
// text measured in a style: a document repeats its labels, headings and amounts on every
// page, and measuring runs the text shaper.
class PdfLayoutContext {
public:
    explicit PdfLayoutContext(QPaintDevice& device);

    QPaintDevice& device() const { return m_device; }
    qreal unitsPerPoint() const { return m_unitsPerPoint; }

    // The font of a style, sized for the device.
    const QFont& font(const PdfTextStyle& style) const;
    // Widths and heights in points.
    qreal textWidth(const QString& text, const PdfTextStyle& style) const;
    qreal ascent(const PdfTextStyle& style) const;
    qreal descent(const PdfTextStyle& style) const;

private:
    struct FontEntry {
        QFont font;
        QFontMetricsF metrics;
        // In device units, by text.
        mutable QHash<QString, qreal> widths{};
    };
    using FontKey = std::tuple<qreal, bool, bool, qreal>;

    const FontEntry& entry(const PdfTextStyle& style) const;
    qreal letterSpacingUnit() const;

    QPaintDevice& m_device;
    qreal m_unitsPerPoint;
    mutable qreal m_letterSpacingUnit = 0;
    mutable std::map<FontKey, FontEntry> m_fonts;
};

}  // namespace nivora
