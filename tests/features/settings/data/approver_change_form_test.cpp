/*
 * Drives ApproverChangeForm through each kind of approver change against a fixture school and its
 * CoreProviders. It checks which fields each change asks for, the order of its refusals, and what
 * save() writes to the approvers. Each test fills the form's public fields and calls save(). It
 * then reads either the returned sentence or the refusal text that refusalOf captures from an
 * ApproverException. The fixture's owner proves changes with PIN 1111, and person() and names()
 * read back the active approvers so each test can see what a save changed.
 */
#include "features/settings/data/approver_change_form.h"

#include "core/core_providers.h"
#include "core/security/approval_controller.h"
#include "core/security/approver_exception.h"
#include "core/security/approvers.h"
#include "support/fixture_school.h"
#include "support/refusal.h"

#include <gtest/gtest.h>

namespace nivora {
namespace {

using testing::refusalOf;

class ApproverChangeFormTest : public ::testing::Test {
protected:
    ApproverChangeFormTest() : core(school.database(), school.folder(), school.clock()) {}

    // Linear search of the active approvers by exact name; gives nullopt when no active approver
    // has that name, so a removed or deactivated person is not found.
    std::optional<Approver> person(const QString& name) {
        for (const Approver& approver : core.approvers().active()) {
            if (approver.name() == name) {
                return approver;
            }
        }
        return std::nullopt;
    }
    // Active approvers' names in the order active() returns them; the tests expect the existing
    // Nadia before a newly added Imran.
    QStringList names() {
        QStringList shown;
        for (const Approver& approver : core.approvers().active()) {
            shown.append(approver.name());
        }
        return shown;
    }
    // Runs a full add change approved by the fixture owner with PIN 1111 and returns the sentence
    // save() gives; both new-PIN fields get the same value so the match check passes.
    QString add(const QString& name, const QString& pin, ApproverRole role) {
        ApproverChangeForm form(core, ApproverChange::add);
        form.name = name;
        form.role = role;
        form.newPin = form.newPinAgain = pin;
        form.ownerId = school.owner;
        form.ownerPin = QStringLiteral("1111");
        return form.save();
    }

