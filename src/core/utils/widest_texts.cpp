#include "core/utils/widest_texts.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>

namespace nivora {

namespace {

// What a whole text may measure beyond the sum of its characters: the rounding of each
// advance, and the odd pair a font spaces apart rather than together.
qreal slackOf(qreal price) {
    return 0.5 + price / 100;
}

// Whether a text of this price could be wider than `widest`.
bool couldBeWider(qreal price, qreal widest) {
    return price + slackOf(price) > widest;
}

// Each character's width, measured once: the digits, letters and marks of a column are few,
// its texts many.
class CharacterWidths {
public:
    explicit CharacterWidths(const WidestTexts::Measure& measure) : m_measure(measure) {
        m_latin.fill(-1);
    }

    qreal priceOf(QStringView text) {
        qreal price = 0;
        const QChar* at = text.constData();
        const QChar* const end = at + text.size();
        for (; at < end; ++at) {
            const char16_t code = at->unicode();
            if (code < m_latin.size()) {
                qreal& width = m_latin[code];
                if (width < 0) {
                    width = m_measure(QString(*at));
                }
                price += width;
                continue;
            }
            // A character outside the first page may take two code units.
            const qsizetype units =
                at->isHighSurrogate() && at + 1 < end && (at + 1)->isLowSurrogate() ? 2 : 1;
            const QString character(at, units);
            auto known = m_other.constFind(character);
            if (known == m_other.cend()) {
                known = m_other.insert(character, m_measure(character));
            }
            price += *known;
            at += units - 1;
        }
        return price;
    }

private:
    const WidestTexts::Measure& m_measure;
    std::array<qreal, 256> m_latin{};
    QHash<QString, qreal> m_other;
};

// How many of the texts that could be wider than the first one measured are looked at, the
// dearest first: a column that repeats one text throughout, or whose texts are all of one
// pattern, would otherwise be walked to its end.
constexpr qsizetype mostLookedAt = 16 * WidestTexts::mostMeasured;

}  // namespace

WidestTexts::WidestTexts(const QList<QStringView>& texts, const Measure& measure) {
    CharacterWidths characters(measure);
    QList<qreal> prices;
    prices.reserve(texts.size());
    qsizetype dearest = -1;
    for (qsizetype index = 0; index < texts.size(); ++index) {
        const QStringView text = texts.at(index);
        prices.append(text.isEmpty() ? -1 : characters.priceOf(text));
        if (prices.constLast() >= 0 && (dearest < 0 || prices.constLast() > prices.at(dearest))) {
            dearest = index;
        }
    }
    if (dearest < 0) {
        return;
    }
    m_candidates.append(texts.at(dearest).toString());
    m_widest = measure(m_candidates.constFirst());

    // Each text once: a text repeated a thousand times would otherwise fill every place
    // looked at and shut out a cheaper text that kerning leaves wider.
    QSet<QStringView> seen{texts.at(dearest)};
    QList<qsizetype> rivals;
    for (qsizetype index = 0; index < texts.size(); ++index) {
        if (prices.at(index) >= 0 && couldBeWider(prices.at(index), m_widest) &&
            !seen.contains(texts.at(index))) {
            seen.insert(texts.at(index));
            rivals.append(index);
        }
    }
    const auto dearer = [&prices](qsizetype left, qsizetype right) {
        return prices.at(left) > prices.at(right);
    };
    // Only the dearest are ever looked at: texts of one pattern all price alike, and sorting a
    // hundred thousand of them would cost more than the rest together.
    if (rivals.size() > mostLookedAt) {
        std::nth_element(rivals.begin(), rivals.begin() + mostLookedAt, rivals.end(), dearer);
        rivals.resize(mostLookedAt);
    }
    std::stable_sort(rivals.begin(), rivals.end(), dearer);
    for (const qsizetype index : rivals) {
        if (!couldBeWider(prices.at(index), m_widest) || m_candidates.size() >= mostMeasured) {
            break;
        }
        m_candidates.append(texts.at(index).toString());
        m_widest = std::max(m_widest, measure(m_candidates.constLast()));
    }
}

qreal WidestTexts::widestBy(const Measure& measure) const {
    qreal widest = 0;
    for (const QString& text : m_candidates) {
        widest = std::max(widest, measure(text));
    }
    return widest;
}

}  // namespace nivora
