/*
 * Tests the settings screen as a whole. It covers the six tabs and their cards, settings saved on
 * each change, failed saves, and the school setup card's summary and logo. It also covers logo
 * changes cut short by a full disk or a failing database write, and the setup wizard opened from
 * settings. Most tests use SettingsPage, and stored() reads the settings repository, so checks
 * reflect the database rather than the widgets. The wizard tests push setup onto the screen's page
 * stack and check that the screen reads everything again once the wizard is popped.
 */
#include "features/settings/presentation/settings_screen.h"
#include "features/setup/presentation/terms_step.h"

#include "core/academics/presets.h"
#include "core/core_providers.h"
#include "core/utils/logo_picker.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/page_stack.h"
#include "core/widgets/toggle_switch.h"
#include "features/settings/data/setting_saver.h"
#include "features/settings/presentation/challan_layout_card.h"
#include "features/settings/presentation/challan_paper_card.h"
#include "features/settings/presentation/school_setup_card.h"
#include "features/settings/presentation/sessions_card.h"
#include "features/setup/data/setup_controller.h"
#include "features/setup/data/setup_providers.h"
#include "features/setup/domain/setup_state.h"
#include "features/setup/presentation/setup_logo_preview.h"
#include "features/setup/presentation/setup_profile_step.h"
#include "features/setup/presentation/setup_screen.h"
#include "settings_page.h"
#include "support/faulty_vfs.h"
#include "support/file_size_limit.h"
#include "support/test_logo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

namespace nivora {
namespace {

using testing::chooseIn;
using testing::linkIn;

class SettingsScreenTest : public ::testing::Test {
protected:
    // Loads the settings from the database on each call, so every check sees what has been
    // persisted up to that moment.
    AppSettings stored() { return SettingsRepository(page.database()).load(); }

