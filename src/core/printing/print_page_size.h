#pragma once

#include "core/printing/pdf_page_format.h"

#include <QList>
#include <QString>

#include <utility>

namespace nivora {

// The three paper sizes the printed documents are laid out for. The stored text is what the
// setting `challan_page_format` holds; the label is what the office sees.
class PrintPageSize {
public:
    enum class Value { a4, a5, letter };
    static constexpr Value a4 = Value::a4;
    static constexpr Value a5 = Value::a5;
    static constexpr Value letter = Value::letter;

    constexpr PrintPageSize(Value value) : m_value(value) {}  // NOLINT: a value converts freely

    Value value() const { return m_value; }
    QString label() const;
    QString dbValue() const;
    // Portrait paper with the size's own margins (documents usually set their own).
    PdfPageFormat pageFormat() const;

    // Every size, in the order a4, a5, letter.
    static QList<PrintPageSize> values();
    // The size whose stored text is exactly `text`; anything else, no text included, is A4.
    static PrintPageSize fromDb(const QString& text);
    // The size of a page format, whichever way round it is turned: the first size whose
    // shorter and longer sides are each within 3 points of the format's; else `fallback`.
    static PrintPageSize fromPdfFormat(const PdfPageFormat& format, PrintPageSize fallback);
    // The choices a print preview offers: label and page format, in the order of values().
    static QList<std::pair<QString, PdfPageFormat>> pageFormatChoices();

    bool operator==(const PrintPageSize& other) const = default;

private:
    Value m_value;
};

}  // namespace nivora
