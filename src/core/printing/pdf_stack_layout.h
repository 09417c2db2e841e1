#pragma once

#include "core/printing/pdf_layout.h"

#include <vector>

namespace nivora {

// A layout made of laid-out children at offsets from its top left: what rows, columns and
// boxes lay out to. Children that reach outside it are clipped when asked.
class PdfStackLayout : public PdfLayout {
public:
    struct Child {
        PdfLayoutPtr layout;
        QPointF offset;
    };

    PdfStackLayout(const QSizeF& size, std::vector<Child> children, bool clip = false);

    const std::vector<Child>& children() const { return m_children; }
    bool clips() const { return m_clip; }

    void paint(PdfPainter& painter, const QPointF& topLeft) const override;

protected:
    // Paints what lies under and over the children (fills and borders); nothing here.
    virtual void paintBackground(PdfPainter& painter, const QPointF& topLeft) const;
    virtual void paintForeground(PdfPainter& painter, const QPointF& topLeft) const;

private:
    std::vector<Child> m_children;
    bool m_clip;
};

}  // namespace nivora
