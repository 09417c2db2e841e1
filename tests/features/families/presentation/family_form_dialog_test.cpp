/*
 * Tests the family form dialog. Each test queues a callback with onNextModal that fills and
 * submits the form, then calls showFamilyForm, which gives the family's id once a save succeeds.
 * The first test checks that field rules are reported only on submit and that the stored row keeps
 * what was typed. The second makes an insert or an update fail through a temporary trigger, and
 * checks that the form keeps its text and can save again once the trigger is dropped.
 */
#include "features/families/presentation/family_form_dialog.h"

#include "app/app_scope.h"
#include "core/widgets/labelled_field.h"
#include "features/families/data/family_providers.h"
#include "support/family_desk.h"
#include "support/modal.h"
#include "support/screenshots.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

namespace nivora {
namespace {

using testing::onNextModal;

class FamilyFormDialogTest : public ::testing::Test {
protected:
    // The desk is declared before scope, so its database exists when scope is built on it.
    FamilyFormDialogTest() : scope(desk.database(), desk.folder(), desk.clock()) {
        testing::useLightTheme();
        window.resize(1200, 820);
        window.show();
    }

    // Finds a field by object name. A missing one fails the test, but null is still returned to
    // the caller.
    static QLineEdit* box(QWidget& dialog, const char* name) {
        auto* found = dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Reads the message of the LabelledField wrapping the named box. The box's parent must be a
    // LabelledField, or qobject_cast gives null.
    static QString messageUnder(QWidget& dialog, const char* name) {
        return qobject_cast<LabelledField*>(box(dialog, name)->parentWidget())->message();
    }
    QStringList rows(const char* sql) { return desk.rows(QString::fromUtf8(sql)); }

    testing::FamilyDesk desk;
    AppScope scope;
    QWidget window;
};

TEST_F(FamilyFormDialogTest, FieldsAreCheckedOnlyOnSaveAndTheFamilyIsStoredAsTyped) {
    // Counted first, so the check after the save needs no fixed count of desk families.
    const QStringList before = rows("SELECT COUNT(*) FROM families;");
    onNextModal<FamilyFormDialog>([&](FamilyFormDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("New family"));
        // Spaces only, so the name counts as empty and is refused on save.
        QTest::keyClicks(box(dialog, "name"), QStringLiteral("   "));
        // Has 12 digits, one short of 13, so the CNIC is refused. The phone below has 11 digits
        // but starts 04, so it is refused too.
        QTest::keyClicks(box(dialog, "cnic"), QStringLiteral("35201-123456-1"));
        QTest::keyClicks(box(dialog, "phone"), QStringLiteral("0412-3456789"));
        // Nothing is said while typing.
        EXPECT_EQ(messageUnder(dialog, "cnic"), QString());
        // Return in a field submits the form, and that is when the checks run.
        QTest::keyClick(box(dialog, "phone"), Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(messageUnder(dialog, "name"), QStringLiteral("A family name is required"));
        EXPECT_EQ(messageUnder(dialog, "cnic"),
                  QStringLiteral("Enter a 13-digit CNIC, e.g. 35201-1234567-1"));
        EXPECT_EQ(messageUnder(dialog, "phone"),
                  QStringLiteral("Enter an 11-digit number starting 03, e.g. 0300-1234567"));
        // Lets the focus change land before checking that the name, the first refused field, holds
        // it.
        QApplication::processEvents();
        EXPECT_TRUE(box(dialog, "name")->hasFocus());
        testing::saveScreenshots(&dialog, QStringLiteral("family_form_refused"));

        // Appended after the earlier spaces. The stored name has no leading or trailing space, so
        // it is trimmed on save.
        QTest::keyClicks(box(dialog, "name"), QStringLiteral("Malik family "));
        box(dialog, "cnic")->clear();
        QTest::keyClicks(box(dialog, "cnic"), QStringLiteral("3520112345671"));
        // An empty phone passes and is stored as NULL.
        box(dialog, "phone")->clear();
        QTest::keyClicks(dialog.findChild<QPlainTextEdit*>(QStringLiteral("notes")),
                         QStringLiteral("Pays on the 5th"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    });
    const std::optional<qint64> id = showFamilyForm(&window, scope.families());
    ASSERT_TRUE(id.has_value());
    // The save adds exactly one row.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM families;").first().toInt(), before.first().toInt() + 1);
    EXPECT_EQ(desk.rows(QStringLiteral("SELECT name, guardian_cnic, phone, address, notes FROM"
                                       " families WHERE id = %1;")
                            .arg(*id)),
              QStringList{"Malik family|3520112345671|NULL|NULL|Pays on the 5th"});
}

// A save that fails for any reason, a database error on an edit included, leaves the form as
// typed and usable, with the failure's sentence on top; the next try goes through.
TEST_F(FamilyFormDialogTest, AFailedSaveShowsItsSentenceAndTheFormCanSaveAgain) {
    // Each case gives when the trigger fires, whether an existing family is edited, and the
    // sentence expected under the error title.
    struct Case {
        const char* trigger;
        bool editing;
        QString sentence;
    };
    const QList<Case> cases{
        {"BEFORE INSERT ON families", false,
         QStringLiteral("Could not create the family: disk I/O error")},
        {"BEFORE UPDATE ON families", true,
         QStringLiteral("Could not save the family: disk I/O error")},
    };
    for (const Case& test : cases) {
        // Tags any failure with its trigger, so the two rounds can be told apart.
        SCOPED_TRACE(test.trigger);
        // Both rounds use the name refuse, so each round must drop the trigger before the next one
        // creates it again.
        desk.database().execute(QStringLiteral("CREATE TEMP TRIGGER refuse %1 BEGIN"
                                               " SELECT RAISE(ABORT, 'disk I/O error'); END;")
                                    .arg(QString::fromLatin1(test.trigger)));
        // Passing the Raza family opens the form filled, and it saves by update. nullopt opens an
        // empty form that inserts.
        const std::optional<Family> raza =
            test.editing ? desk.families.byId(desk.razaFamily) : std::nullopt;
        onNextModal<FamilyFormDialog>([&](FamilyFormDialog& dialog) {
            if (test.editing) {
                EXPECT_EQ(dialog.title(), QStringLiteral("Edit Raza family"));
                EXPECT_EQ(dialog.primaryButton()->text(), QStringLiteral("Save changes"));
                EXPECT_EQ(box(dialog, "phone")->text(), QStringLiteral("03001234567"));
            } else {
                QTest::keyClicks(box(dialog, "name"), QStringLiteral("Butt family"));
            }
            // Appended to the guardian field in both cases; after the failure it must still end
            // the text as typed.
            QTest::keyClicks(box(dialog, "guardian"), QStringLiteral(" Sr."));
            QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_FALSE(dialog.isBusy());
            EXPECT_TRUE(dialog.errorBar()->isVisible());
            EXPECT_EQ(dialog.errorBar()->title(), QStringLiteral("Could not save"));
            EXPECT_EQ(dialog.errorBar()->text(), test.sentence);
            EXPECT_TRUE(dialog.primaryButton()->isEnabled());
            EXPECT_TRUE(dialog.closeButton()->isEnabled());
            EXPECT_TRUE(box(dialog, "guardian")->isEnabled());
            EXPECT_TRUE(box(dialog, "guardian")->text().endsWith(QStringLiteral(" Sr.")));
            if (test.editing) {
                testing::saveScreenshots(&dialog, QStringLiteral("family_form_failed"));
            }
            // Dropped inside the dialog, so the second click saves into a database that now
            // accepts it.
            desk.database().execute(QStringLiteral("DROP TRIGGER refuse;"));
            QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
            EXPECT_FALSE(dialog.isVisible());
        });
        const std::optional<qint64> id = showFamilyForm(&window, scope.families(), raza);
        ASSERT_TRUE(id.has_value());
        if (test.editing) {
            // An edit returns the id it was given.
            EXPECT_EQ(*id, desk.razaFamily);
            // The typed suffix is saved onto the existing guardian name.
            EXPECT_EQ(desk.families.byId(desk.razaFamily)->guardianName,
                      QStringLiteral("Raza Khan Sr."));
        }
    }
}

}  // namespace
}  // namespace nivora
