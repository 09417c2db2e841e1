#pragma once

#include <QString>

#include <optional>

namespace nivora {

// The checks of the fields that recur across the program's forms. Each takes the field's
// text (a null text counts as empty) and gives nothing when it is acceptable, or the one
// sentence to show under the field.
class Validate {
public:
    Validate() = delete;

    // "<label> is required" for a text that is empty after trimming.
    static std::optional<QString> required(const QString& text, const QString& label);
    // An amount in rupees as the one typed-amount reading (TypedAmount) takes it: zero or
    // more, and no more than any amount box takes.
    static std::optional<QString> amount(const QString& text);
    // A Pakistani mobile number: 11 digits beginning "03", separators anywhere.
    static std::optional<QString> phone(const QString& text, bool required = false);
    // A CNIC (or another 13-digit number such as a B-Form, named by `label`): 13 digits with
    // dashes or spaces anywhere between them, and nothing else.
    static std::optional<QString> cnic(const QString& text, bool required = false,
                                       const QString& label = QStringLiteral("CNIC"));
};

}  // namespace nivora
