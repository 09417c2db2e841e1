#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <compare>
#include <concepts>
#include <cstddef>
#include <functional>
#include <limits>
#include <optional>

namespace nivora {

// An amount of Pakistani rupees as a signed count of paisa (100 paisa = 1 rupee). Immutable;
// every operation returns a new value. Arithmetic is exact integer arithmetic; a result that
// would leave the 64-bit range throws MoneyException instead of wrapping round.
class Money {
public:
    constexpr Money() noexcept = default;
    constexpr explicit Money(qint64 paisa) noexcept : m_paisa(paisa) {}

    // Whole rupees.
    template <std::integral Rupees>
    static Money fromRupees(Rupees rupees) {
        if constexpr (std::is_signed_v<Rupees>) {
            return fromWholeRupees(static_cast<qint64>(rupees));
        } else {
            if (rupees > static_cast<std::make_unsigned_t<qint64>>(
                             std::numeric_limits<qint64>::max())) {
                throwOutOfRange();
            }
            return fromWholeRupees(static_cast<qint64>(rupees));
        }
    }
    // Rupees with a fraction, rounded to the nearest paisa with halves away from zero. The
    // number is taken at its shortest decimal spelling, so 1.005 gives 101 paisa as written,
    // not the 100 that its binary approximation 1.00499999... would give.
    static Money fromRupees(double rupees);

    // Reads an amount typed in rupees: white space around it and every "," are ignored; then
    // an optional sign, digits, and an optional "." with more digits ("1,250.50", "-5", ".5").
    // Digits past the paisa are rounded half away from zero. Anything else (letters, an
    // exponent, "inf", "nan", a number beyond the range) gives nothing.
    static std::optional<Money> parse(const QString& text);

    // Reads a box that takes whole rupees: every character other than 0 to 9 is dropped and
    // the rest read as rupees; nothing left, or a number beyond the range, reads as zero.
    static Money wholeRupeesIn(const QString& text);

    constexpr qint64 paisa() const noexcept { return m_paisa; }
    constexpr bool isNegative() const noexcept { return m_paisa < 0; }
    constexpr bool isZero() const noexcept { return m_paisa == 0; }

    Money operator+(Money other) const;
    Money operator-(Money other) const;
    Money operator-() const;
    Money operator*(qint64 factor) const;
    Money& operator+=(Money other) { return *this = *this + other; }
    Money& operator-=(Money other) { return *this = *this - other; }

    constexpr bool operator==(const Money&) const noexcept = default;
    constexpr std::strong_ordering operator<=>(const Money&) const noexcept = default;
    // Negative, zero or positive as the paisa compare.
    constexpr int compareTo(Money other) const noexcept {
        return m_paisa < other.m_paisa ? -1 : (m_paisa > other.m_paisa ? 1 : 0);
    }

    // "Rs. 1,234.50/-", "-Rs. 25,000/-": two decimals only when there are paisa.
    QString format() const;
    QString toString() const { return format(); }
    // The number of format() alone, without "Rs. " and "/-": "1,234.50", "-25,000".
    QString formatNumber() const;
    // The number as an amount box shows it for editing: rupees without grouping, the paisa
    // only when there are some ("1500", "1250.50", "-0.50"); parse() reads it back exactly.
    QString plainNumber() const;
    // The short form for tiles and chart labels: "Rs. 12.5 Lac", "Rs. 1.23K", "-Rs. 1.5K".
    QString formatCompact() const;
    // The whole rupees in words for printed documents: "Rupees One Lakh One Hundred Only".
    QString inWords() const;

    // The share of this amount at `percent` (12.5 means 12.5%), rounded to the nearest paisa
    // with halves away from zero.
    Money percentage(double percent) const;
    // The same with the percentage in hundredths of a percent (1250 = 12.5%), as it is stored.
    Money percentageInHundredths(qint64 hundredths) const;

    // Divides `total` over the weights in proportion to them so that the shares add up to
    // `total` exactly: largest remainders get the leftover paisa. One share per weight, in the
    // weights' order; all zero when the weights add up to nothing.
    static QList<Money> spread(Money total, const QList<Money>& weights);

    template <typename Range>
    static Money sum(const Range& amounts) {
        Money total;
        for (const Money& amount : amounts) {
            total += amount;
        }
        return total;
    }
    // The sum of one amount of each item: a member, a getter or any function of the item.
    template <typename Range, typename Amount>
    static Money sum(const Range& items, Amount amount) {
        Money total;
        for (const auto& item : items) {
            total += Money(std::invoke(amount, item));
        }
        return total;
    }

private:
    static Money fromWholeRupees(qint64 rupees);
    [[noreturn]] static void throwOutOfRange();

    qint64 m_paisa = 0;
};

inline size_t qHash(Money money, size_t seed = 0) noexcept {
    return ::qHash(money.paisa(), seed);
}

}  // namespace nivora

template <>
struct std::hash<nivora::Money> {
    std::size_t operator()(nivora::Money money) const noexcept {
        return std::hash<qint64>()(money.paisa());
    }
};
