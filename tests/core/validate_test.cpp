/*
 * Tests the Validate checks, each of which returns nullopt for acceptable text or the message to
 * show. expectMessages runs a table of texts against one check, and Money::parse is tested to
 * accept every amount Validate passes.
 */
#include "core/validate.h"

#include "core/money.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace nivora {
namespace {

struct Case {
    const char* text;
    const char* message;  // nullptr when the text is acceptable
};

// The message is streamed only when EXPECT_FALSE fails, that is, only when a message exists.
void expectMessages(const std::function<std::optional<QString>(const QString&)>& validate,
                    const std::vector<Case>& cases) {
    for (const Case& each : cases) {
        const std::optional<QString> message = validate(QString::fromUtf8(each.text));
        if (each.message == nullptr) {
            EXPECT_FALSE(message.has_value()) << each.text << ": " << message->toStdString();
        } else {
            EXPECT_EQ(message, QString::fromUtf8(each.message)) << each.text;
        }
    }
}

TEST(ValidateTest, Required) {
    const auto studentName = [](const QString& text) {
        return Validate::required(text, QStringLiteral("Student name"));
    };
    expectMessages(studentName, {{"Ali", nullptr},
                                 {"  Ali ", nullptr},
                                 {"", "Student name is required"},
                                 {"   ", "Student name is required"},
                                 {"\t\n", "Student name is required"}});
    EXPECT_EQ(Validate::required(QString(), QStringLiteral("GR No")),
              QStringLiteral("GR No is required"));
}

TEST(ValidateTest, Amount) {
    // Amounts are trimmed and commas are allowed. "-0" passes but any other negative value is
    // refused. Exponents, inf and NaN are not valid. A twenty-digit number gets the ceiling
    // message.
    expectMessages(&Validate::amount, {{"1,250.50", nullptr},
                                       {"0", nullptr},
                                       {"1500", nullptr},
                                       {" 12.345 ", nullptr},
                                       {"-0", nullptr},
                                       {"", "Amount is required"},
                                       {"   ", "Amount is required"},
                                       {"-5", "Amount cannot be negative"},
                                       {"-0.001", "Amount cannot be negative"},
                                       {"12abc", "Enter a valid amount"},
                                       {"1e5", "Enter a valid amount"},
                                       {"inf", "Enter a valid amount"},
                                       {"NaN", "Enter a valid amount"},
                                       {"99999999999999999999",
                                        "Amount is more than Rs. 1,000,000,000/-, the most an "
                                        "amount box takes."}});
    EXPECT_EQ(Validate::amount(QString()), QStringLiteral("Amount is required"));
}

TEST(ValidateTest, EveryAcceptedAmountBecomesMoney) {
    // Unusual forms that Validate accepts, such as ".5", "5.", "+3", "1,2,3", a third decimal, and
    // exactly 1000000000.00, must all parse as Money too.
    for (const char* text : {"1,250.50", "0", " 7 ", "1.005", ".5", "5.", "+3", "1,2,3",
                             "1000000000.00"}) {
        ASSERT_FALSE(Validate::amount(QString::fromUtf8(text)).has_value()) << text;
        EXPECT_TRUE(Money::parse(QString::fromUtf8(text)).has_value()) << text;
    }
    // Money counts hundredths: 1,250.50 is 125050.
    EXPECT_EQ(Money::parse(QStringLiteral("1,250.50")), Money(125'050));
}

// Phone is optional unless the second argument is true. Spaces and dashes anywhere are ignored,
// and exactly 11 digits starting with 03 are needed, so the +92 form is refused.
TEST(ValidateTest, Phone) {
    const char* refused = "Enter an 11-digit number starting 03, e.g. 0300-1234567";
    expectMessages([](const QString& text) { return Validate::phone(text); },
                   {{"0300-1234567", nullptr},
                    {"0300 1234567", nullptr},
                    {"03001234567", nullptr},
                    {"0-3-0-0-1234567", nullptr},
                    {"", nullptr},
                    {"   ", nullptr},
                    {"0300123456", refused},
                    {"04001234567", refused},
                    {"+923001234567", refused},
                    {"phone", refused}});
    expectMessages([](const QString& text) { return Validate::phone(text, true); },
                   {{"", "Phone number is required"},
                    {"  ", "Phone number is required"},
                    {"0300-1234567", nullptr}});
}

// A CNIC needs 13 digits, with dashes anywhere. The third argument replaces "CNIC" in both the
// required and the format messages.
TEST(ValidateTest, Cnic) {
    expectMessages([](const QString& text) { return Validate::cnic(text); },
                   {{"35201-1234567-1", nullptr},
                    {"3520112345671", nullptr},
                    {"3-520112-345671", nullptr},
                    {"", nullptr},
                    {"35201-123456-1", "Enter a 13-digit CNIC, e.g. 35201-1234567-1"}});
    expectMessages(
        [](const QString& text) {
            return Validate::cnic(text, true, QStringLiteral("father's CNIC"));
        },
        {{" ", "father's CNIC is required"},
         {"123", "Enter a 13-digit father's CNIC, e.g. 35201-1234567-1"},
         {"35201-1234567-1", nullptr}});
}

}  // namespace
}  // namespace nivora
