#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

namespace nivora {

// The texts of a long column that can be its widest, found without measuring every one: the
// daily collection of a large school lists a hundred thousand receipts or more, each with a
// stamp and a challan number of its own, and shaping each text to measure it would stall the
// screen for seconds.
//
// Each text is first priced as the sum of its characters' widths, each character measured
// once; kerning only ever brings a text in from that, by a pixel or two. The texts are then
// measured whole from the dearest down until no text left could be wider than the widest
// found, or until mostMeasured distinct texts have been measured: texts that price alike
// there (stamps and numbers of one pattern in a font whose digits are all one width) differ by
// their kerning alone.
class WidestTexts {
public:
    // A text's width in the font the column is shown in.
    using Measure = std::function<qreal(const QString&)>;

    static constexpr qsizetype mostMeasured = 64;

    // `texts` may repeat and may hold empty texts, which are left out; views of a long report's
    // cells, so that nothing is copied.
    WidestTexts(const QList<QStringView>& texts, const Measure& measure);

    // The texts measured, the dearest first; empty when every text is.
    const QStringList& candidates() const { return m_candidates; }
    // The width of the widest text; 0 when every text is empty.
    qreal widest() const { return m_widest; }
    // The widest candidate as `measure` measures it: the column's widest in another size of
    // the same face, where every text keeps its place among the others.
    qreal widestBy(const Measure& measure) const;

private:
    QStringList m_candidates;
    qreal m_widest = 0;
};

}  // namespace nivora
