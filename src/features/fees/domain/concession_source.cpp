/*
 * Maps the two discount sources to their stored text and labels through one table that is read
 * both ways.
 */
#include "features/fees/domain/concession_source.h"

#include "features/fees/domain/value_texts.h"

namespace nivora {

namespace {

constexpr std::array<ValueTexts, 2> texts = {{
    {"manual", "Discount"},
    {"sibling", "Sibling discount"},
}};

}  // namespace

ConcessionSource ConcessionSource::fromDb(const QString& text) {
    // Stored text that matches no entry reads as manual, so an unknown source still loads.
    return valueStoredAs<Value>(texts, text).value_or(manual);
}

QString ConcessionSource::dbValue() const {
    return storedTextOf(texts, m_value);
}

QString ConcessionSource::label() const {
    return labelOf(texts, m_value);
}

}  // namespace nivora
