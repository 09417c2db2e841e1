/*
 * Checks KpiTile's optional third row and its value label. The change indicator takes its
 * direction, rounded percent text and colour from a fractional delta and from whether a rise
 * counts as good. The row shows only with a finite delta or a caption. Not-a-number and infinite
 * deltas show nothing. A value label narrower than its amount first draws the amount in a smaller
 * font, and cuts the text only when it is far too narrow.
 */
#include "core/widgets/kpi_tile.h"

#include "core/theme/app_theme.h"
#include "core/widgets/themed_label.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>

#include <limits>

namespace nivora {
namespace {

TEST(KpiTileTest, ChangeArrowTextAndColourFollowTheDirectionAndWhetherARiseIsGood) {
    struct Case {
        double delta;
        bool riseIsGood;
        bool pointsUp;
        QString text;
        ThemeColor color;
    };
    // The delta is a fraction, and the text shows only its magnitude: 0.125 gives 13% and -2.5
    // gives 250%. Zero points up and is textSecondary either way. -0.004 shows 0% yet still points
    // down in red.
    const Case cases[] = {
        {0.12, true, true, "12%", ThemeColor::green},
        {0.12, false, true, "12%", ThemeColor::red},
        {-0.12, true, false, "12%", ThemeColor::red},
        {-0.12, false, false, "12%", ThemeColor::green},
        {0.0, true, true, "0%", ThemeColor::textSecondary},
        {0.0, false, true, "0%", ThemeColor::textSecondary},
        {-0.004, true, false, "0%", ThemeColor::red},
        {0.125, true, true, "13%", ThemeColor::green},
        {-2.5, true, false, "250%", ThemeColor::red},
    };
    for (const Case& c : cases) {
        KpiTile tile(QStringLiteral("Collected"), QStringLiteral("Rs. 1.2 Lac"));
        tile.setRiseIsGood(c.riseIsGood);
        tile.setDelta(c.delta);
        SCOPED_TRACE(testing::Message() << c.delta << (c.riseIsGood ? " rise good" : " rise bad"));
        // Any finite delta brings the change row.
        EXPECT_TRUE(tile.hasChangeRow());
        EXPECT_EQ(tile.deltaPointsUp(), c.pointsUp);
        EXPECT_EQ(tile.deltaText(), c.text);
        EXPECT_EQ(tile.deltaColor(), c.color);
    }
}

TEST(KpiTileTest, TheThirdRowAppearsOnlyWithAChangeOrACaption) {
    KpiTile tile(QStringLiteral("Students behind"), QStringLiteral("37"));
    EXPECT_FALSE(tile.hasChangeRow());
    EXPECT_FALSE(tile.deltaText().has_value());

    // A caption alone brings the row but gives no delta text.
    tile.setCaption(QStringLiteral("within 3 days"));
    EXPECT_TRUE(tile.hasChangeRow());
    EXPECT_FALSE(tile.deltaText().has_value());

    tile.setCaption(std::nullopt);
    // Clearing the caption while a delta is set keeps the row; clearing the delta as well removes
    // it.
    tile.setDelta(0.3);
    EXPECT_TRUE(tile.hasChangeRow());

    tile.setDelta(std::nullopt);
    EXPECT_FALSE(tile.hasChangeRow());
}

TEST(KpiTileTest, AChangeThatIsNotANumberShowsNoIndicator) {
    KpiTile tile(QStringLiteral("Collected"), QStringLiteral("Rs. 0/-"));
    // A NaN delta counts as no delta at all.
    tile.setDelta(std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(tile.hasChangeRow());
    tile.setDelta(std::numeric_limits<double>::infinity());
    EXPECT_FALSE(tile.deltaText().has_value());
}

// A tile narrower than its amount draws the amount smaller rather than cut it; only far too
// narrow a tile cuts it.
TEST(KpiTileTest, ANarrowTileShrinksItsAmountBeforeCuttingIt) {
    // The light theme is applied to the running application before any font is measured.
    AppTheme::light().apply(*qobject_cast<QApplication*>(QApplication::instance()));
    const QString amount = QStringLiteral("Rs. 16,000/-");
    KpiTile tile(QStringLiteral("Household owes"), amount);
    ThemedLabel* value = nullptr;
    // Finds the label showing the amount; if several match, the last one wins.
    for (ThemedLabel* label : tile.findChildren<ThemedLabel*>()) {
        value = label->text() == amount ? label : value;
    }
    ASSERT_NE(value, nullptr);
    const int full = QFontMetrics(value->textFont()).horizontalAdvance(amount);

    // With two pixels to spare, the label keeps its full font and whole text.
    value->resize(full + 2, value->height());
    EXPECT_EQ(value->shownFont().pixelSize(), value->textFont().pixelSize());
    EXPECT_EQ(value->shownText(), amount);

    // At 80% of the width needed, the font shrinks and the text stays whole.
    value->resize(full * 8 / 10, value->height());
    EXPECT_LT(value->shownFont().pixelSize(), value->textFont().pixelSize());
    EXPECT_EQ(value->shownText(), amount);

    // At a third of the width, the font stops at 70% of its pixel size and the text is cut with an
    // ellipsis.
    value->resize(full / 3, value->height());
    EXPECT_EQ(value->shownFont().pixelSize(), value->textFont().pixelSize() * 7 / 10);
    EXPECT_TRUE(value->shownText().endsWith(QChar(0x2026))) << value->shownText().toStdString();
}

}  // namespace
}  // namespace nivora
