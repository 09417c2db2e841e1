#pragma once

#include <QtGlobal>

namespace nivora {

// How wide a table column or a row's slot is: a fixed number of points, a weighted share of
// the width the fixed and natural ones leave, or the natural width of its content.
class PdfWidth {
public:
    enum class Kind { fixed, flex, natural };

    static PdfWidth fixed(qreal points) { return PdfWidth(Kind::fixed, points); }
    static PdfWidth flex(qreal weight = 1) { return PdfWidth(Kind::flex, weight); }
    static PdfWidth natural() { return PdfWidth(Kind::natural, 0); }

    Kind kind() const { return m_kind; }
    // Points for a fixed width, the weight for a flexible one.
    qreal value() const { return m_value; }

    bool operator==(const PdfWidth& other) const = default;

private:
    PdfWidth(Kind kind, qreal value) : m_kind(kind), m_value(value) {}

    Kind m_kind;
    qreal m_value;
};

}  // namespace nivora
