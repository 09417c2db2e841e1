/*
 * Tests the archive card on the settings data tab. The card previews a finished, fully paid
 * session, archives it to its own database file after a confirmation, lists archived sessions and
 * marks any whose file is gone. The fixture adds a settled 2024-25 session before the page is
 * shown. `marchPayments` reads March 2025 payments through the archive query service before and
 * after archiving, to show reports find the same rows in the live data or in the archive file. The
 * second test walks the reasons a session is not offered: no challans, money still owed, or not
 * yet ended.
 */
#include "features/settings/presentation/archive_card.h"

#include "core/core_providers.h"
#include "core/database/archive_query_service.h"
#include "core/database/statement.h"
#include "core/utils/date_range.h"
#include "core/widgets/content_dialog.h"
#include "core/widgets/info_bar.h"
#include "settings_page.h"
#include "support/modal.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>

namespace nivora {
namespace {

using testing::chooseIn;
using testing::countLines;
using testing::onNextModal;
using testing::rupees;

// The fixture school with the year before it behind it: session 2024-25 billed March 2025 and
// paid in full on 5 March 2025, not archived yet.
class ArchiveCardTest : public ::testing::Test {
protected:
    // Makes 2024-25 the school's session only while billing it, then restores the current session.
    // The session list provider is invalidated before the tab is shown, so the card lists the
    // added session.
    ArchiveCardTest() {
        testing::FixtureSchool& school = page.school();
        const Session current = school.session;
        Session older;
        older.name = QStringLiteral("2024-25");
        older.startDate = QDate(2024, 4, 1);
        older.endDate = QDate(2025, 3, 31);
        older.id = school.academics().upsertSession(older);
        school.session = older;
        school.bill(2025, 3);
        QList<std::pair<qint64, qint64>> owing;
        Statement march = school.database().prepare(QStringLiteral(
            "SELECT id, balance FROM challan_balances WHERE session_id = ? ORDER BY id;"));
        march.bind(1, *older.id);
        // Every balance is read before any is paid, so no payment is written while the query is
        // still stepping.
        while (march.step()) {
            owing.append(
                {march.integer(QStringLiteral("id")), march.integer(QStringLiteral("balance"))});
        }
        // Each challan is paid its full balance with receipt "M-" plus its id, leaving nothing
        // owed in 2024-25.
        for (const auto& [challan, balance] : owing) {
            school.pay(challan, Money(balance), QDate(2025, 3, 5),
                       QStringLiteral("M-%1").arg(challan));
        }
        marchChallans = static_cast<int>(owing.size());
        school.session = current;
        page.fixture.scope.core().sessionListProvider.invalidate();
        page.showTab(SettingsScreen::data);
    }

    ArchiveCard& card() { return *page.screen->archiveCard(); }
    // The payments of March 2025 as every report reads them: one statement over the live
    // data and the archives of the range, each with the source it came from.
    QStringList marchPayments() {
        // Receives any archive in the range the service could not read; the tests expect none.
        QList<UnreadArchive> unread;
        const QStringList rows = page.fixture.scope.core().archiveQueryProvider.read()->run(
            [](const Statement& row, const QString& source) {
                // Each row reads as its source, receipt number and formatted amount, so moving a
                // payment from live data to an archive changes only the first word.
                return source + QLatin1Char(' ') + row.text(QStringLiteral("receipt_no")) +
                       QLatin1Char(' ') + Money(row.integer(QStringLiteral("amount"))).format();
            },
            QStringLiteral("SELECT receipt_no, amount FROM {db}.payments WHERE paid_on BETWEEN ?"
                           " AND ? ORDER BY receipt_no;"),
            {QStringLiteral("2025-03-01"), QStringLiteral("2025-03-31")},
            DateRange{QDate(2025, 3, 1), QDate(2025, 3, 31)}, unread);
        EXPECT_TRUE(unread.isEmpty());
        return rows;
    }

