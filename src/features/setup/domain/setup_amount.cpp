/*
 * Reads the text of one amount box into either a Money amount or the sentence that refuses it. The
 * checks run in order: an empty box, text Money cannot parse, a negative amount, then an amount
 * above largestRupees.
 */
#include "features/setup/domain/setup_amount.h"

#include "core/validate.h"

#include <QRegularExpression>

namespace nivora {

SetupAmount SetupAmount::read(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return {Money(), QString()};
    }
    const std::optional<Money> amount = Money::parse(trimmed);
    const Money largest = Money::fromRupees(largestRupees);
    if (!amount) {
        // Digits that Money cannot hold are a number too large, not a typing slip.
        static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
        // Commas are stripped first, so grouped digits such as "99,99,99,99,99,99,99,999" still
        // match the number pattern; the leading sign then picks which of the two sentences is
        // given.
        if (number.match(QString(trimmed).remove(QLatin1Char(','))).hasMatch()) {
            return {std::nullopt, trimmed.startsWith(QLatin1Char('-'))
                                      ? QStringLiteral("An amount cannot be below zero.")
                                      : QStringLiteral("An amount cannot be more than ") +
                                            largest.format() + QLatin1Char('.')};
        }
        // Anything else, such as a letter inside the digits, quotes the trimmed text back in the
        // sentence.
        return {std::nullopt, QLatin1Char('"') + trimmed +
                                  QStringLiteral("\" is not an amount. Type rupees, such as 1500 "
                                                 "or 1,500.50.")};
    }
    if (Validate::amount(trimmed)) {
        return {std::nullopt, QStringLiteral("An amount cannot be below zero.")};
    }
    // The cap is compared after parsing, so exactly 100,000,000 is accepted and 100,000,000.01 is
    // refused.
    if (*amount > largest) {
        return {std::nullopt, QStringLiteral("An amount cannot be more than ") + largest.format() +
                                  QLatin1Char('.')};
    }
    // On success the problem is left empty.
    return {amount, QString()};
}

}  // namespace nivora
