/*
 * Checks the store of people who may approve. It covers setting up the first owner, verifying PINs
 * with a count of wrong tries and a timed lock, and adding, renaming, resetting and removing
 * people under an owner's right PIN. The fixture reads the approvers table directly to see stored
 * hashes, wrong-try counts and lock ends. A fixed clock, advanced by hand, lets each lock's start,
 * remaining time and end be checked to the second. Every refusal is compared by its exact message.
 */
#include "core/security/approvers.h"

#include "core/database/app_database.h"
#include "core/database/database.h"
#include "core/fmt.h"
#include "core/security/approver_exception.h"
#include "core/security/pin_hash.h"
#include "core/utils/clock.h"
#include "support/refusal.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <chrono>
#include <functional>
#include <vector>

namespace nivora {
namespace {

using namespace std::chrono_literals;

// Runs the action and returns the message of the ApproverException it throws.
QString refusal(const std::function<void()>& action) {
    return testing::refusalOf<ApproverException>(action);
}

// An owner, Nadia (PIN 1111), and an approver, Kamran (PIN 2222), on a fixed clock.
class ApproversTest : public ::testing::Test {
protected:
    // The first owner is added without any PIN; each later person is added under the owner's id
    // and PIN.
    void SetUp() override {
        approvers.setUpFirstOwner(QStringLiteral("Nadia"), QStringLiteral("1111"));
        owner = idOf(QStringLiteral("Nadia"));
        approvers.add(QStringLiteral("Kamran"), owner, QStringLiteral("1111"),
                      QStringLiteral("2222"), ApproverRole::approver);
        kamran = idOf(QStringLiteral("Kamran"));
    }

    qint64 idOf(const QString& name) {
        return database.scalar(QStringLiteral("SELECT id FROM approvers WHERE name = ?;"), name);
    }
    // This and lockedUntil read the stored columns directly, showing what each verify leaves
    // behind.
    qint64 wrongTries(qint64 id) {
        return database.scalar(
            QStringLiteral("SELECT failed_attempts FROM approvers WHERE id = ?;"), id);
    }
    QString lockedUntil(qint64 id) {
        return database.scalarText(
            QStringLiteral("SELECT locked_until FROM approvers WHERE id = ?;"), id);
    }
    QStringList activeNames() {
        QStringList names;
        for (const Approver& person : approvers.active()) {
            names << person.name();
        }
        return names;
    }