    testing::SettingsPage page;
    int marchChallans = 0;
};

TEST_F(ArchiveCardTest, ASettledSessionIsArchivedAndTheReportsStillReadIt) {
    // Before archiving there is one March payment per billed challan, each read from the live
    // source.
    const QStringList before = marchPayments();
    ASSERT_EQ(before.size(), marchChallans);
    EXPECT_TRUE(before.constFirst().startsWith(ArchiveQueryService::liveSource()));

    chooseIn(card().sessionBox(), QStringLiteral("2024-25"));
    ASSERT_TRUE(card().model().preview());
    EXPECT_EQ(card().model().preview()->challans, marchChallans);
    EXPECT_TRUE(card().archiveButton()->isVisible());
    EXPECT_FALSE(card().notReadyBar()->isVisible());
    // The preview card shows six figure lines for the chosen session.
    EXPECT_EQ(countLines(card().previewCard(), "figure"), 6);
    page.photographTab(SettingsScreen::data, QStringLiteral("data_archive_preview"));

    // Cancelling changes nothing and says nothing.
    onNextModal<ContentDialog>([](ContentDialog& dialog) { dialog.reject(); });
    QTest::mouseClick(card().archiveButton(), Qt::LeftButton);
    EXPECT_FALSE(card().messageBar()->isVisible());
    // After a cancelled confirmation, no message shows and the session stays chosen.
    EXPECT_TRUE(card().model().chosen());

    onNextModal<ContentDialog>([&](ContentDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("Archive 2024-25?"));
        EXPECT_EQ(dialog.primaryButton()->text(), QStringLiteral("Archive"));
        testing::saveScreenshots(&dialog, QStringLiteral("settings_archive_question"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    });
    QTest::mouseClick(card().archiveButton(), Qt::LeftButton);
    // The archive is written to the storage folder as session_ plus the session name plus .db.
    const QString file = page.fixture.storage() + QStringLiteral("/session_2024-25.db");
    EXPECT_TRUE(card().messageBar()->isVisible());
    EXPECT_EQ(card().messageBar()->title(), QStringLiteral("Done"));
    EXPECT_EQ(card().messageBar()->text(),
              QStringLiteral("Archived to ") + QDir::toNativeSeparators(file));
    // After archiving, the choice is cleared and the session's challan balances are gone from the
    // live database.
    EXPECT_EQ(card().sessionBox()->currentIndex(), -1);
    EXPECT_NE(testing::lineWith(&card(), "archived",
                                QStringLiteral("2024-25  \u00B7  archived 15/05/2025")),
              nullptr);
    EXPECT_EQ(page.database().scalar(
                  QStringLiteral("SELECT COUNT(*) FROM challan_balances WHERE session_id ="
                                 " (SELECT id FROM sessions WHERE name = '2024-25');")),
              0);
    page.photographTab(SettingsScreen::data, QStringLiteral("data_archived"));

    // A report's statement now finds the same payments in the archive file.
    QStringList fromArchive = before;
    // The expected rows after archiving are the earlier ones with the live source replaced by the
    // session name.
    fromArchive.replaceInStrings(ArchiveQueryService::liveSource(), QStringLiteral("2024-25"));
    EXPECT_EQ(marchPayments(), fromArchive);

    // An archived session stays listed, with nothing left to archive.
    chooseIn(card().sessionBox(), QStringLiteral("2024-25"));
    EXPECT_EQ(card().notReadyBar()->text(),
              QStringLiteral("This session has no challans to archive yet."));
    EXPECT_FALSE(card().archiveButton()->isVisible());

    // A file that has gone is marked.
    ASSERT_TRUE(QFile::remove(file));
    // Invalidating the archives provider makes the card check again for the deleted file and mark
    // its line with a missingFile child.
    card().model().archivesProvider.invalidate();
    QWidget* missing = testing::lineWith(
        &card(), "archived",
        QStringLiteral("2024-25  \u00B7  archived 15/05/2025  \u00B7  file missing"));
    ASSERT_NE(missing, nullptr);
    EXPECT_NE(missing->findChild<QWidget*>(QStringLiteral("missingFile")), nullptr);
}

// The current session 2025-26 starts with no challans, so it is refused with the no-challans
// reason.
TEST_F(ArchiveCardTest, ASessionWithMoneyOwedOrNoChallansIsNotOffered) {
    chooseIn(card().sessionBox(), QStringLiteral("2025-26"));
    EXPECT_TRUE(card().notReadyBar()->isVisible());
    EXPECT_EQ(card().notReadyBar()->title(), QStringLiteral("Not ready to archive"));
    EXPECT_EQ(card().notReadyBar()->text(),
              QStringLiteral("This session has no challans to archive yet."));
    EXPECT_FALSE(card().archiveButton()->isVisible());

    page.school().bill(2025, 5);
    // Choosing another session and then 2025-26 again makes the card rebuild its preview after the
    // May bills were made.
    chooseIn(card().sessionBox(), QStringLiteral("2024-25"));
    chooseIn(card().sessionBox(), QStringLiteral("2025-26"));
    ASSERT_TRUE(card().model().preview());
    EXPECT_GT(card().model().preview()->outstanding, Money());
    EXPECT_EQ(card().notReadyBar()->text(),
              card().model().preview()->outstanding.format() +
                  QStringLiteral(" is still outstanding in this session. Settle it, or carry it "
                                 "forward into the current session, before archiving."));
    EXPECT_FALSE(card().archiveButton()->isVisible());
    testing::saveScreenshots(&card(), QStringLiteral("settings_archive_not_ready"));

    // Settled, but still running: its months would go on being billed.
    testing::FixtureSchool& school = page.school();
    // Each student's May challan is paid in full, so nothing is owed. The session still runs until
    // 31/03/2026, so it is refused for not having ended yet.
    for (const qint64 student : {school.ali, school.sara, school.bilal, school.hina}) {
        const Challan may = school.challanOf(student, 2025, 5);
        school.pay(may.id, may.balance(), QDate(2025, 5, 12));
    }
    chooseIn(card().sessionBox(), QStringLiteral("2024-25"));
    chooseIn(card().sessionBox(), QStringLiteral("2025-26"));
    EXPECT_EQ(card().model().preview()->outstanding, Money());
    EXPECT_EQ(card().notReadyBar()->text(),
              QStringLiteral("This session has not ended yet: it runs until 31/03/2026, and can "
                             "be archived from the day after."));
    EXPECT_FALSE(card().archiveButton()->isVisible());
    page.photographTab(SettingsScreen::data, QStringLiteral("data_archive_not_ended"));
}

}  // namespace
}  // namespace nivora
