#include "core/widgets/empty_state.h"
#include "core/widgets/info_bar.h"
#include "features/families/data/family_providers.h"
#include "features/families/data/refresh_families.h"
#include "features/families/presentation/find_families_dialog.h"
#include "families_page_fixture.h"
#include "support/modal.h"
#include "support/screenshots.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

namespace nivora {
namespace {

using testing::FamiliesScreenTest;
using testing::onNextModal;

// The Raza family is gone, so Ali, Sara and Zara are outside every family again (as is Omar).
// Ali and Sara share their father's CNIC, typed two ways; Omar shares a guardian phone with
// Hina of the Ahmed family. Zara matches nobody.
class FindFamiliesTest : public FamiliesScreenTest {
protected:
    FindFamiliesTest() {
        set("father_cnic = '35202-1234567-1', guardian_phone = '0300-5550001',"
            " address = '12 Canal Road'",
            desk.ali);
        set("father_cnic = '3520212345671'", desk.sara);
        set("guardian_phone = '03217654321'", desk.omar);
        set("guardian_phone = '0321-7654321'", desk.hina);
        desk.database().execute(QStringLiteral("DELETE FROM families WHERE id = ?;"),
                                desk.razaFamily);
        refreshFamilies(scope.families());
        settle();
    }

    void set(const char* assignments, qint64 studentId) {
        desk.database().execute(
            QStringLiteral("UPDATE students SET %1 WHERE id = ?;").arg(QString::fromUtf8(assignments)),
            studentId);
    }
    QStringList families() {
        return rows("SELECT f.name, COALESCE(f.guardian_name, '-'), COALESCE(f.guardian_cnic, '-'),"
                    " COALESCE(f.phone, '-'), COALESCE(f.address, '-'),"
                    " GROUP_CONCAT(s.full_name || ' ' || s.sibling_order, ', ')"
                    " FROM families f LEFT JOIN (SELECT * FROM students ORDER BY sibling_order) s"
                    " ON s.family_id = f.id GROUP BY f.id ORDER BY f.name;");
    }
    static QStringList texts(QWidget& card) {
        QStringList shown;
        for (const ThemedLabel* label : card.findChildren<ThemedLabel*>()) {
            shown << label->text();
        }
        return shown;
    }

