#include "core/printing/pdf_layout_context.h"

#include <QPaintDevice>
#include <QStringList>

#include <mutex>

namespace nivora {

namespace {

QFont baseFont(const PdfTextStyle& style) {
    QFont font(PdfTextStyle::fontFamily());
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(style.size);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    // Unhinted outlines give the fractional advances the PDF is written with.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

}  // namespace

PdfLayoutContext::PdfLayoutContext(QPaintDevice& device)
    : m_device(device), m_unitsPerPoint(device.logicalDpiX() / 72.0) {
    // Where the family is not installed (an office PC without it), fall back to the faces
    // it is metric-compatible with, so the layout holds.
    static std::once_flag substitutions;
    std::call_once(substitutions, [] {
        QFont::insertSubstitutions(PdfTextStyle::fontFamily(),
                                   {QStringLiteral("Arial"), QStringLiteral("Helvetica")});
    });
}

const QFont& PdfLayoutContext::font(const PdfTextStyle& style) const {
    return entry(style).font;
}

qreal PdfLayoutContext::textWidth(const QString& text, const PdfTextStyle& style) const {
    if (text.isEmpty()) {
        return 0;
    }
    const FontEntry& font = entry(style);
    auto known = font.widths.constFind(text);
    if (known == font.widths.cend()) {
        known = font.widths.insert(text, font.metrics.horizontalAdvance(text));
    }
    return *known / m_unitsPerPoint;
}

qreal PdfLayoutContext::ascent(const PdfTextStyle& style) const {
    return entry(style).metrics.ascent() / m_unitsPerPoint;
}

qreal PdfLayoutContext::descent(const PdfTextStyle& style) const {
    return entry(style).metrics.descent() / m_unitsPerPoint;
}

const PdfLayoutContext::FontEntry& PdfLayoutContext::entry(const PdfTextStyle& style) const {
    const FontKey key{style.size, style.bold, style.italic, style.letterSpacing};
    auto found = m_fonts.find(key);
    if (found != m_fonts.end()) {
        return found->second;
    }
    QFont font(baseFont(style), &m_device);
    if (style.letterSpacing != 0) {
        font.setLetterSpacing(QFont::AbsoluteSpacing,
                              style.letterSpacing * m_unitsPerPoint / letterSpacingUnit());
        // Kerning makes the gaps uneven, and text extractors then read the wider gaps as
        // spaces between words; spaced capitals read better without it anyway.
        font.setKerning(false);
    }
    QFontMetricsF metrics(font, &m_device);
    return m_fonts.try_emplace(key, FontEntry{font, metrics}).first->second;
}

qreal PdfLayoutContext::letterSpacingUnit() const {
    // Qt scales absolute letter spacing by a factor of its own on high-resolution devices;
    // measure what one unit adds on this device, once.
    if (m_letterSpacingUnit == 0) {
        QFont plain(baseFont(PdfTextStyle{}), &m_device);
        plain.setKerning(false);
        QFont spaced = plain;
        spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
        const QString sample = QStringLiteral("HHHH");
        const qreal added = QFontMetricsF(spaced, &m_device).horizontalAdvance(sample) -
                            QFontMetricsF(plain, &m_device).horizontalAdvance(sample);
        m_letterSpacingUnit = added > 0 ? added / sample.size() : 1.0;
    }
    return m_letterSpacingUnit;
}

}  // namespace nivora
