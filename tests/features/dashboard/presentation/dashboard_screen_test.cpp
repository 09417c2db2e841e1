/*
 * Drives DashboardScreen against a fixture school through an AppScope, which supplies the
 * providers the screen reads. The screen loads DashboardStats from the dashboard provider and
 * shows its body, an error bar or an empty state, with backup and birthday banners above that
 * content. Tests compare the widgets with stats read from the same provider, click the backup
 * button to make a real backup in the school folder, rename the expenses table to make loading
 * fail, and take screenshots. Static helpers of the trend chart, class chart, aging bar and
 * defaulter list are checked with worked amounts.
 */
#include "features/dashboard/dashboard_screen.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/fmt.h"
#include "core/theme/app_theme.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/kpi_tile.h"
#include "features/dashboard/data/dashboard_providers.h"
#include "features/dashboard/domain/dashboard_tile.h"
#include "features/dashboard/presentation/aging_bar.h"
#include "features/dashboard/presentation/backup_reminder_banner.h"
#include "features/dashboard/presentation/birthday_today_banner.h"
#include "features/dashboard/presentation/chart_palette.h"
#include "features/dashboard/presentation/class_revenue_chart.h"
#include "features/dashboard/presentation/collection_trend_chart.h"
#include "features/dashboard/presentation/dashboard_body.h"
#include "features/dashboard/presentation/defaulter_list.h"
#include "features/dashboard/presentation/trend_chart_view.h"
#include "features/dashboard/presentation/upcoming_birthdays_card.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/data/refresh_fees.h"
#include "features/students/data/student_providers.h"
#include "support/fixture_school.h"
#include "support/screenshots.h"
#include "support/two_months_billed.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>

namespace nivora {
namespace {

using testing::rupees;

// The school's clock and the scope's clock both use this time, so they agree on this month and on
// which birthdays fall this week.
const QDateTime kNow(QDate(2025, 5, 15), QTime(10, 0));

// The fixture school with April and May billed and some of it paid, two birthdays this week
// (Ali's today, Hina's on Saturday) and no backup ever taken.
class DashboardScreenTest : public ::testing::Test {
protected:
    // Ali's birth date is today and Hina's two days later, which gives one banner entry and two
    // card lines.
    DashboardScreenTest() {
        testing::billAprilAndMay(school);
        const Challan ali = school.challanOf(school.ali, 2025, 4);
        school.pay(ali.id, ali.netPayable, QDate(2025, 4, 8));
        school.pay(school.challanOf(school.bilal, 2025, 5).id, rupees(1000), QDate(2025, 5, 12));
        school.database().execute(
            QStringLiteral("UPDATE students SET dob = ?, guardian_phone = ? WHERE id = ?;"),
            QStringLiteral("2015-05-15"), QStringLiteral("03001234567"), school.ali);
        school.database().execute(QStringLiteral("UPDATE students SET dob = ? WHERE id = ?;"),
                                  QStringLiteral("2016-05-17"), school.hina);
        // Set after billing so that every later read sees 15 May.
        school.clock().setNow(kNow);
        AppTheme::light().apply(*qApp);
    }

