#include "core/money.h"

#include "core/money_exception.h"
#include "core/utils/digits.h"

#include <QtNumeric>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numeric>
#include <vector>

namespace nivora {

namespace {

constexpr quint64 maxMagnitude = static_cast<quint64>(std::numeric_limits<qint64>::max());

// |paisa| without the overflow that negating the smallest 64-bit value would be.
quint64 magnitudeOf(qint64 paisa) {
    return paisa < 0 ? quint64{0} - static_cast<quint64>(paisa) : static_cast<quint64>(paisa);
}

// Digits grouped in threes with ","; never the lakh style, never the system locale.
QString groupThousands(quint64 value) {
    const QString digits = QString::number(value);
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3);
    for (qsizetype index = 0; index < digits.size(); ++index) {
        if (index > 0 && (digits.size() - index) % 3 == 0) {
            grouped += QLatin1Char(',');
        }
        grouped += digits.at(index);
    }
    return grouped;
}

QString signPrefix(qint64 paisa) {
    return paisa < 0 ? QStringLiteral("-") : QString();
}

// The sign, the rupees (grouped in threes or not) and the paisa only when there are some.
QString numberText(qint64 paisa, bool grouped) {
    const quint64 magnitude = magnitudeOf(paisa);
    QString digits = grouped ? groupThousands(magnitude / 100) : QString::number(magnitude / 100);
    if (magnitude % 100 != 0) {
        digits += QStringLiteral(".%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    }
    return signPrefix(paisa) + digits;
}

// Exact decimal reading of a plain signed decimal in rupees into paisa, rounded half away
// from zero; nothing for any other text or a value beyond the 64-bit range.
std::optional<qint64> readPaisa(const QString& rawText) {
    QString text = rawText.trimmed();
    text.remove(QLatin1Char(','));
    qsizetype position = 0;
    bool negative = false;
    if (position < text.size()
        && (text.at(position) == QLatin1Char('-') || text.at(position) == QLatin1Char('+'))) {
        negative = text.at(position) == QLatin1Char('-');
        ++position;
    }
    quint64 rupees = 0;
    int digitCount = 0;
    for (; position < text.size() && isAsciiDigit(text.at(position)); ++position, ++digitCount) {
        const quint64 digit = static_cast<quint64>(text.at(position).unicode() - u'0');
        if (qMulOverflow(rupees, quint64{10}, &rupees) || qAddOverflow(rupees, digit, &rupees)
            || rupees > maxMagnitude / 100) {
            return std::nullopt;
        }
    }
    std::array<int, 3> fraction{0, 0, 0};
    if (position < text.size() && text.at(position) == QLatin1Char('.')) {
        ++position;
        for (int place = 0; position < text.size() && isAsciiDigit(text.at(position));
             ++position, ++place, ++digitCount) {
            if (place < 3) {
                fraction[static_cast<std::size_t>(place)] = text.at(position).unicode() - u'0';
            }
        }
    }
    if (position != text.size() || digitCount == 0) {
        return std::nullopt;
    }
    quint64 paisa = rupees * 100 + static_cast<quint64>(fraction[0] * 10 + fraction[1]);
    // Whatever follows the second decimal is at least half a paisa exactly when its first
    // digit is 5 or more.
    if (fraction[2] >= 5) {
        ++paisa;
    }
    if (paisa > maxMagnitude) {
        return std::nullopt;
    }
    const auto signedPaisa = static_cast<qint64>(paisa);
    return negative ? -signedPaisa : signedPaisa;
}

// The hundredths of a real number written as "#,##0.##": trailing zeros and a bare point
// dropped.
QString formatHundredths(quint64 hundredths) {
    QString text = groupThousands(hundredths / 100);
    const quint64 fraction = hundredths % 100;
    if (fraction != 0) {
        text += QLatin1Char('.');
        text += QString::number(fraction / 10);
        if (fraction % 10 != 0) {
            text += QString::number(fraction % 10);
        }
    }
    return text;
}

const std::array<const char*, 20> unitWords{
    "",        "One",     "Two",       "Three",    "Four",     "Five",    "Six",
    "Seven",   "Eight",   "Nine",      "Ten",      "Eleven",   "Twelve",  "Thirteen",
    "Fourteen", "Fifteen", "Sixteen",  "Seventeen", "Eighteen", "Nineteen"};
const std::array<const char*, 10> tensWords{"",      "",      "Twenty",  "Thirty", "Forty",
                                            "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};

QString wordsBelowHundred(quint64 number) {
    if (number < 20) {
        return QString::fromLatin1(unitWords.at(number));
    }
    QString words = QString::fromLatin1(tensWords.at(number / 10));
    if (number % 10 != 0) {
        words += QLatin1Char(' ') + QString::fromLatin1(unitWords.at(number % 10));
    }
    return words;
}

QString wordsBelowThousand(quint64 number) {
    QStringList parts;
    if (number / 100 > 0) {
        parts << QString::fromLatin1(unitWords.at(number / 100)) + QStringLiteral(" Hundred");
    }
    if (number % 100 > 0) {
        parts << wordsBelowHundred(number % 100);
    }
    return parts.join(QLatin1Char(' '));
}

// Crore, lakh, thousand and the rest. A count of crores of a thousand or more is itself
// spelled in the same system ("One Thousand Crore"), so no amount runs out of words.
QString wordsOfRupees(quint64 rupees) {
    QStringList groups;
    const quint64 crore = rupees / 10'000'000;
    const quint64 lakh = rupees % 10'000'000 / 100'000;
    const quint64 thousand = rupees % 100'000 / 1'000;
    const quint64 rest = rupees % 1'000;
    if (crore > 0) {
        groups << (crore < 1'000 ? wordsBelowThousand(crore) : wordsOfRupees(crore))
                      + QStringLiteral(" Crore");
    }
    if (lakh > 0) {
        groups << wordsBelowThousand(lakh) + QStringLiteral(" Lakh");
    }
    if (thousand > 0) {
        groups << wordsBelowThousand(thousand) + QStringLiteral(" Thousand");
    }
    if (rest > 0) {
        groups << wordsBelowThousand(rest);
    }
    return groups.join(QLatin1Char(' '));
}

qint64 checkedProduct(qint64 left, qint64 right) {
    qint64 product = 0;
    if (qMulOverflow(left, right, &product)) {
        throw MoneyException(QStringLiteral(
            "This calculation goes beyond the largest amount the program can hold."));
    }
    return product;
}

// Holds the product of any two amounts: a discount times a line's amount leaves the 64-bit
// range once both pass about Rs. 30 million, far below what an amount box takes.
__extension__ typedef __int128 WideProduct;

}  // namespace

Money Money::fromWholeRupees(qint64 rupees) {
    qint64 paisa = 0;
    if (qMulOverflow(rupees, qint64{100}, &paisa)) {
        throwOutOfRange();
    }
    return Money(paisa);
}

void Money::throwOutOfRange() {
    throw MoneyException(QStringLiteral("That amount is too large to work with."));
}

Money Money::fromRupees(double rupees) {
    if (!std::isfinite(rupees)) {
        throw MoneyException(QStringLiteral("That is not an amount of money."));
    }
    // The shortest fixed-point text that reads back as the same double: what was written.
    std::array<char, 400> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                            rupees, std::chars_format::fixed);
    if (error != std::errc()) {
        throwOutOfRange();
    }
    const std::optional<qint64> paisa = readPaisa(
        QString::fromLatin1(buffer.data(), static_cast<qsizetype>(end - buffer.data())));
    if (!paisa) {
        throwOutOfRange();
    }
    return Money(*paisa);
}

std::optional<Money> Money::parse(const QString& text) {
    const std::optional<qint64> paisa = readPaisa(text);
    if (!paisa) {
        return std::nullopt;
    }
    return Money(*paisa);
}

Money Money::wholeRupeesIn(const QString& text) {
    qint64 rupees = 0;
    bool any = false;
    for (const QChar character : text) {
        if (!isAsciiDigit(character)) {
            continue;
        }
        any = true;
        if (qMulOverflow(rupees, qint64{10}, &rupees)
            || qAddOverflow(rupees, qint64{character.unicode() - u'0'}, &rupees)
            || rupees > std::numeric_limits<qint64>::max() / 100) {
            return Money();
        }
    }
    return any ? Money(rupees * 100) : Money();
}

Money Money::operator+(Money other) const {
    qint64 result = 0;
    if (qAddOverflow(m_paisa, other.m_paisa, &result)) {
        throwOutOfRange();
    }
    return Money(result);
}

Money Money::operator-(Money other) const {
    qint64 result = 0;
    if (qSubOverflow(m_paisa, other.m_paisa, &result)) {
        throwOutOfRange();
    }
    return Money(result);
}

Money Money::operator-() const {
    return Money() - *this;
}

Money Money::operator*(qint64 factor) const {
    qint64 result = 0;
    if (qMulOverflow(m_paisa, factor, &result)) {
        throwOutOfRange();
    }
    return Money(result);
}

QString Money::formatNumber() const {
    return numberText(m_paisa, true);
}

QString Money::plainNumber() const {
    return numberText(m_paisa, false);
}

QString Money::format() const {
    const QString number = formatNumber();
    const bool negative = m_paisa < 0;
    return signPrefix(m_paisa) + QStringLiteral("Rs. ") + number.mid(negative ? 1 : 0)
           + QStringLiteral("/-");
}

QString Money::formatCompact() const {
    struct Scale {
        quint64 fromPaisa;
        quint64 paisaPerHundredth;  // the scale's unit in paisa, divided by 100
        const char* suffix;
    };
    static constexpr std::array<Scale, 4> scales{{{1'000'000'000, 10'000'000, " Cr"},
                                                  {10'000'000, 100'000, " Lac"},
                                                  {100'000, 1'000, "K"},
                                                  {0, 1, ""}}};
    const quint64 magnitude = magnitudeOf(m_paisa);
    const Scale& scale = *std::find_if(scales.begin(), scales.end(), [&](const Scale& each) {
        return magnitude >= each.fromPaisa;
    });
    // Rounded half away from zero to hundredths of the scaled number, after the scale is
    // chosen: 99,999 rupees shows as 100K.
    const quint64 hundredths =
        (magnitude + scale.paisaPerHundredth / 2) / scale.paisaPerHundredth;
    return signPrefix(m_paisa) + QStringLiteral("Rs. ") + formatHundredths(hundredths)
           + QLatin1String(scale.suffix);
}

QString Money::inWords() const {
    const QString prefix = m_paisa < 0 ? QStringLiteral("Minus ") : QString();
    const quint64 rupees = magnitudeOf(m_paisa) / 100;
    if (rupees == 0) {
        return prefix + QStringLiteral("Rupees Zero Only");
    }
    return prefix + QStringLiteral("Rupees ") + wordsOfRupees(rupees) + QStringLiteral(" Only");
}

Money Money::percentage(double percent) const {
    if (!std::isfinite(percent)) {
        throw MoneyException(QStringLiteral("That percentage is not a number."));
    }
    // Hundredths of a percent round like paisa of a rupee: exactly, halves away from zero.
    return percentageInHundredths(fromRupees(percent).paisa());
}

Money Money::percentageInHundredths(qint64 hundredths) const {
    const qint64 product = checkedProduct(m_paisa, hundredths);
    qint64 share = product / 10'000;
    const qint64 remainder = product % 10'000;
    if (remainder >= 5'000) {
        ++share;
    } else if (remainder <= -5'000) {
        --share;
    }
    return Money(share);
}

QList<Money> Money::spread(Money total, const QList<Money>& weights) {
    const Money weightTotal = sum(weights);
    if (weightTotal.m_paisa <= 0) {
        return QList<Money>(weights.size(), Money());
    }
    // A negative total is spread as its mirror image, so the shares still add up to it.
    if (total.isNegative()) {
        QList<Money> shares = spread(-total, weights);
        for (Money& share : shares) {
            share = -share;
        }
        return shares;
    }
    const qsizetype count = weights.size();
    QList<Money> shares(count);
    std::vector<qint64> remainders(static_cast<std::size_t>(count));
    Money handedOut;
    for (qsizetype index = 0; index < count; ++index) {
        const WideProduct scaled = WideProduct{total.m_paisa} * weights.at(index).m_paisa;
        // Floor division keeps every remainder in 0 .. W - 1, so the leftover below can never
        // be negative, even for a negative weight.
        WideProduct share = scaled / weightTotal.m_paisa;
        WideProduct remainder = scaled % weightTotal.m_paisa;
        if (remainder < 0) {
            remainder += weightTotal.m_paisa;
            --share;
        }
        // Only a negative weight can make one share larger than the total.
        if (share > std::numeric_limits<qint64>::max() ||
            share < std::numeric_limits<qint64>::min()) {
            throwOutOfRange();
        }
        shares[index] = Money(static_cast<qint64>(share));
        remainders[static_cast<std::size_t>(index)] = static_cast<qint64>(remainder);
        handedOut += shares.at(index);
    }
    std::vector<qsizetype> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), qsizetype{0});
    std::stable_sort(order.begin(), order.end(), [&](qsizetype left, qsizetype right) {
        return remainders[static_cast<std::size_t>(left)]
               > remainders[static_cast<std::size_t>(right)];
    });
    qint64 leftover = (total - handedOut).m_paisa;
    for (std::size_t next = 0; leftover > 0; ++next, --leftover) {
        shares[order[next % order.size()]] += Money(1);
    }
    return shares;
}

}  // namespace nivora
