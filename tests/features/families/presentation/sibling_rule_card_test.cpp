#include "features/families/presentation/sibling_rule_card.h"

#include "app/app_scope.h"
#include "core/widgets/amount_box.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/themed_label.h"
#include "features/families/data/family_providers.h"
#include "features/families/domain/sibling_rule.h"
#include "support/active_window.h"
#include "support/family_desk.h"
#include "support/screenshots.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace nivora {
namespace {

// The school has no sibling rule yet. The Ahmed family's Hina holds 10% off tuition as its
// 2nd child; the Raza family (Ali, Sara, Zara) holds no sibling discount.
class SiblingRuleCardTest : public ::testing::Test {
protected:
    SiblingRuleCardTest()
        : scope(desk.database(), desk.folder(), desk.clock()),
          card(new SiblingRuleCard(scope.families())) {
        testing::useLightTheme();
        auto* column = new QVBoxLayout(&window);
        column->addWidget(card);
        column->addStretch(1);
        window.resize(900, 640);
        window.show();
        // A line added takes the focus, which only the active window gives.
        EXPECT_TRUE(testing::activate(window));
    }

    // Each line as shown: its label, kind and amount.
    QStringList places() {
        QStringList shown;
        const QList<QWidget*> lines = card->findChildren<QWidget*>(QStringLiteral("place"));
        for (int index = 0; index < card->kindBoxes().size(); ++index) {
            shown << lines.at(index)->findChild<ThemedLabel*>()->text() + QLatin1Char('|') +
                         card->kindBoxes().at(index)->currentText() + QLatin1Char('|') +
                         card->amountBoxes().at(index)->text();
        }
        return shown;
    }
    QStringList heads() {
        QStringList shown;
        for (const QCheckBox* box : card->headBoxes()) {
            shown << box->text() + (box->isChecked() ? QStringLiteral(" [x]") : QString());
        }
        return shown;
    }
    static void retype(AmountBox* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }
    QStringList storedRule() {
        return desk.rows(QStringLiteral(
            "SELECT tier FROM (SELECT position || ' ' || kind || ' ' || value AS tier"
            " FROM sibling_tiers ORDER BY position)"
            " UNION ALL SELECT 'h ' || COALESCE(GROUP_CONCAT(h.name), '') FROM sibling_tier_heads t"
            " JOIN fee_heads h ON h.id = t.fee_head_id;"));
    }
    QStringList reviewed() {
        QStringList names;
        for (const Family& family : scope.families().siblingReviewsProvider.read().families) {
            names << family.name;
        }
        return names;
    }