    testing::SettingsPage page;
};

// Checks the tab titles, the starting tab, the cards on each tab in order, and the terms editor's
// link to the database.
TEST_F(SettingsScreenTest, SixTabsOpenOnSchoolAndEachIsPhotographed) {
    TabView& tabs = *page.screen->tabs();
    const QStringList titles = {"School", "Terms", "Fees & printing", "Expenses", "Data", "About"};
    ASSERT_EQ(tabs.count(), titles.size());
    for (int index = 0; index < tabs.count(); ++index) {
        EXPECT_EQ(tabs.tabTitle(index), titles[index]);
    }
    EXPECT_EQ(tabs.currentIndex(), SettingsScreen::school);

    const QStringList names = {"school", "terms", "fees_printing", "expenses", "data", "about"};
    // The tabs are photographed from last to first, which leaves the page on School.
    for (int index = static_cast<int>(names.size()) - 1; index >= 0; --index) {
        page.photographTab(index, names[index]);
    }
    // The cards of each tab, in order.
    const auto titlesOn = [&](int tab) {
        QStringList shown;
        // Only direct children of each tab's column are taken, so a SectionCard nested inside
        // another card is not counted.
        for (SectionCard* card : page.tabContent(tab)->findChildren<SectionCard*>(
                 QString(), Qt::FindDirectChildrenOnly)) {
            shown.append(card->title());
        }
        return shown;
    };
    EXPECT_EQ(titlesOn(SettingsScreen::school), (QStringList{"School Setup", "Academic sessions"}));
    EXPECT_EQ(titlesOn(SettingsScreen::feesAndPrinting),
              (QStringList{"Sibling discounts", "Challan paper size", "What prints on a challan"}));
    EXPECT_EQ(titlesOn(SettingsScreen::expenses),
              (QStringList{"Expense categories", "Recurring expenses"}));
    EXPECT_EQ(titlesOn(SettingsScreen::data),
              (QStringList{"People who can void", "Backup and restore", "Archive a session"}));
    EXPECT_EQ(titlesOn(SettingsScreen::about), QStringList{"About"});
    // The Terms tab is the wizard's terms editor, reading the school's terms from the database.
    ASSERT_NE(page.screen->termsEditor(), nullptr);
    // The terms editor shows one card per row in the terms table.
    EXPECT_EQ(page.screen->termsEditor()->cards().size(),
              page.database().scalar(QStringLiteral("SELECT COUNT(*) FROM terms;")));
    EXPECT_GT(page.screen->termsEditor()->cards().size(), 0);

    // A page made anew starts on "School" again.
    SettingsScreen again(page.fixture.scope);
    EXPECT_EQ(again.tabs()->currentIndex(), SettingsScreen::school);
}

// Switches, combo boxes and the copies box store their value at once. The footer note is stored
// only on Enter.
TEST_F(SettingsScreenTest, EachSettingIsStoredTheMomentItChanges) {
    page.showTab(SettingsScreen::feesAndPrinting);
    ChallanPaperCard& paper = *page.screen->paperCard();
    EXPECT_EQ(paper.sizeBox()->currentText(), QStringLiteral("A4 (full page)"));
    chooseIn(paper.sizeBox(), QStringLiteral("A5 (half of A4)"));
    EXPECT_EQ(stored().challanPageFormat(), QStringLiteral("a5"));

    ChallanLayoutCard& layout = *page.screen->layoutCard();
    const QList<ToggleSwitch*>& switches = layout.switches();
    // There are six switches. Index 3 (payments) starts off, and index 5 starts on, since one
    // click stores false for signatures. The logo switch is untouched and stays on.
    ASSERT_EQ(switches.size(), 6);
    EXPECT_EQ(switches[3]->text(), QStringLiteral("List of payments received"));
    EXPECT_FALSE(switches[3]->isChecked());
    QTest::mouseClick(switches[3], Qt::LeftButton);
    QTest::mouseClick(switches[5], Qt::LeftButton);
    EXPECT_TRUE(stored().challanShowPayments());
    EXPECT_FALSE(stored().challanShowSignatures());
    EXPECT_TRUE(stored().challanShowLogo());

    // The footer note waits for Enter; switching tabs saves nothing.
    QLineEdit* footer = layout.footerBox();
    footer->setFocus();
    // The leading and trailing spaces are kept in the stored note exactly as typed.
    QTest::keyClicks(footer, QStringLiteral("  Fees once paid are not refunded. "));
    // Leaving and coming back without pressing Enter stores nothing.
    page.showTab(SettingsScreen::data);
    EXPECT_TRUE(stored().challanFooterNote().isEmpty());
    page.showTab(SettingsScreen::feesAndPrinting);
    footer->setFocus();
    QTest::keyClick(footer, Qt::Key_Return);
    EXPECT_EQ(stored().challanFooterNote(), QStringLiteral("  Fees once paid are not refunded. "));

    chooseIn(layout.copiesBox(), QStringLiteral("3 (and bank)"));
    EXPECT_EQ(stored().challanCopies(), 3);

    // A count stored elsewhere outside the choices shows the nearest and stays as it is.
    page.fixture.scope.core().appSettingsProvider.save(stored().copyWith({.challanCopies = 7}));
    EXPECT_EQ(layout.copiesBox()->currentText(), QStringLiteral("4"));
    EXPECT_EQ(stored().challanCopies(), 7);
    // So does a paper size the program does not know.
    page.fixture.scope.core().appSettingsProvider.save(
        stored().copyWith({.challanPageFormat = QStringLiteral("legal")}));
    EXPECT_EQ(paper.sizeBox()->currentText(), QStringLiteral("A4 (full page)"));
    EXPECT_FALSE(page.screen->saveFailureBar()->isVisible());
}

// Each failed save names the error, and each control goes back to the stored value.
TEST_F(SettingsScreenTest, ASaveThatFailsIsSaidAndTheControlShowsTheStoredValue) {
    page.showTab(SettingsScreen::feesAndPrinting);
    // The fault is installed as triggers that refuse updates and inserts on app_settings, and they
    // are dropped below by name.
    page.fixture.failWritesTo(QStringLiteral("app_settings"));
    ChallanLayoutCard& layout = *page.screen->layoutCard();

    QTest::mouseClick(layout.switches()[0], Qt::LeftButton);
    InfoBar& bar = *page.screen->saveFailureBar();
    EXPECT_TRUE(bar.isVisible());
    EXPECT_EQ(bar.title(), QStringLiteral("Not saved"));
    EXPECT_EQ(bar.text(), QStringLiteral("Could not save the settings: disk I/O error"));
    // The logo switch springs back to on, and the provider still reads the logo as shown.
    EXPECT_TRUE(layout.switches()[0]->isChecked());
    EXPECT_TRUE(page.fixture.scope.core().appSettingsProvider.read().challanShowLogo());

    // The paper size, copies and footer each revert: A4, 1 copy, and an empty footer. Nothing at
    // all was stored, so the settings equal the defaults.
    chooseIn(page.screen->paperCard()->sizeBox(), QStringLiteral("A5 (half of A4)"));
    EXPECT_EQ(page.screen->paperCard()->sizeBox()->currentText(), QStringLiteral("A4 (full page)"));
    chooseIn(layout.copiesBox(), QStringLiteral("2 (parent, school)"));
    EXPECT_EQ(layout.copiesBox()->currentText(), QStringLiteral("1"));
    QTest::keyClicks(layout.footerBox(), QStringLiteral("Thank you"));
    QTest::keyClick(layout.footerBox(), Qt::Key_Return);
    EXPECT_TRUE(layout.footerBox()->text().isEmpty());
    EXPECT_EQ(stored(), AppSettings());
    testing::saveScreenshots(page.screen.get(), QStringLiteral("settings_not_saved"));

    // The next save that goes through takes the bar away.
    page.database().execute(QStringLiteral("DROP TRIGGER refuse_UPDATE_app_settings;"));
    page.database().execute(QStringLiteral("DROP TRIGGER refuse_INSERT_app_settings;"));
    QTest::mouseClick(layout.switches()[0], Qt::LeftButton);
    EXPECT_FALSE(bar.isVisible());
    EXPECT_FALSE(stored().challanShowLogo());
}

// The summary has fixed rows: 0 is School, 1 is Phone and 3 is Due date. Unset values read "Not
// set".
TEST_F(SettingsScreenTest, TheSummaryFollowsTheProfileAndTheLogoIsChangedAndRemoved) {
    SchoolSetupCard& card = *page.screen->schoolSetupCard();
    EXPECT_EQ(card.summary().value(0), (std::pair<QString, QString>("School", "Not set")));
    EXPECT_EQ(card.summary().value(1), (std::pair<QString, QString>("Phone", "Not set")));
    EXPECT_EQ(card.summary().value(3),
              (std::pair<QString, QString>("Due date", "Day 10 of each month")));

    const QString picked = page.fixture.outside.file(QStringLiteral("crest.png"));
    testing::writeFile(picked, testing::testLogoPng());
    // An empty path from the chooser acts as a cancel, and no logo is stored.
    card.setLogoChooser([&](QWidget*, const QString&, const QString&) { return QString(); });
    EXPECT_EQ(card.logoButton()->text(), QStringLiteral("Upload logo"));
    EXPECT_FALSE(card.removeButton()->isVisible());
    QTest::mouseClick(card.logoButton(), Qt::LeftButton);
    EXPECT_FALSE(card.logo()->hasLogo());

    card.setLogoChooser([&](QWidget*, const QString&, const QString&) { return picked; });
    QTest::mouseClick(card.logoButton(), Qt::LeftButton);
    EXPECT_TRUE(card.logo()->hasLogo());
    EXPECT_EQ(card.logoButton()->text(), QStringLiteral("Change logo"));
    EXPECT_TRUE(card.removeButton()->isVisible());
    const SchoolProfileRepository profiles(page.database());
    // The stored logo path is relative to the storage folder.
    ASSERT_TRUE(profiles.load().logoPath);
    EXPECT_TRUE(
        QFile::exists(page.fixture.storage() + QStringLiteral("/") + *profiles.load().logoPath));
    page.photographTab(SettingsScreen::school, QStringLiteral("school_with_logo"));

    QTest::mouseClick(card.removeButton(), Qt::LeftButton);
    EXPECT_FALSE(profiles.load().logoPath);
    EXPECT_EQ(card.logoButton()->text(), QStringLiteral("Upload logo"));
    EXPECT_FALSE(card.removeButton()->isVisible());
    // Removing the logo clears the path in the profile and deletes the copied file.
    EXPECT_FALSE(QFile::exists(page.fixture.storage() + QStringLiteral("/school_logo.png")));
}

// The page over a drive that can be made to fail.
class SchoolLogoFaultTest : public ::testing::Test {
protected:
    // The drive is declared before the page, so the faulty file layer exists before the page opens
    // its database and is torn down after it.
    testing::FaultyVfs drive;
    testing::SettingsPage page;
};

// A new logo the disk cuts short, while its file is copied in or while the profile that names
// it is stored: the logo in use stays, its file and the profile that names it, the card says
// the logo was not changed, and no file of the new logo is left.
TEST_F(SchoolLogoFaultTest, AChangeCutShortKeepsTheLogoInUse) {
    // First a jpg logo is stored normally. Each failing attempt to replace it must then leave that
    // jpg in place.
    SchoolSetupCard& card = *page.screen->schoolSetupCard();
    const QString storage = page.fixture.storage();
    const QString jpg = page.fixture.outside.file(QStringLiteral("crest.jpg"));
    testing::writeFile(jpg, testing::testLogoPng());
    card.setLogoChooser([&](QWidget*, const QString&, const QString&) { return jpg; });
    QTest::mouseClick(card.logoButton(), Qt::LeftButton);
    const SchoolProfileRepository profiles(page.database());
    ASSERT_EQ(profiles.load().logoPath, QStringLiteral("school_logo.jpg"));
    // Lists every file in storage starting with school_logo, so a leftover partial copy would show
    // up.
    const auto logoFiles = [&] {
        return QDir(storage).entryList({QStringLiteral("school_logo*")}, QDir::Files);
    };
    const auto inUse = [&] {
        QFile file(storage + QStringLiteral("/school_logo.jpg"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    const QString png = page.fixture.outside.file(QStringLiteral("crest.png"));
    // The new png is padded by 4096 bytes, more than the 2048-byte file limit set below, so its
    // copy is cut off partway.
    testing::writeFile(png, testing::testLogoPng() + QByteArray(4096, 'x'));
    card.setLogoChooser([&](QWidget*, const QString&, const QString&) { return png; });
    // The first pass cuts the file copy short with the size limit. The second lets the copy finish
    // but fails the database write that would store the new path.
    for (const bool copyCutShort : {true, false}) {
        SCOPED_TRACE(copyCutShort ? "the copy of the file" : "the profile that names it");
        std::optional<testing::FileSizeLimit> fullDisk;
        if (copyCutShort) {
            fullDisk.emplace(2048);
        } else {
            // Arms a full-disk failure on writes to nivora.db, so the profile naming
            // school_logo.png cannot be saved after its file is copied.
            drive.arm(testing::FaultyVfs::Call::write, 1, testing::FaultyVfs::Fault::full, true,
                      QStringLiteral("nivora.db"));
        }
        QTest::mouseClick(card.logoButton(), Qt::LeftButton);
        // The limits are lifted right after the click, so the checks and the next pass run on a
        // healthy disk.
        fullDisk.reset();
        drive.disarm();
        EXPECT_TRUE(card.failureBar()->isVisible());
        EXPECT_EQ(card.failureBar()->title(), QStringLiteral("Logo not changed"));
        EXPECT_EQ(profiles.load().logoPath, QStringLiteral("school_logo.jpg"));
        EXPECT_EQ(logoFiles(), QStringList{QStringLiteral("school_logo.jpg")});
        EXPECT_EQ(inUse(), testing::testLogoPng());
        EXPECT_TRUE(card.logo()->hasLogo());
    }

    // With no fault, the same pick succeeds: the path becomes school_logo.png and the old jpg is
    // removed, leaving one logo file.
    QTest::mouseClick(card.logoButton(), Qt::LeftButton);
    EXPECT_EQ(profiles.load().logoPath, QStringLiteral("school_logo.png"));
    EXPECT_EQ(logoFiles(), QStringList{QStringLiteral("school_logo.png")});
}

// The wizard is pushed onto the page stack. Changes written while it is open appear on the
// settings screen after Back to Settings.
TEST_F(SettingsScreenTest, OpenSetupShowsTheWizardAndEverythingIsReadAgainAfter) {
    SchoolSetupCard& card = *page.screen->schoolSetupCard();
    PageStack& stack = *page.screen->stack();
    QTest::mouseClick(card.openSetupButton(), Qt::LeftButton);
    ASSERT_EQ(stack.depth(), 1);
    ASSERT_NE(stack.top()->findChild<SetupScreen*>(), nullptr);
    testing::saveScreenshots(page.screen.get(), QStringLiteral("settings_open_setup"));

    // Written behind the page's back while the wizard is open: read again once it closes.
    SchoolProfile profile;
    profile.name = QStringLiteral("Iqra Model School");
    SchoolProfileRepository(page.database()).save(profile);
    Session next = Presets::sessionFor(2026);
    page.school().academics().upsertSession(next);
    SettingsRepository(page.database()).save(stored().copyWith({.challanDueDay = 7}));

    // Back to Settings pops the wizard, and processing events lets the pop and the reload finish
    // before the checks.
    QTest::mouseClick(linkIn(stack.top(), QStringLiteral("Back to Settings")), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(stack.depth(), 0);
    EXPECT_EQ(card.summary().value(0),
              (std::pair<QString, QString>("School", "Iqra Model School")));
    EXPECT_EQ(card.summary().value(3),
              (std::pair<QString, QString>("Due date", "Day 7 of each month")));
    EXPECT_NE(testing::lineWith(page.screen->sessionsCard(), "session", QStringLiteral("2026-27")),
              nullptr);
    // The session list provider now holds both sessions, so the new one reached it as well.
    EXPECT_EQ(page.fixture.scope.core().sessionListProvider.read().size(), 2);
}

// A logo replaced in the wizard is committed only by Next. Leaving early keeps the stored png,
// whole.
TEST_F(SettingsScreenTest, TheWizardDropsTheOldLogoOnlyWhenNextSavesTheProfile) {
    CoreProviders& core = page.fixture.scope.core();
    testing::storeLetterhead(core);
    // Setup step 1 makes the wizard open on the school's details, where the logo can be changed.
    SettingsRepository(page.database()).save(stored().copyWith({.setupStep = 1}));
    const QString photo = page.fixture.outside.file(QStringLiteral("crest.jpg"));
    // A real 30×20 JPEG, so the new logo differs in type from the stored png and gets another file
    // name.
    QImage(30, 20, QImage::Format_RGB32).save(photo, "JPG");
    SchoolSetupCard& card = *page.screen->schoolSetupCard();
    PageStack& stack = *page.screen->stack();
    // Returns the stored path and whether the bytes at that path decode as an image. A missing or
    // broken file gives false.
    const auto storedLogo = [&] {
        const std::optional<QString> path =
            SchoolProfileRepository(page.database()).load().logoPath;
        const std::optional<QByteArray> bytes =
            LogoPicker::readBytes(path, core.storageDirectoryProvider.read());
        return std::pair(path.value_or(QString()),
                         bytes.has_value() && !QImage::fromData(*bytes).isNull());
    };
    // Opens the wizard on the school's details, removes the logo and picks one of another
    // type.
    const auto replaceLogo = [&]() -> SetupScreen* {
        page.screen->openSetup();
        auto* wizard = stack.top()->findChild<SetupScreen*>();
        auto* profile = wizard ? qobject_cast<SetupProfileStep*>(wizard->currentBody()) : nullptr;
        if (profile == nullptr) {
            ADD_FAILURE() << "the wizard does not open on the school's details";
            return nullptr;
        }
        EXPECT_TRUE(profile->showsLogo());
        QTest::mouseClick(profile->removeButton(), Qt::LeftButton);
        profile->setLogoChooser([&](QWidget*, const QString&, const QString&) { return photo; });
        QTest::mouseClick(profile->uploadButton(), Qt::LeftButton);
        EXPECT_EQ(wizard->controller().state().profile.logoPath,
                  QStringLiteral("school_logo.jpg"));
        return wizard;
    };

    // Left without Next: the stored logo is whole, everywhere it is shown.
    ASSERT_NE(replaceLogo(), nullptr);
    // Leaving without Next discards the wizard's pick, and the stored png still decodes.
    QTest::mouseClick(linkIn(stack.top(), QStringLiteral("Back to Settings")), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(storedLogo(), std::pair(QStringLiteral("school_logo.png"), true));
    EXPECT_TRUE(card.logo()->hasLogo());

    // Confirmed with Next: the new logo is stored and only then the old file goes.
    SetupScreen* wizard = replaceLogo();
    ASSERT_NE(wizard, nullptr);
    // The main action is Next. It saves the profile, moves to step 2, and only then deletes the
    // old png, leaving just the jpg.
    wizard->runMainAction();
    EXPECT_EQ(wizard->controller().state().step, 2);
    EXPECT_EQ(storedLogo(), std::pair(QStringLiteral("school_logo.jpg"), true));
    EXPECT_EQ(QDir(core.storageDirectoryProvider.read())
                  .entryList({QStringLiteral("school_logo.*")}, QDir::Files),
              QStringList{QStringLiteral("school_logo.jpg")});
}

TEST_F(SettingsScreenTest, FinishingTheWizardClosesItsPage) {
    // The wizard opens where it was left: here, at its last step.
    SchoolProfile profile;
    profile.name = QStringLiteral("Iqra Model School");
    SchoolProfileRepository(page.database()).save(profile);
    // Setting the step to lastStep makes the wizard open at its end, so one main action finishes
    // setup.
    SettingsRepository(page.database())
        .save(stored().copyWith({.setupStep = SetupState::lastStep}));
    PageStack& stack = *page.screen->stack();
    page.screen->openSetup();
    auto* wizard = stack.top()->findChild<SetupScreen*>();
    ASSERT_NE(wizard, nullptr);
    ASSERT_EQ(wizard->controller().state().step, SetupState::lastStep);
    wizard->runMainAction();
    // Two passes of the event loop give the wizard's finish time to pop its page off the stack
    // before the depth is checked.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(stack.depth(), 0);
    EXPECT_TRUE(stored().setupCompleted());
}

}  // namespace
}  // namespace nivora