    testing::TempFolder folder;
    Database database = AppDatabase::openAt(folder.file(QStringLiteral("nivora.db")));
    Clock clock = Clock::fixedAt(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
    Approvers approvers{database, clock};
    qint64 owner = 0;
    qint64 kamran = 0;
};

TEST_F(ApproversTest, TheFirstOwnerNeedsNoApprovalButOnlyOnce) {
    EXPECT_TRUE(approvers.anyone());
    const QString stored =
        database.scalarText(QStringLiteral("SELECT pin_hash FROM approvers WHERE id = ?;"), owner);
    // The stored value is a hash string led by its scheme name, which PinHash::matches checks the
    // PIN against.
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256$")));
    EXPECT_TRUE(PinHash::matches(QStringLiteral("1111"), stored));
    EXPECT_EQ(database.scalarText(QStringLiteral("SELECT created_at FROM approvers WHERE id = ?;"),
                                  owner),
              QStringLiteral("2026-03-10T10:00:00.000"));
    // Once an owner exists the free setup is refused, and the list is unchanged.
    EXPECT_EQ(refusal([&] {
                  approvers.setUpFirstOwner(QStringLiteral("Intruder"), QStringLiteral("0000"));
              }),
              QStringLiteral("An owner is already set up. Add people with an owner's PIN."));
    EXPECT_EQ(activeNames(), QStringList({"Nadia", "Kamran"}));
}

TEST_F(ApproversTest, TheFifthWrongPinInARowLocksForFiveMinutes) {
    const QStringList expected = {
        "That PIN is not right. 4 tries left before Kamran is locked for 5 minutes.",
        "That PIN is not right. 3 tries left before Kamran is locked for 5 minutes.",
        "That PIN is not right. 2 tries left before Kamran is locked for 5 minutes.",
        "That PIN is not right. 1 try left before Kamran is locked for 5 minutes.",
        "That PIN is not right. Kamran is locked for 5 minutes after 5 wrong tries.",
    };
    // Each wrong PIN counts down from maximumTries. The fifth sets a lock 5 minutes from the clock
    // and resets the count to 0.
    for (const QString& message : expected) {
        EXPECT_EQ(refusal([&] { approvers.verify(kamran, QStringLiteral("9999")); }), message);
    }
    EXPECT_EQ(wrongTries(kamran), 0);
    EXPECT_EQ(lockedUntil(kamran), QStringLiteral("2026-03-10T10:05:00.000"));

    // During the lock even the right PIN is refused, and nothing is counted or changed.
    clock.advance(1s);
    // 1 s into the lock, 4 min 59 s remain, shown rounded up as 5 minutes.
    EXPECT_EQ(refusal([&] { approvers.verify(kamran, QStringLiteral("2222")); }),
              QStringLiteral("Kamran is locked after too many wrong PINs. Try again in 5 minutes, "
                             "or ask an owner to reset the PIN."));
    clock.advance(4min);
    // 4 min 1 s in, 59 s remain, rounded up to 1 minute, and this wrong PIN is not counted.
    EXPECT_EQ(refusal([&] { approvers.verify(kamran, QStringLiteral("9999")); }),
              QStringLiteral("Kamran is locked after too many wrong PINs. Try again in 1 minute, "
                             "or ask an owner to reset the PIN."));
    EXPECT_EQ(wrongTries(kamran), 0);
    EXPECT_EQ(lockedUntil(kamran), QStringLiteral("2026-03-10T10:05:00.000"));

    // Once the time has passed there are five fresh tries, and a right PIN lifts the lock.
    clock.advance(59s);
    // 59 s later the clock stands exactly at the lock's end, which counts as passed, so a wrong
    // PIN starts a fresh count with four left.
    EXPECT_EQ(refusal([&] { approvers.verify(kamran, QStringLiteral("9999")); }), expected[0]);
    // A right PIN clears both the lock and the count, and the approval carries the unlocked
    // record.
    const VerifiedApproval approval = approvers.verify(kamran, QStringLiteral("2222"));
    EXPECT_EQ(approval.approverId(), kamran);
    EXPECT_EQ(approval.name(), QStringLiteral("Kamran"));
    EXPECT_FALSE(approval.approver().lockedUntil().has_value());
    EXPECT_EQ(wrongTries(kamran), 0);
    EXPECT_TRUE(lockedUntil(kamran).isNull());
}

TEST_F(ApproversTest, ARightPinStartsTheCountAgain) {
    EXPECT_THROW(approvers.verify(kamran, QStringLiteral("9999")), ApproverException);
    EXPECT_THROW(approvers.verify(kamran, QStringLiteral("9998")), ApproverException);
    EXPECT_EQ(wrongTries(kamran), 2);
    // The right PIN after two wrong ones resets the count, so the next wrong one again leaves
    // four.
    approvers.verify(kamran, QStringLiteral("2222"));
    EXPECT_EQ(refusal([&] { approvers.verify(kamran, QStringLiteral("9999")); }),
              QStringLiteral("That PIN is not right. 4 tries left before Kamran is locked for 5 "
                             "minutes."));
    // An id that matches nobody gets the same refusal as choosing nobody.
    EXPECT_EQ(refusal([&] { approvers.verify(kamran + 100, QStringLiteral("2222")); }),
              QStringLiteral("Pick who is approving this."));
}

TEST_F(ApproversTest, APinIsFourToEightAsciiDigits) {
    // Refused: empty, too short, too long, inner or trailing spaces, a letter, non-ASCII digits
    // and a sign. Exactly 4 or 8 digits, leading zeros included, are accepted.
    const QStringList refused = {"", "123", "123456789", "12 34", "1234 ", "12a4", "١٢٣٤", "-1234"};
    for (const QString& pin : refused) {
        EXPECT_EQ(refusal([&] { Approvers::validatePin(pin); }),
                  QStringLiteral("Use 4 to 8 digits."))
            << pin.toStdString();
    }
    for (const QString& pin : {QStringLiteral("0000"), QStringLiteral("12345678")}) {
        EXPECT_NO_THROW(Approvers::validatePin(pin));
    }
}

TEST_F(ApproversTest, NamesAreTrimmedShortAndNotTakenByAnotherActivePerson) {
    const QString fortyLetters(40, QLatin1Char('a'));
    struct Case {
        QString name;
        QString message;  // empty when the name is accepted
    };
    // Names are trimmed before checks. Blank becomes empty; 41 letters is too long, while 40
    // padded with spaces is accepted. The duplicate check ignores case and quotes the trimmed
    // name.
    const std::vector<Case> cases = {
        {QStringLiteral("   "), QStringLiteral("Give them a name.")},
        {fortyLetters + QLatin1Char('b'), QStringLiteral("Keep the name under 40 letters.")},
        {QStringLiteral("  kamran "), QStringLiteral("kamran is already on the list.")},
        {QStringLiteral("  ") + fortyLetters + QStringLiteral("  "), QString()},
    };
    for (const Case& item : cases) {
        const auto add = [&] {
            approvers.add(item.name, owner, QStringLiteral("1111"), QStringLiteral("3333"),
                          ApproverRole::approver);
        };
        if (item.message.isEmpty()) {
            EXPECT_NO_THROW(add());
        } else {
            EXPECT_EQ(refusal(add), item.message);
        }
    }
    EXPECT_TRUE(activeNames().contains(fortyLetters));

    // A person may be renamed to their own name in another case, not to someone else's.
    approvers.rename(kamran, QStringLiteral(" KAMRAN "), owner, QStringLiteral("1111"));
    EXPECT_TRUE(activeNames().contains(QStringLiteral("KAMRAN")));
    EXPECT_EQ(refusal([&] {
                  approvers.rename(kamran, QStringLiteral("nadia"), owner, QStringLiteral("1111"));
              }),
              QStringLiteral("nadia is already on the list."));
}

TEST_F(ApproversTest, ChangesToTheListNeedAnOwnersRightPin) {
    // The checks that need no PIN come first, so a bad name costs no PIN try.
    EXPECT_EQ(refusal([&] {
                  approvers.add(QString(), owner, QStringLiteral("0000"), QStringLiteral("3333"),
                                ApproverRole::approver);
              }),
              QStringLiteral("Give them a name."));
    EXPECT_EQ(refusal([&] {
                  approvers.resetPin(kamran, QStringLiteral("12"), owner, QStringLiteral("0000"));
              }),
              QStringLiteral("Use 4 to 8 digits."));
    // The owner PIN 0000 was wrong both times, yet no try was counted, since the name and the new
    // PIN were checked first.
    EXPECT_EQ(wrongTries(owner), 0);

    // A wrong owner PIN counts against the owner named.
    EXPECT_EQ(refusal([&] {
                  approvers.add(QStringLiteral("Sara"), owner, QStringLiteral("0000"),
                                QStringLiteral("3333"), ApproverRole::approver);
              }),
              QStringLiteral("That PIN is not right. 4 tries left before Nadia is locked for 5 "
                             "minutes."));
    EXPECT_EQ(wrongTries(owner), 1);

    // An approver's right PIN is no owner's approval, but it does clear their count.
    database.execute(QStringLiteral("UPDATE approvers SET failed_attempts = 3 WHERE id = ?;"),
                     kamran);
    // The approver's right PIN resets their count from 3 to 0, then the role check refuses them.
    // Nobody is added, leaving the two original rows.
    EXPECT_EQ(refusal([&] {
                  approvers.add(QStringLiteral("Sara"), kamran, QStringLiteral("2222"),
                                QStringLiteral("3333"), ApproverRole::approver);
              }),
              QStringLiteral("Kamran is an approver. Only an owner can change who can void."));
    EXPECT_EQ(wrongTries(kamran), 0);
    EXPECT_FALSE(activeNames().contains(QStringLiteral("Sara")));
    EXPECT_EQ(database.scalar(QStringLiteral("SELECT COUNT(*) FROM approvers;")), 2);
}

TEST_F(ApproversTest, TheLastOwnerCannotBeRemoved) {
    // The last-owner rule refuses before anything is counted.
    EXPECT_EQ(refusal([&] { approvers.remove(owner, owner, QStringLiteral("1111")); }),
              QStringLiteral("This is the only owner. Add another owner before removing them."));
    EXPECT_EQ(wrongTries(owner), 0);

    approvers.add(QStringLiteral("Zubair"), owner, QStringLiteral("1111"), QStringLiteral("4444"),
                  ApproverRole::owner);
    const qint64 zubair = idOf(QStringLiteral("Zubair"));
    // Owners list first, so the new owner sorts ahead of the approver.
    EXPECT_EQ(activeNames(), QStringList({"Nadia", "Zubair", "Kamran"}));

    // With two owners either may go, even by their own PIN.
    approvers.remove(owner, owner, QStringLiteral("1111"));
    EXPECT_EQ(activeNames(), QStringList({"Zubair", "Kamran"}));
    EXPECT_EQ(refusal([&] { approvers.remove(zubair, zubair, QStringLiteral("4444")); }),
              QStringLiteral("This is the only owner. Add another owner before removing them."));

    // A removed person can no longer approve, keeps their name for past approvals, and their
    // name may be given to someone new.
    EXPECT_EQ(refusal([&] { approvers.verify(owner, QStringLiteral("1111")); }),
              QStringLiteral("Pick who is approving this."));
    // names() still maps a removed id to its name and includes removed people. The removed owner,
    // the second owner, the approver and the new holder of the reused name make 4.
    EXPECT_EQ(approvers.names().value(owner), QStringLiteral("Nadia"));
    approvers.add(QStringLiteral("Nadia"), zubair, QStringLiteral("4444"), QStringLiteral("5555"),
                  ApproverRole::approver);
    EXPECT_EQ(approvers.names().size(), 4u);

    // Removing someone not on the list does nothing, and asks for no PIN.
    EXPECT_NO_THROW(approvers.remove(owner, zubair, QStringLiteral("0000")));
    EXPECT_EQ(wrongTries(zubair), 0);
}

TEST_F(ApproversTest, AResetOrOwnChangeGivesANewPinAndLiftsTheLock) {
    for (int attempt = 0; attempt < Approvers::maximumTries; ++attempt) {
        EXPECT_THROW(approvers.verify(kamran, QStringLiteral("9999")), ApproverException);
    }
    // A reset by an owner lifts the lock left by the five wrong tries.
    approvers.resetPin(kamran, QStringLiteral("24680"), owner, QStringLiteral("1111"));
    EXPECT_TRUE(lockedUntil(kamran).isNull());
    EXPECT_EQ(approvers.verify(kamran, QStringLiteral("24680")).approverId(), kamran);
    // The old PIN no longer works, and this refusal counts one wrong try.
    EXPECT_THROW(approvers.verify(kamran, QStringLiteral("2222")), ApproverException);

    EXPECT_EQ(refusal([&] {
                  approvers.changeOwnPin(kamran, QStringLiteral("24680"), QStringLiteral("1"));
              }),
              QStringLiteral("Use 4 to 8 digits."));
    // Still 1 from the old PIN above: the new PIN's format is checked before the current PIN, so
    // an invalid new PIN costs no try.
    EXPECT_EQ(wrongTries(kamran), 1);
    // A wrong current PIN adds a second try, leaving three.
    EXPECT_EQ(refusal([&] {
                  approvers.changeOwnPin(kamran, QStringLiteral("0000"), QStringLiteral("1357"));
              }),
              QStringLiteral("That PIN is not right. 3 tries left before Kamran is locked for 5 "
                             "minutes."));
    approvers.changeOwnPin(kamran, QStringLiteral("24680"), QStringLiteral("1357"));
    // A successful change resets the count.
    EXPECT_EQ(wrongTries(kamran), 0);
    EXPECT_EQ(approvers.verify(kamran, QStringLiteral("1357")).name(), QStringLiteral("Kamran"));
}

TEST_F(ApproversTest, ListsOwnersFirstThenByNameIgnoringCase) {
    for (const char* name : {"bilal", "Ahmed"}) {
        approvers.add(QString::fromLatin1(name), owner, QStringLiteral("1111"),
                      QStringLiteral("3333"), ApproverRole::approver);
    }
    approvers.add(QStringLiteral("abid"), owner, QStringLiteral("1111"), QStringLiteral("3333"),
                  ApproverRole::owner);
    // Owners come first, then everyone by name ignoring case, so a lower-case owner sorts before a
    // capitalised one and lower-case approvers fall between capitalised ones.
    EXPECT_EQ(activeNames(), QStringList({"abid", "Nadia", "Ahmed", "bilal", "Kamran"}));
    EXPECT_EQ(approvers.active().front().role(), ApproverRole::owner);
}

}  // namespace
}  // namespace nivora
