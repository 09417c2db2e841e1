#pragma once

#include <QString>

#include <optional>

namespace nivora {

// The one form in which CNICs and phone numbers are compared anywhere in the program: the
// ASCII digits 0 to 9 of the text, everything else dropped; nothing when fewer than seven
// remain. A number typed with or without its dashes gives the same key; digits of another
// script are not digits here, so they never match an ASCII number. No other rewriting: a
// leading country code stays.
std::optional<QString> matchKey(const std::optional<QString>& text);

}  // namespace nivora
