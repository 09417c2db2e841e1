/*
 * Checks SafeFileName::from, which turns a free-text stem into a base name with the given suffix
 * appended.
 */
#include "core/utils/safe_file_name.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <vector>

namespace nivora {
namespace {

TEST(SafeFileNameTest, GivesABaseNameEveryDesktopAccepts) {
    struct Case {
        QString stem;
        QString expected;
    };
    // Path separators, reserved punctuation and control characters become hyphens. Outer spaces
    // and dots are trimmed, and nothing left gives "document". Device names get a "_" prefix even
    // with an extension, as in nul.tar, but COM10 does not. Urdu letters are kept.
    const std::vector<Case> cases{
        {QStringLiteral("Receipt-R-2505-0001"), QStringLiteral("Receipt-R-2505-0001.pdf")},
        {QStringLiteral("Fee-ledger-Ali Raza"), QStringLiteral("Fee-ledger-Ali Raza.pdf")},
        {QStringLiteral("Receipt-R/2505\\0001"), QStringLiteral("Receipt-R-2505-0001.pdf")},
        {QStringLiteral("Challan-../../etc/passwd"),
         QStringLiteral("Challan-..-..-etc-passwd.pdf")},
        {QStringLiteral("a:b*c?d\"e<f>g|h"), QStringLiteral("a-b-c-d-e-f-g-h.pdf")},
        {QStringLiteral("tab\there\nnew"), QStringLiteral("tab-here-new.pdf")},
        {QStringLiteral("  .hidden. "), QStringLiteral("hidden.pdf")},
        {QStringLiteral(""), QStringLiteral("document.pdf")},
        {QStringLiteral(" ... "), QStringLiteral("document.pdf")},
        {QStringLiteral("CON"), QStringLiteral("_CON.pdf")},
        {QStringLiteral("nul.tar"), QStringLiteral("_nul.tar.pdf")},
        {QStringLiteral("COM10"), QStringLiteral("COM10.pdf")},
        {QStringLiteral("Fee-ledger-عائشہ"), QStringLiteral("Fee-ledger-عائشہ.pdf")},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(SafeFileName::from(each.stem, QStringLiteral(".pdf")), each.expected)
            << each.stem.toStdString();
    }
    const QString longest =
        SafeFileName::from(QString(500, QLatin1Char('x')), QStringLiteral(".pdf"));
    // 500 characters are cut so that the whole name, ".pdf" included, is 124 characters long.
    EXPECT_EQ(longest.size(), 124);
}

}  // namespace
}  // namespace nivora
