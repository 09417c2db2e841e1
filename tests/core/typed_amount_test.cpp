// The one reading of a typed amount, which every amount box of the program goes through: one
// row per input the office may type or paste, with what each box and form makes of it.
#include "core/typed_amount.h"
#include "core/validate.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace nivora {
namespace {

using Kind = TypedAmount::Kind;

// Each row is read twice, by TypedAmount::read and by Validate::amount, so the amount boxes and
// the expense forms' validator are held to the same inputs; the row's kind decides which refusal
// sentence is expected.
TEST(TypedAmountTest, EveryHostileInputReadsOneWayWithOneSentence) {
    // Shared tail of both too-large sentences; the refusal and the validator each put their own
    // subject before it.
    const QString most = QStringLiteral(" is more than Rs. 1,000,000,000/-, the most an amount "
                                        "box takes.");
    const auto notAnAmount = [](const char* text) {
        return QStringLiteral("The amount, \"%1\", is not an amount. Type rupees, such as 1500 "
                              "or 1250.50.")
            .arg(QString::fromUtf8(text));
    };
    struct Row {
        const char* text;
        Kind kind;
        // Expected value(): zero for every refused kind, so a refused text also carries no money.
        qint64 paisa;
        // What the expense forms' validator says; nothing when it takes the text.
        std::optional<QString> validator;
    };
    // Worked rows: " 1250.505 " is trimmed and its third decimal rounds up to 125051 paisa;
    // "1,000,000,000" is the largest accepted, 100,000,000,000 paisa, while one paisa more is
    // tooLarge; blank text reads as an amount of zero, and only the validator asks for it.
    const std::vector<Row> rows{
        {"12.50", Kind::amount, 1250, std::nullopt},
        {"1,500", Kind::amount, 150000, std::nullopt},
        {" 1250.505 ", Kind::amount, 125051, std::nullopt},
        {"-0", Kind::amount, 0, std::nullopt},
        {"-1", Kind::belowZero, 0, QStringLiteral("Amount cannot be negative")},
        // Below zero even though it rounds to no paisa.
        {"-0.001", Kind::belowZero, 0, QStringLiteral("Amount cannot be negative")},
        {"1e3", Kind::notAnAmount, 0, QStringLiteral("Enter a valid amount")},
        {"nan", Kind::notAnAmount, 0, QStringLiteral("Enter a valid amount")},
        {"inf", Kind::notAnAmount, 0, QStringLiteral("Enter a valid amount")},
        {"12.5.1", Kind::notAnAmount, 0, QStringLiteral("Enter a valid amount")},
        {"Rs 500", Kind::notAnAmount, 0, QStringLiteral("Enter a valid amount")},
        {"\u0661\u0662", Kind::notAnAmount, 0, QStringLiteral("Enter a valid amount")},
        {"123456789012345678901234567890", Kind::tooLarge, 0, QStringLiteral("Amount") + most},
        {"-123456789012345678901234567890", Kind::belowZero, 0,
         QStringLiteral("Amount cannot be negative")},
        {"1,000,000,000", Kind::amount, 100'000'000'000, std::nullopt},
        {"1000000000.01", Kind::tooLarge, 0, QStringLiteral("Amount") + most},
        {"", Kind::amount, 0, QStringLiteral("Amount is required")},
        {" \t ", Kind::amount, 0, QStringLiteral("Amount is required")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const QString text = QString::fromUtf8(row.text);
        const TypedAmount typed = TypedAmount::read(text);
        EXPECT_EQ(typed.kind(), row.kind);
        EXPECT_EQ(typed.value(), Money(row.paisa));
        std::optional<QString> sentence;
        // Only the amount kind expects no refusal; each other kind expects one sentence, with "The
        // amount" as its subject.
        switch (row.kind) {
            case Kind::amount:
                break;
            case Kind::notAnAmount:
                sentence = notAnAmount(row.text);
                break;
            case Kind::belowZero:
                sentence = QStringLiteral("The amount cannot be below zero.");
                break;
            case Kind::tooLarge:
                sentence = QStringLiteral("The amount") + most;
                break;
        }
        EXPECT_EQ(typed.refusal(QStringLiteral("The amount")), sentence);
        // The validator's wording differs from the refusal's, so each row gives it separately,
        // including for blank text, which read() accepts.
        EXPECT_EQ(Validate::amount(text), row.validator);
    }
}

}  // namespace
}  // namespace nivora
