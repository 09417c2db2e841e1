/*
 * Tests PinHash, which turns a PIN and a salt into a text of three '$'-separated parts (scheme
 * name, Base64 salt, Base64 PBKDF2-HMAC-SHA256 key) and checks a PIN against such a text.
 * Fixed-salt vectors pin the exact output of make. Calls with no salt show that each stored text
 * differs yet still matches its PIN. Malformed stored texts match nothing. When python3 is
 * installed, it derives the key again from the stored salt as an outside check.
 */
#include "core/security/pin_hash.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <vector>

namespace nivora {
namespace {

// Builds a salt from small integers, casting each to char so that any value from 0 to 255 becomes
// that byte; the short three-byte salt below comes from here.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray result;
    for (const int value : values) {
        result.append(static_cast<char>(value));
    }
    return result;
}

// Vectors computed once with Python's hashlib.pbkdf2_hmac("sha256", pin, salt, 20000, 32).
TEST(PinHashTest, MatchesKnownVectorsOfPbkdf2HmacSha256) {
    QByteArray ascending;
    QByteArray descending;
    // Two 16-byte salts, one counting up from 0 and one counting down from 255, so bytes from both
    // ends of the range pass through the salt encoding.
    for (int index = 0; index < 16; ++index) {
        ascending.append(static_cast<char>(index));
        descending.append(static_cast<char>(255 - index));
    }
    EXPECT_EQ(PinHash::make(QStringLiteral("1234"), ascending),
              QStringLiteral("pbkdf2-sha256$AAECAwQFBgcICQoLDA0ODw==$"
                             "362gcf8kfmvsN3NtvtG6k6WK+JqggRdqGgJsrAOCI74="));
    EXPECT_EQ(PinHash::make(QStringLiteral("98765432"), descending),
              QStringLiteral("pbkdf2-sha256$//79/Pv6+fj39vX08/Lx8A==$"
                             "itsGeDrjgf8p3neYm4eALLrzBNTRLxARbjDPWcuRdHU="));
}

TEST(PinHashTest, AStoredPinHasANewSaltEachTimeAndMatchesOnlyItsPin) {
    // make is given no salt here, so it draws a fresh one on each call; two equal outputs would
    // mean the salt was fixed or reused.
    const QString first = PinHash::make(QStringLiteral("4821"));
    const QString second = PinHash::make(QStringLiteral("4821"));
    EXPECT_NE(first, second);
    const QStringList parts = first.split(QLatin1Char('$'));
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0], QStringLiteral("pbkdf2-sha256"));
    // These are padded Base64 lengths: 32 key bytes make ceil(32/3) = 11 groups of four
    // characters, 44 in all, and 24 characters hold a salt of 16 to 18 bytes.
    EXPECT_EQ(parts[1].size(), 24);
    EXPECT_EQ(parts[2].size(), 44);
    // The stored text must not contain the PIN in plain form.
    EXPECT_FALSE(first.contains(QStringLiteral("4821")));

    EXPECT_TRUE(PinHash::matches(QStringLiteral("4821"), first));
    EXPECT_TRUE(PinHash::matches(QStringLiteral("4821"), second));
    // A changed last digit, an extra trailing digit and an empty PIN must each fail against the
    // same stored text.
    EXPECT_FALSE(PinHash::matches(QStringLiteral("4822"), first));
    EXPECT_FALSE(PinHash::matches(QStringLiteral("48210"), first));
    EXPECT_FALSE(PinHash::matches(QString(), first));
}

TEST(PinHashTest, AStoredTextNotInTheThreePartFormMatchesNoPin) {
    const QString good = PinHash::make(QStringLiteral("1234"), bytes({1, 2, 3}));
    const QStringList parts = good.split(QLatin1Char('$'));
    // Each entry breaks the three-part form in one way: empty, no separators, two parts, four
    // parts, a key cut to 40 characters, and a key that is not Base64.
    const std::vector<QString> broken = {
        QString(),
        QStringLiteral("1234"),
        parts[0] + QLatin1Char('$') + parts[1],
        good + QStringLiteral("$extra"),
        parts[0] + QLatin1Char('$') + parts[1] + QLatin1Char('$') + parts[2].left(40),
        parts[0] + QLatin1Char('$') + parts[1] + QStringLiteral("$not*base64!"),
    };
    for (const QString& stored : broken) {
        // On failure, the streamed text names the stored value that matched.
        EXPECT_FALSE(PinHash::matches(QStringLiteral("1234"), stored)) << stored.toStdString();
    }
    // The scheme name is not looked at.
    EXPECT_TRUE(PinHash::matches(QStringLiteral("1234"),
                                 QStringLiteral("x$") + parts[1] + QLatin1Char('$') + parts[2]));
}

TEST(PinHashTest, AnIndependentPbkdf2DerivesTheStoredKey) {
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // Skips instead of failing when python3 is absent, so the check runs only where the
    // interpreter exists.
    if (python.isEmpty()) {
        GTEST_SKIP() << "python3 is not installed";
    }
    const QString stored = PinHash::make(QStringLiteral("90210"));
    const QStringList parts = stored.split(QLatin1Char('$'));
    ASSERT_EQ(parts.size(), 3);

    QProcess process;
    // The script decodes the salt from argv, derives the key with the same 20000 iterations and
    // 32-byte length as the known vectors, and prints the key in Base64; the PIN is passed as
    // UTF-8.
    process.start(python, {QStringLiteral("-c"),
                           QStringLiteral("import base64, hashlib, sys\n"
                                          "salt = base64.b64decode(sys.argv[1])\n"
                                          "key = hashlib.pbkdf2_hmac('sha256', sys.argv[2]"
                                          ".encode('utf-8'), salt, 20000, 32)\n"
                                          "print(base64.b64encode(key).decode())\n"),
                           parts[1], QStringLiteral("90210")});
    // Waits at most 60 seconds; a timeout stops the test before any output is read.
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // trimmed removes the newline that print adds, so the output can be compared with the stored
    // key part.
    EXPECT_EQ(QString::fromLatin1(process.readAllStandardOutput()).trimmed(), parts[2]);
}

}  // namespace
}  // namespace nivora