    // Declared before core so it is constructed first, because core's constructor reads its
    // database, folder and clock.
    testing::FixtureSchool school;
    CoreProviders core;
};

TEST_F(ApproverChangeFormTest, EachChangeAsksOnlyWhatItNeeds) {
    const Approver nadia = *person(QStringLiteral("Nadia"));
    struct Case {
        ApproverChange change;
        QString title;
        QString main;
        bool name;
        bool newPin;
        bool owner;
        bool self;
    };
    // One row per change kind: expected title, main button label, and whether the form asks for a
    // name, a new PIN, an owner's approval and who you are. Only ownPin asks who you are, and only
    // ownPin and firstOwner need no owner.
    const Case cases[] = {
        {ApproverChange::firstOwner, QStringLiteral("Set up the owner"), QStringLiteral("Set up"),
         true, true, false, false},
        {ApproverChange::add, QStringLiteral("Add a person who can void"), QStringLiteral("Save"),
         true, true, true, false},
        {ApproverChange::rename, QStringLiteral("Rename Nadia"), QStringLiteral("Save"), true,
         false, true, false},
        {ApproverChange::resetPin, QStringLiteral("Reset Nadia's PIN"), QStringLiteral("Save"),
         false, true, true, false},
        {ApproverChange::remove, QStringLiteral("Remove Nadia?"), QStringLiteral("Remove"), false,
         false, true, false},
        {ApproverChange::ownPin, QStringLiteral("Change my PIN"), QStringLiteral("Save"), false,
         true, false, true},
    };
    for (const Case& test : cases) {
        // Every form is given Nadia as its target, even for changes whose title names no one; only
        // rename, resetPin and remove put her name in the title.
        const ApproverChangeForm form(core, test.change, nadia);
        EXPECT_EQ(form.title(), test.title);
        EXPECT_EQ(form.mainLabel(), test.main);
        EXPECT_EQ(form.asksName(), test.name) << test.title.toStdString();
        EXPECT_EQ(form.asksNewPin(), test.newPin) << test.title.toStdString();
        EXPECT_EQ(form.needsOwner(), test.owner) << test.title.toStdString();
        EXPECT_EQ(form.asksWhoYouAre(), test.self) << test.title.toStdString();
        // The role is asked only when adding a person.
        EXPECT_EQ(form.asksRole(), test.change == ApproverChange::add);
    }
    // A rename form starts with the target's current name already filled in.
    EXPECT_EQ(ApproverChangeForm(core, ApproverChange::rename, nadia).name,
              QStringLiteral("Nadia"));
    EXPECT_EQ(ApproverChangeForm(core, ApproverChange::remove, nadia).removeText(),
              QStringLiteral("Nadia will no longer be able to approve a void. Voids they already "
                             "approved keep their name."));
}

TEST_F(ApproverChangeFormTest, TheDialogsOwnChecksComeFirstAndSendNothing) {
    ApproverChangeForm form(core, ApproverChange::add);
    form.name = QStringLiteral("Imran");
    form.newPin = QStringLiteral("2222");
    form.newPinAgain = QStringLiteral("2223");
    form.ownerPin = QStringLiteral("9999");
    // The PINs disagree (2222 against 2223) and no owner is picked, yet the mismatch is what is
    // reported, so the PIN match check runs before the owner check.
    EXPECT_EQ(refusalOf<ApproverException>([&] { form.save(); }),
              QStringLiteral("The two PINs do not match."));
    form.newPinAgain = QStringLiteral("2222");
    // With the PINs matching, the missing ownerId is the next refusal, even though an ownerPin is
    // filled in.
    EXPECT_EQ(refusalOf<ApproverException>([&] { form.save(); }),
              QStringLiteral("Pick the owner approving this."));
    // Nothing was sent: the owner's PIN is kept and no wrong try was counted.
    EXPECT_EQ(form.ownerPin, QStringLiteral("9999"));
    // A failed_attempts of 0 for the owner shows the wrong owner PIN 9999 was never checked
    // against the approvers.
    EXPECT_EQ(
        school.database().scalar(
            QStringLiteral("SELECT failed_attempts FROM approvers WHERE id = ?;"), school.owner),
        0);

    ApproverChangeForm own(core, ApproverChange::ownPin);
    own.newPin = own.newPinAgain = QStringLiteral("4444");
    // An ownPin change with no selfId is refused before any PIN is checked.
    EXPECT_EQ(refusalOf<ApproverException>([&] { own.save(); }),
              QStringLiteral("Pick who you are."));
}

TEST_F(ApproverChangeFormTest, ARefusalEmptiesThePinsToBeProvenAndKeepsTheRest) {
    ApproverChangeForm form(core, ApproverChange::add);
    form.name = QStringLiteral("Imran");
    form.newPin = form.newPinAgain = QStringLiteral("2222");
    form.ownerId = school.owner;
    form.ownerPin = QStringLiteral("1234");
    // 1234 is not the fixture owner's PIN, so the refusal counts the tries left and names the
    // owner who would be locked.
    EXPECT_EQ(refusalOf<ApproverException>([&] { form.save(); }),
              QStringLiteral("That PIN is not right. 4 tries left before Nadia is locked for 5 "
                             "minutes."));
    // Only the PIN that proves the change is cleared; the new person's name and new PIN survive,
    // so the user just retypes the owner's PIN.
    EXPECT_TRUE(form.ownerPin.isEmpty());
    EXPECT_EQ(form.name, QStringLiteral("Imran"));
    EXPECT_EQ(form.newPin, QStringLiteral("2222"));
    // The refused save added no one.
    EXPECT_EQ(names(), QStringList{QStringLiteral("Nadia")});

    // Retrying the same form with the right PIN succeeds, and the new person is listed after the
    // existing owner.
    form.ownerPin = QStringLiteral("1111");
    EXPECT_EQ(form.save(), QStringLiteral("Imran can now approve voids."));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Nadia"), QStringLiteral("Imran")}));
}

TEST_F(ApproverChangeFormTest, ARemovedPersonCanNeverApproveAgain) {
    add(QStringLiteral("Imran"), QStringLiteral("2222"), ApproverRole::approver);
    const Approver imran = *person(QStringLiteral("Imran"));
    // A form that chose Imran before the removal still holds him.
    ApprovalController chosenBefore;
    chosenBefore.setApprover(imran);

    ApproverChangeForm remove(core, ApproverChange::remove, imran);
    remove.ownerId = school.owner;
    remove.ownerPin = QStringLiteral("1111");
    EXPECT_EQ(remove.save(), QStringLiteral("Imran can no longer approve voids."));
    EXPECT_EQ(names(), QStringList{QStringLiteral("Nadia")});

    // Verifying the removed id with his old PIN gets the same refusal as when no approver is
    // picked at all.
    EXPECT_EQ(refusalOf<ApproverException>(
                  [&] { core.approvers().verify(imran.id(), QStringLiteral("2222")); }),
              QStringLiteral("Pick who is approving this."));
    // The controller chose Imran while he was active, so this shows the removal is enforced when
    // verify runs, not only when a person is picked.
    chosenBefore.setPin(QStringLiteral("2222"));
    EXPECT_EQ(refusalOf<ApproverException>([&] { chosenBefore.verify(core.approvers()); }),
              QStringLiteral("Pick who is approving this."));
    // Nor as an owner approving a change, nor by changing their own PIN.
    ApproverChangeForm own(core, ApproverChange::ownPin);
    // A removed person's own PIN change is refused with that same sentence, though the current PIN
    // given was his before removal.
    own.selfId = imran.id();
    own.currentPin = QStringLiteral("2222");
    own.newPin = own.newPinAgain = QStringLiteral("3333");
    EXPECT_EQ(refusalOf<ApproverException>([&] { own.save(); }),
              QStringLiteral("Pick who is approving this."));
    // The name stays for the approvals already made.
    EXPECT_EQ(core.approvers().names().value(imran.id()), QStringLiteral("Imran"));
}

TEST_F(ApproverChangeFormTest, OwnersRenameResetAndRemoveButTheLastOwnerStays) {
    const Approver nadia = *person(QStringLiteral("Nadia"));
    ApproverChangeForm rename(core, ApproverChange::rename, nadia);
    // Leading and trailing spaces are trimmed before saving, as both the confirmation and names()
    // show.
    rename.name = QStringLiteral("  Nadia Bibi ");
    rename.ownerId = school.owner;
    rename.ownerPin = QStringLiteral("1111");
    EXPECT_EQ(rename.save(), QStringLiteral("Renamed to Nadia Bibi."));
    EXPECT_EQ(names(), QStringList{QStringLiteral("Nadia Bibi")});

    ApproverChangeForm removeOnly(core, ApproverChange::remove,
                                  *person(QStringLiteral("Nadia Bibi")));
    removeOnly.ownerId = school.owner;
    removeOnly.ownerPin = QStringLiteral("1111");
    // Nadia Bibi is the only owner, so her removal is refused even with the owner's correct PIN.
    EXPECT_EQ(refusalOf<ApproverException>([&] { removeOnly.save(); }),
              QStringLiteral("This is the only owner. Add another owner before removing them."));

    // Imran is added as a plain approver, so he does not count as a second owner.
    add(QStringLiteral("Imran"), QStringLiteral("2222"), ApproverRole::approver);
    ApproverChangeForm reset(core, ApproverChange::resetPin, *person(QStringLiteral("Imran")));
    reset.newPin = reset.newPinAgain = QStringLiteral("5555");
    reset.ownerId = school.owner;
    reset.ownerPin = QStringLiteral("1111");
    EXPECT_EQ(reset.save(), QStringLiteral("Imran's PIN is reset."));
    // verify() with the reset PIN returning without an exception shows resetPin replaced the
    // stored PIN.
    EXPECT_NO_THROW(
        core.approvers().verify(person(QStringLiteral("Imran"))->id(), QStringLiteral("5555")));

    ApproverChangeForm own(core, ApproverChange::ownPin);
    own.selfId = person(QStringLiteral("Imran"))->id();
    // ownPin proves the change with the person's current PIN, here the one just set by the reset.
    own.currentPin = QStringLiteral("5555");
    own.newPin = own.newPinAgain = QStringLiteral("6666");
    EXPECT_EQ(own.save(), QStringLiteral("PIN changed."));
}

TEST_F(ApproverChangeFormTest, TheFirstOwnerIsSetUpOnlyOnAnEmptyList) {
    ApproverChangeForm first(core, ApproverChange::firstOwner);
    first.name = QStringLiteral("Asif");
    first.newPin = first.newPinAgain = QStringLiteral("7777");
    // The fixture already has an active owner, so setting up a first owner is refused.
    EXPECT_EQ(refusalOf<ApproverException>([&] { first.save(); }),
              QStringLiteral("An owner is already set up. Add people with an owner's PIN."));

    // Deactivating every approver straight in the database empties the active list, which is what
    // firstOwner needs.
    school.database().execute(QStringLiteral("UPDATE approvers SET is_active = 0;"));
    // The same form, still filled after its refusal, now saves.
    EXPECT_EQ(first.save(), QStringLiteral("Asif is set up as the owner."));
    EXPECT_TRUE(person(QStringLiteral("Asif"))->isOwner());
    // The deactivated Nadia is not counted among owners(), leaving Asif as the one owner.
    EXPECT_EQ(ApproverChangeForm(core, ApproverChange::add).owners().size(), 1);
}

}  // namespace
}  // namespace nivora