    testing::FixtureSchool school;
    // Members are built in declaration order, so school exists before the scope takes its database
    // and folder.
    AppScope scope{school.database(), school.folder(), Clock::fixedAt(kNow)};
};

TEST_F(DashboardScreenTest, ShowsTheFiguresChartsBirthdaysAndDefaulters) {
    DashboardScreen screen(scope);
    screen.resize(1280, 1500);
    screen.show();
    // One pass of the event loop lets the screen load and lay out before it is read.
    QApplication::processEvents();

    // Expectations follow the provider's data rather than fixed amounts, so the screen and this
    // read must agree.
    const DashboardStats stats = scope.dashboard().dashboardStatsProvider.read();
    ASSERT_EQ(screen.shownContent(), screen.body());
    const QList<QList<DashboardTile>> figures = DashboardTile::rowsFor(stats);
    const QList<QList<KpiTile*>>& tiles = screen.body()->tiles();
    ASSERT_EQ(tiles.size(), 3);
    // Each tile shows the value DashboardTile gives at the same row and position.
    for (int row = 0; row < 3; ++row) {
        ASSERT_EQ(tiles.at(row).size(), figures.at(row).size());
        for (int index = 0; index < figures.at(row).size(); ++index) {
            EXPECT_EQ(tiles.at(row).at(index)->value(), figures.at(row).at(index).value);
        }
    }
    // The second tile of the first row is this month's billing in compact form.
    EXPECT_EQ(tiles.at(0).at(1)->value(), stats.billed.formatCompact());
    EXPECT_EQ(tiles.at(1).at(3)->value(), QStringLiteral("5"));

    EXPECT_EQ(screen.body()->trendChart()->points(), stats.trend);
    EXPECT_FALSE(screen.body()->trendChart()->isShowingNoData());
    EXPECT_EQ(screen.body()->classChart()->shownRows(), stats.byClass);
    EXPECT_EQ(screen.body()->agingBar()->slices(), stats.aging);
    EXPECT_EQ(screen.body()->defaulterList()->lines().size(), stats.topDefaulters.size());
    EXPECT_FALSE(screen.body()->defaulterList()->isShowingEmpty());

    // Ali Raza's birth date, 15 May 2015, makes him 10 today.
    ASSERT_FALSE(screen.birthdayBanner()->isHidden());
    EXPECT_EQ(screen.birthdayBanner()->bar()->title(), QStringLiteral("Birthday today"));
    EXPECT_EQ(screen.birthdayBanner()->bar()->text(),
              QStringLiteral("Ali Raza (One - A, turns 10)"));
    // The card lists the whole week: Ali today and Hina on Saturday.
    EXPECT_EQ(screen.body()->birthdaysCard()->lines().size(), 2);

    testing::photograph(screen, QStringLiteral("dashboard"), 250);
    testing::photograph(*screen.body()->trendChart(), QStringLiteral("dashboard_trend"), 250);
}

// No backup has ever been taken, so the reminder opens as a warning.
TEST_F(DashboardScreenTest, BackUpNowMakesABackupAndTheReminderGoes) {
    DashboardScreen screen(scope);
    screen.resize(1280, 900);
    screen.show();
    QApplication::processEvents();
    BackupReminderBanner& banner = *screen.backupBanner();
    ASSERT_TRUE(banner.isVisible());
    EXPECT_EQ(banner.bar()->severity(), InfoBarSeverity::warning);
    EXPECT_EQ(banner.bar()->title(), QStringLiteral("Time for a backup"));
    EXPECT_EQ(banner.bar()->text(), QStringLiteral("No backup has been taken yet. One .zip file is "
                                                   "all it takes to protect this data."));

    // Stays empty until the signal arrives, which tells "not finished" apart from a failure.
    std::optional<bool> made;
    QObject::connect(&banner, &BackupReminderBanner::backupFinished,
                     [&](bool result) { made = result; });
    // The backup is still running when the click returns: the reminder is busy and the button
    // disabled until the event loop runs.
    QTest::mouseClick(banner.backUpButton(), Qt::LeftButton);
    EXPECT_TRUE(banner.reminder().isBusy());
    EXPECT_FALSE(banner.backUpButton()->isEnabled());
    // A second click while busy does nothing.
    QTest::mouseClick(banner.backUpButton(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(made, true);
    EXPECT_FALSE(banner.isVisible());
    // Success records kNow as the last backup, which is also why the reminder hides.
    EXPECT_EQ(scope.core().appSettingsProvider.read().lastBackupAt(), Fmt::stamp(kNow));
    EXPECT_EQ(QDir(school.folder() + QStringLiteral("/Backups"))
                  .entryList({QStringLiteral("*.zip")}, QDir::Files)
                  .size(),
              1);
}

// A plain file stands where the backup directory's parent should be, so no Backups folder can be
// made under it.
TEST_F(DashboardScreenTest, AFailedBackupShowsItsSentenceAndClosingHidesTheReminder) {
    const QString blocker = school.folder() + QStringLiteral("/not-a-folder");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A last backup ten days before kNow gives the 05/05/2025 sentence below.
    scope.core().appSettingsProvider.save(scope.core().appSettingsProvider.read().copyWith(
        {.backupDirectory = blocker + QStringLiteral("/Backups"),
         .lastBackupAt = Fmt::stamp(kNow.addDays(-10))}));
    DashboardScreen screen(scope);
    screen.resize(1280, 900);
    screen.show();
    QApplication::processEvents();
    BackupReminderBanner& banner = *screen.backupBanner();
    EXPECT_EQ(banner.bar()->text(), QStringLiteral("The last backup was 05/05/2025, 10 days ago."));

    QTest::mouseClick(banner.backUpButton(), Qt::LeftButton);
    QApplication::processEvents();
    // After the failure the reminder stays, turns to an error with some non-empty message, and the
    // button is usable again with its usual label.
    EXPECT_TRUE(banner.isVisible());
    EXPECT_EQ(banner.bar()->severity(), InfoBarSeverity::error);
    EXPECT_NE(banner.bar()->text(), QStringLiteral("The last backup was 05/05/2025, 10 days ago."));
    EXPECT_FALSE(banner.bar()->text().isEmpty());
    EXPECT_TRUE(banner.backUpButton()->isEnabled());
    EXPECT_EQ(banner.backUpButton()->text(), QStringLiteral("Back up now"));
    testing::photograph(banner, QStringLiteral("dashboard_backup_failed"), 250);

    // Closing hides this screen's banner only; a new screen shows the reminder again because the
    // last backup is still ten days old.
    banner.bar()->findChild<QAbstractButton*>()->click();  // the close button
    EXPECT_FALSE(banner.isVisible());
    DashboardScreen again(scope);
    again.show();
    QApplication::processEvents();
    EXPECT_TRUE(again.backupBanner()->isVisible());
}

TEST_F(DashboardScreenTest, ALoadFailureShowsTheErrorWhileTheBannersStay) {
    DashboardScreen screen(scope);
    screen.resize(1100, 700);
    screen.show();
    QApplication::processEvents();
    // With the expenses table renamed, the next load fails with a message that names it.
    school.database().execute(QStringLiteral("ALTER TABLE expenses RENAME TO expenses_gone;"));
    // Refreshing the fee data makes the dashboard load again.
    refreshFees(scope.fees());
    QApplication::processEvents();
    // The error bar sits inside a container, and that container becomes the shown content.
    EXPECT_EQ(screen.shownContent(), screen.errorBar()->parentWidget());
    EXPECT_EQ(screen.errorBar()->title(), QStringLiteral("Could not load the dashboard"));
    EXPECT_TRUE(screen.errorBar()->text().contains(QStringLiteral("expenses")));
    // Both banners are outside the replaced content and stay visible.
    EXPECT_TRUE(screen.backupBanner()->isVisible());
    EXPECT_TRUE(screen.birthdayBanner()->isVisible());
    testing::photograph(screen, QStringLiteral("dashboard_error"), 250);
}

TEST(DashboardEmptyScreenTest, ANewSchoolShowsNothingToReportYet) {
    testing::OpenDatabase db;
    AppScope scope(db.database(), db.folder(), Clock::fixedAt(kNow));
    DashboardScreen screen(scope);
    screen.resize(1100, 700);
    screen.show();
    QApplication::processEvents();
    // A database with no school data shows the empty state, and the body stays hidden.
    ASSERT_EQ(screen.shownContent(), screen.emptyState());
    EXPECT_EQ(screen.emptyState()->title(), QStringLiteral("Nothing to report yet"));
    EXPECT_FALSE(screen.body()->isVisible());
    testing::photograph(screen, QStringLiteral("dashboard_empty"), 250);
}

TEST(DashboardChartsTest, ScalesLabelsAndTooltipsOfTheTrend) {
    QList<MonthPoint> points;
    for (int month = 0; month < 12; ++month) {
        points.append({QDate(2024, 6, 1).addMonths(month), Money(), Money()});
    }
    // An all-zero trend still gets a top of 1, so the axis has a range.
    EXPECT_EQ(CollectionTrendChart::topOf(points), 1);
    points[5].billed = Money(50000);
    // The top is the largest amount plus 15%: 50000 × 1.15 = 57500.
    EXPECT_DOUBLE_EQ(CollectionTrendChart::topOf(points), 57500);
    QStringList labels;
    for (int index = 0; index < 12; ++index) {
        labels.append(CollectionTrendChart::bottomLabel(points, index));
    }
    // Only every other month is labelled, as "MMM yy", starting with the first.
    EXPECT_EQ(labels, (QStringList{"Jun 24", "", "Aug 24", "", "Oct 24", "", "Dec 24", "", "Feb 25",
                                   "", "Apr 25", ""}));
    // 1234550 paisa shows as Rs. 12,345.50/-, and a whole amount drops its decimals.
    EXPECT_EQ(CollectionTrendChart::tooltipLine(true, 1234550),
              QStringLiteral("Collected  Rs. 12,345.50/-"));
    EXPECT_EQ(CollectionTrendChart::tooltipLine(false, 5000000),
              QStringLiteral("Billed  Rs. 50,000/-"));
    // Ticks start at zero and never pass the top.
    const QList<double> ticks = CollectionTrendChart::leftTicks(57500);
    EXPECT_EQ(ticks.constFirst(), 0);
    EXPECT_LE(ticks.constLast(), 57500);
    EXPECT_GE(ticks.size(), 3);

    // Pointing at a month shows both amounts; far from any month shows nothing.
    CollectionTrendChart chart;
    points[6].collected = Money(1234550);
    chart.setPoints(points);
    chart.resize(800, 260);
    chart.show();
    QApplication::processEvents();
    TrendChartView& view = *chart.view();
    // Month 6 at value 0 on the first series, mapped through the scene to view coordinates.
    const QPointF at = view.chart()->mapToPosition(QPointF(6, 0), view.chart()->series().at(0));
    const QPoint onScreen = view.mapFromScene(view.chart()->mapToScene(at));
    // The hover names collected first, then billed, which is zero for that month.
    EXPECT_EQ(view.hoverAt(onScreen),
              QStringLiteral("Collected  Rs. 12,345.50/-\nBilled  Rs. 0/-"));
    EXPECT_EQ(view.hovered(), 6);
    const QPointF between =
        view.chart()->mapToPosition(QPointF(6.5, 0), view.chart()->series().at(0));
    // Halfway between two months no month is picked, so the text is empty.
    EXPECT_EQ(view.hoverAt(view.mapFromScene(view.chart()->mapToScene(between))), QString());
}

TEST(DashboardChartsTest, BarsAndTheAgingLegend) {
    // 1 of 100 across 300 pixels gives 3; a zero maximum gives 0 instead of dividing.
    EXPECT_EQ(ClassRevenueChart::fillWidth(300, 1, 100), 3);  // a sliver, not nothing
    EXPECT_EQ(ClassRevenueChart::fillWidth(300, 0, 100), 0);
    EXPECT_EQ(ClassRevenueChart::fillWidth(300, 50, 100), 150);
    EXPECT_EQ(ClassRevenueChart::fillWidth(300, 5, 0), 0);
    // The fourth field is the number of students, printed on the last line.
    EXPECT_EQ(ClassRevenueChart::tooltipFor(
                  {QStringLiteral("One - A"), Money(250000), Money(100000), 12}),
              QStringLiteral("One - A\nBilled Rs. 2,500/-\nCollected Rs. 1,000/-\n12 students"));
    ClassRevenueChart classes;
    QList<ClassRevenue> nine;
    for (int index = 0; index < 9; ++index) {
        nine.append({QStringLiteral("Class %1 - A").arg(index), Money(1000 - index), Money(), 1});
    }
    classes.setRows(nine);
    // Of nine classes only eight are shown.
    EXPECT_EQ(classes.shownRows().size(), 8);
    classes.setRows({});
    EXPECT_TRUE(classes.isShowingNoData());

    const ChartPalette light = ChartPalette::light();
    const QList<AgingSlice> oldOnly = {{AgingBucket::over90, Money(100), 1}};
    // Slice colours are looked up by index from the palette passed in.
    EXPECT_EQ(AgingBar::colorAt(light, 0), QColor(0x4F, 0xBA, 0xD2));
    // Shares round to whole percentages (1 of 3 is 33%), and a zero total gives an empty string.
    EXPECT_EQ(AgingBar::shareText(Money(100), Money(100)), QStringLiteral("100%"));
    EXPECT_EQ(AgingBar::shareText(Money(1), Money(3)), QStringLiteral("33%"));
    EXPECT_EQ(AgingBar::shareText(Money(1), Money()), QString());
    EXPECT_EQ(AgingBar::colorAt(ChartPalette::dark(), 7), QColor(0x0E, 0x7C, 0x96));
    EXPECT_EQ(AgingBar::tooltipFor({AgingBucket::upTo60, Money(1234550), 4}),
              QStringLiteral("31-60 days\nRs. 12,345.50/- across 4 challans"));
    // With 402 pixels and one 2-pixel gap, 400 are split 100 : 300, so the second segment starts
    // at 102.
    const QList<QRectF> boxes = AgingBar::segments(
        {{AgingBucket::current, Money(100), 1}, {AgingBucket::upTo30, Money(300), 2}}, 402);
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_DOUBLE_EQ(boxes.at(0).width(), 100);
    EXPECT_DOUBLE_EQ(boxes.at(1).left(), 102);
    EXPECT_DOUBLE_EQ(boxes.at(1).width(), 300);
    // A single slice takes the whole width.
    EXPECT_EQ(AgingBar::segments(oldOnly, 200).constFirst().width(), 200);

    EXPECT_EQ(DefaulterList::overdueText(90), QStringLiteral("90d overdue"));
    // Only more than 90 days overdue counts as danger.
    EXPECT_FALSE(DefaulterList::isDanger(90));
    EXPECT_TRUE(DefaulterList::isDanger(91));
    EXPECT_EQ(DefaulterList::challansText(1), QStringLiteral("1 challan"));
    EXPECT_EQ(DefaulterList::challansText(2), QStringLiteral("2 challans"));
}

}  // namespace
}  // namespace nivora