    testing::FamilyDesk desk;
    AppScope scope;
    QWidget window;
    SiblingRuleCard* card;
};

TEST_F(SiblingRuleCardTest, TheRuleIsEditedPlaceByPlaceAndTheReviewsFollowIt) {
    EXPECT_EQ(card->title(), QStringLiteral("Sibling discounts"));
    // No rule yet: four places of percentages, the tuition heads ticked; the inactive Library
    // Fee has no box.
    EXPECT_EQ(places(), (QStringList{"1st child|Percentage|0", "2nd child|Percentage|",
                                     "3rd child|Percentage|", "4th and later|Percentage|"}));
    EXPECT_EQ(heads(), (QStringList{"Tuition Fee [x]", "Computer Fee", "Admission Fee",
                                    "Exam Fee", "Sports Fee"}));
    // Hina holds what no rule gives.
    EXPECT_EQ(reviewed(), QStringList{"Ahmed"});
    testing::saveScreenshots(&window, QStringLiteral("sibling_rule_card_new"));

    QTest::mouseClick(card->removeButton(), Qt::LeftButton);
    retype(card->amountBoxes().at(1), QStringLiteral("10"));
    card->kindBoxes().at(2)->setFocus();
    QTest::keyClick(card->kindBoxes().at(2), Qt::Key_Down);
    retype(card->amountBoxes().at(2), QStringLiteral("500"));
    EXPECT_EQ(places(), (QStringList{"1st child|Percentage|0", "2nd child|Percentage|10",
                                     "3rd and later|Fixed a month|500"}));
    QTest::keyClick(card->amountBoxes().at(2), Qt::Key_Return);

    InfoBar* message = card->messageBar();
    EXPECT_TRUE(message->isVisible());
    EXPECT_EQ(message->severity(), InfoBarSeverity::success);
    EXPECT_EQ(message->title(), QStringLiteral("Sibling discounts"));
    EXPECT_EQ(message->text(),
              QStringLiteral("Saved. Families it gives something different are marked for "
                             "review under Families; nobody's bill changes until then."));
    EXPECT_EQ(storedRule(),
              (QStringList{"1 percent 0", "2 percent 1000", "3 fixed 50000", "h Tuition Fee"}));
    // Hina's 10% is now what her place gets; Sara's place gets 10% she does not hold.
    EXPECT_EQ(reviewed(), QStringList{"Raza family"});
    // Nobody's discount changed.
    EXPECT_EQ(desk.rows(QStringLiteral("SELECT COUNT(*) FROM concessions WHERE source ="
                                       " 'sibling';")),
              QStringList{"1"});
    testing::saveScreenshots(&window, QStringLiteral("sibling_rule_card_saved"));

    // A place added after a fixed one is fixed too, and empty; the lines stay as typed
    // through the refreshed rule.
    QTest::mouseClick(card->addButton(), Qt::LeftButton);
    EXPECT_EQ(places(), (QStringList{"1st child|Percentage|0", "2nd child|Percentage|10",
                                     "3rd child|Fixed a month|500",
                                     "4th and later|Fixed a month|"}));
    EXPECT_TRUE(card->amountBoxes().last()->hasFocus());
    // Down to one place, which cannot be removed.
    for (int press = 0; press < 3; ++press) {
        QTest::mouseClick(card->removeButton(), Qt::LeftButton);
    }
    EXPECT_EQ(places(), QStringList{"1st child|Percentage|0"});
    EXPECT_FALSE(card->removeButton()->isEnabled());

    // Every head unticked is accepted: the discounts dialog then asks for heads first.
    QTest::mouseClick(card->headBoxes().at(0), Qt::LeftButton);
    QTest::mouseClick(card->saveButton(), Qt::LeftButton);
    EXPECT_EQ(storedRule(), (QStringList{"1 percent 0", "h "}));
}

// A fixed amount keeps its paisa: shown again as typed when the card is opened anew, and
// never cut to whole rupees by a later save of another place.
TEST_F(SiblingRuleCardTest, AFixedAmountIsKeptToThePaisa) {
    card->kindBoxes().at(2)->setFocus();
    QTest::keyClick(card->kindBoxes().at(2), Qt::Key_Down);
    retype(card->amountBoxes().at(2), QStringLiteral("7.50"));
    QTest::mouseClick(card->saveButton(), Qt::LeftButton);
    EXPECT_EQ(card->messageBar()->severity(), InfoBarSeverity::success);
    EXPECT_EQ(storedRule(), (QStringList{"1 percent 0", "2 percent 0", "3 fixed 750",
                                         "4 percent 0", "h Tuition Fee"}));

    auto* reopened = new SiblingRuleCard(scope.families());
    window.layout()->replaceWidget(card, reopened);
    delete card;
    card = reopened;
    EXPECT_EQ(places(), (QStringList{"1st child|Percentage|0", "2nd child|Percentage|0",
                                     "3rd child|Fixed a month|7.50", "4th and later|Percentage|0"}));
    retype(card->amountBoxes().at(1), QStringLiteral("10"));
    QTest::mouseClick(card->saveButton(), Qt::LeftButton);
    EXPECT_EQ(storedRule(), (QStringList{"1 percent 0", "2 percent 1000", "3 fixed 750",
                                         "4 percent 0", "h Tuition Fee"}));
    EXPECT_EQ(card->amountBoxes().at(2)->text(), QStringLiteral("7.50"));
    testing::saveScreenshots(&window, QStringLiteral("sibling_rule_card_paisa"));
}

// A save that is refused or fails says why in the card, keeps everything typed and the old
// rule, and leaves the card usable.
TEST_F(SiblingRuleCardTest, AFailedSaveSaysWhyAndKeepsTheOldRule) {
    retype(card->amountBoxes().at(1), QStringLiteral("10"));
    QTest::mouseClick(card->saveButton(), Qt::LeftButton);
    const QStringList saved = storedRule();
    ASSERT_EQ(saved.size(), 5);

    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::function<void()> undo;
        QString sentence;
    };
    const QList<Case> cases{
        {"letters", [&] { retype(card->amountBoxes().at(1), QStringLiteral("ten")); },
         [&] { retype(card->amountBoxes().at(1), QStringLiteral("10")); },
         QStringLiteral("Enter an amount for the 2nd child, or 0.")},
        {"over 100%", [&] { retype(card->amountBoxes().at(3), QStringLiteral("101")); },
         [&] { retype(card->amountBoxes().at(3), QString()); },
         QStringLiteral("A sibling discount cannot be more than 100%.")},
        {"a failed write",
         [&] {
             desk.database().execute(
                 QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON sibling_tiers"
                                " BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END;"));
         },
         [&] { desk.database().execute(QStringLiteral("DROP TRIGGER refuse;")); },
         QStringLiteral("Could not save the rule: disk I/O error")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        test.arrange();
        const QStringList typed = places();
        QTest::mouseClick(card->saveButton(), Qt::LeftButton);
        InfoBar* message = card->messageBar();
        EXPECT_TRUE(message->isVisible());
        EXPECT_EQ(message->severity(), InfoBarSeverity::error);
        EXPECT_EQ(message->title(), QStringLiteral("Not saved"));
        EXPECT_EQ(message->text(), test.sentence);
        EXPECT_EQ(places(), typed);
        EXPECT_EQ(storedRule(), saved);
        EXPECT_TRUE(card->saveButton()->isEnabled());
        EXPECT_EQ(card->saveButton()->text(), QStringLiteral("Save sibling discounts"));
        EXPECT_TRUE(card->amountBoxes().at(0)->isEnabled());
        if (QString::fromLatin1(test.name) == QStringLiteral("letters")) {
            testing::saveScreenshots(&window, QStringLiteral("sibling_rule_card_not_saved"));
        }
        test.undo();
    }
    // Closing the bar clears the message.
    QTest::mouseClick(card->messageBar()->findChild<QToolButton*>(), Qt::LeftButton);
    EXPECT_FALSE(card->messageBar()->isVisible());
}

}  // namespace
}  // namespace nivora