    const QStringList ahmedOnly{"Ahmed|-|-|-|-|Bilal Ahmed 1, Hina Ahmed 2"};
};

TEST_F(FindFamiliesTest, TwoHouseholdsAreFoundTickedAndLinkedInOneGo) {
    onNextModal<FindFamiliesDialog>([&](FindFamiliesDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("Find families"));
        ASSERT_EQ(dialog.checkBoxes().size(), 2);
        QWidget& first = *dialog.checkBoxes().at(0)->parentWidget();
        QWidget& second = *dialog.checkBoxes().at(1)->parentWidget();
        EXPECT_EQ(texts(first),
                  (QStringList{"New: Father of Ali Raza family", "Same father's CNIC",
                               "Ali Raza  ·  One - A", "Sara Khan  ·  One - A"}));
        EXPECT_EQ(texts(second),
                  (QStringList{"Join Ahmed", "Same guardian phone",
                               "Hina Ahmed  ·  Two - A  ·  already in", "Omar Farooq  ·  Two - A"}));
        // The CNIC match starts ticked, the phone match not.
        EXPECT_TRUE(dialog.checkBoxes().at(0)->isChecked());
        EXPECT_FALSE(dialog.checkBoxes().at(1)->isChecked());
        EXPECT_EQ(dialog.primaryButton()->text(), QStringLiteral("Link 1 family"));

        // Unticked and ticked again with a click on the card; a click on the box ticks the
        // second.
        QTest::mouseClick(&first, Qt::LeftButton);
        EXPECT_EQ(dialog.primaryButton()->text(), QStringLiteral("Link 0 families"));
        EXPECT_FALSE(dialog.primaryButton()->isEnabled());
        QTest::mouseClick(&first, Qt::LeftButton);
        QTest::mouseClick(dialog.checkBoxes().at(1), Qt::LeftButton);
        EXPECT_EQ(dialog.primaryButton()->text(), QStringLiteral("Link 2 families"));
        testing::saveScreenshots(&dialog, QStringLiteral("find_families"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
    });
    click(page(), "findFamilies");

    // The new family takes its details from the earliest admitted; Omar joins the Ahmeds.
    EXPECT_EQ(families(),
              (QStringList{"Ahmed|-|-|-|-|Bilal Ahmed 1, Hina Ahmed 2, Omar Farooq 3",
                           "Father of Ali Raza family|Father of Ali Raza|35202-1234567-1|"
                           "0300-5550001|12 Canal Road|Ali Raza 1, Sara Khan 2"}));
    InfoBar* notice = page().notice();
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->severity(), InfoBarSeverity::success);
    EXPECT_EQ(notice->title(), QStringLiteral("2 families linked"));
    EXPECT_EQ(notice->text(), QStringLiteral("Set each family's order of children, then give "
                                             "sibling discounts from the student's Discounts "
                                             "tab."));
    EXPECT_EQ(familyNames(), (QStringList{"Ahmed", "Father of Ali Raza family"}));
    testing::saveScreenshots(&screen, QStringLiteral("families_page_linked"));

    // Nothing is left to find; cancelling says nothing.
    onNextModal<FindFamiliesDialog>([&](FindFamiliesDialog& dialog) {
        EXPECT_TRUE(dialog.checkBoxes().isEmpty());
        EXPECT_TRUE(dialog.emptyLine()->isVisible());
        EXPECT_EQ(dialog.emptyLine()->text(),
                  QStringLiteral("No students on the roll share a father's CNIC or a guardian "
                                 "phone outside a family."));
        EXPECT_EQ(dialog.primaryButton()->text(), QStringLiteral("Link 0 families"));
        EXPECT_FALSE(dialog.primaryButton()->isEnabled());
        testing::saveScreenshots(&dialog, QStringLiteral("find_families_nothing"));
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
    });
    click(page(), "findFamilies");
    EXPECT_FALSE(page().notice()->isVisible());
}

// A household that cannot be written stops the run: the one written before it is on the page
// at once and leaves the list, the failure is said in the dialog, which can be used again, and
// what was linked is counted whichever way the dialog closes.
TEST_F(FindFamiliesTest, APartWayFailureKeepsWhatWasLinkedAndSaysWhy) {
    set("father_cnic = NULL", desk.sara);
    set("guardian_phone = '0300-5550001'", desk.sara);
    set("father_cnic = '42101-7777777-1'", desk.zara);
    set("father_cnic = '4210177777771', guardian_phone = NULL", desk.omar);
    // Now: Ali and Sara by a phone, Omar and Zara (Omar's id the lower) by a CNIC; Hina alone
    // in her family.
    desk.database().execute(
        QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE OF family_id ON students"
                       " WHEN NEW.family_id IS NOT NULL AND OLD.id = %1 BEGIN"
                       " SELECT RAISE(ABORT, 'disk I/O error'); END;")
            .arg(desk.sara));
    onNextModal<FindFamiliesDialog>([&](FindFamiliesDialog& dialog) {
        ASSERT_EQ(dialog.checkBoxes().size(), 2);
        EXPECT_FALSE(dialog.checkBoxes().at(0)->isChecked());
        EXPECT_TRUE(dialog.checkBoxes().at(1)->isChecked());
        // Ticked after the CNIC match, so written after it.
        QTest::mouseClick(dialog.checkBoxes().at(0), Qt::LeftButton);
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        ASSERT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.isBusy());
        EXPECT_TRUE(dialog.closeButton()->isEnabled());
        EXPECT_EQ(dialog.errorBar()->title(), QStringLiteral("1 family linked, the rest not"));
        EXPECT_EQ(dialog.errorBar()->text(),
                  QStringLiteral("Could not create the family: disk I/O error"));
        // Omar and Zara's family is on the page behind; only the failed household is left,
        // still ticked.
        settle();
        EXPECT_EQ(familyNames(), (QStringList{"Ahmed", "Father of Omar Farooq family"}));
        ASSERT_EQ(dialog.checkBoxes().size(), 1);
        EXPECT_TRUE(dialog.checkBoxes().at(0)->isChecked());
        EXPECT_TRUE(dialog.checkBoxes().at(0)->isEnabled());
        EXPECT_EQ(dialog.primaryButton()->text(), QStringLiteral("Link 1 family"));
        EXPECT_TRUE(dialog.primaryButton()->isEnabled());
        testing::saveScreenshots(&dialog, QStringLiteral("find_families_failed"));
        QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
    });
    click(page(), "findFamilies");
    EXPECT_EQ(page().notice()->title(), QStringLiteral("1 family linked"));
    EXPECT_EQ(families(), (QStringList{ahmedOnly.first(),
                                       "Father of Omar Farooq family|Father of Omar Farooq|"
                                       "4210177777771|-|-|Omar Farooq 1, Zara Malik 2"}));

    // Once the cause is gone, another try links the rest, and only the rest.
    desk.database().execute(QStringLiteral("DROP TRIGGER refuse;"));
    onNextModal<FindFamiliesDialog>([&](FindFamiliesDialog& dialog) {
        ASSERT_EQ(dialog.checkBoxes().size(), 1);
        QTest::mouseClick(dialog.checkBoxes().at(0), Qt::LeftButton);
        QTest::keyClick(dialog.primaryButton(), Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
    });
    click(page(), "findFamilies");
    EXPECT_EQ(page().notice()->title(), QStringLiteral("1 family linked"));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM families;"), QStringList{"3"});
}

// With no family at all, the empty list offers Find families itself.
TEST_F(FindFamiliesTest, TheEmptyListFindsFamiliesToo) {
    desk.database().execute(QStringLiteral("DELETE FROM families;"));
    refreshFamilies(scope.families());
    settle();
    ASSERT_NE(list().shownEmptyState(), nullptr);
    EXPECT_EQ(list().shownEmptyState()->title(), QStringLiteral("No families yet"));
    onNextModal<FindFamiliesDialog>([&](FindFamiliesDialog& dialog) {
        ASSERT_EQ(dialog.checkBoxes().size(), 2);
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    });
    click(list(), "findFirstFamilies");
    EXPECT_EQ(page().notice()->title(), QStringLiteral("1 family linked"));
    EXPECT_EQ(familyNames(), QStringList{"Father of Ali Raza family"});
}

}  // namespace
}  // namespace nivora
