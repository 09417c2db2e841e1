/*
 * Exercises the expense form dialog and the receipt preview by keys and clicks, against a fixture
 * holding a database and a storage folder with a receipts subfolder. The file chooser, the delete
 * confirmation and the desktop file-URL handler are each replaced: the chooser returns a chosen
 * outside file, the confirmation returns a fixed answer, and OpenedFiles records file URLs. Tests
 * check what the form shows, what the repository stores and which receipt files exist under
 * storage. A replaced or removed receipt must be deleted only once the expense is saved. Failed
 * copies, oversized files and refused writes must leave both the form and the stored expense as
 * they were.
 */
#include "features/expenses/presentation/expense_form_dialog.h"

#include "core/database/restore_limits.h"
#include "core/widgets/amount_box.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/link_button.h"
#include "features/expenses/data/expense_repository.h"
#include "features/expenses/presentation/receipt_image_view.h"
#include "features/expenses/presentation/receipt_preview_dialog.h"
#include "support/expense_fixture.h"
#include "support/file_size_limit.h"
#include "support/modal.h"
#include "support/screenshots.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QComboBox>
#include <QDesktopServices>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

namespace nivora {
namespace {

using testing::rupees;

// Stands in for the desktop's file opener (see the receipt picker's test).
class OpenedFiles : public QTextBrowser {
public:
    // Every file URL handed to the desktop, in order; the tests count and compare these.
    QList<QUrl> urls;

    // QDesktopServices calls the registered setSource slot, which in QTextBrowser ends in
    // doSetSource. Overriding it records the URL and loads nothing.
    void doSetSource(const QUrl& url, QTextDocument::ResourceType) override { urls.append(url); }
};

class ExpenseFormDialogTest : public ::testing::Test {
protected:
    // The light theme is set for each test, before any widget exists.
    ExpenseFormDialogTest() { testing::useLightTheme(); }

    ExpenseRepository& repository() { return fixture.expenses().expenseRepository(); }
    // Rows are read back from the repository after each save instead of from the dialog, so checks
    // see what was actually stored.
    QList<ExpenseRow> rows() { return repository().list({}); }

    template <typename Widget>
    static Widget* child(const QWidget& parent, const char* name) {
        // Looks a child up by object name. A missing child fails the check with its name, and
        // nullptr is still returned.
        auto* widget = parent.findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // The dialog picks `name` from the outside folder whenever a file is asked for.
    void pickFrom(ExpenseFormDialog& dialog, const QString& name) {
        // The chooser ignores its parent and both string arguments and returns this one path, so
        // every Attach click picks the same file.
        const QString file = fixture.outsideFile(name);
        dialog.setChooser([file](QWidget*, const QString&, const QString&) { return file; });
    }

    // The plumber's expense of Rs. 800/- with a receipt reading "the bill kept": its path.
    QString expenseWithAReceipt() {
        // The fixture copies a receipt with the given bytes into storage. The returned path is
        // relative to the storage folder, which is why later checks join it to storage with "/".
        const QString receipt = fixture.pickReceipt(QStringLiteral("first.png"), "the bill kept");
        repository().add(Expense{.amount = rupees(800),
                                 .expenseDate = QDate(2025, 5, 2),
                                 .paidTo = QStringLiteral("Plumber"),
                                 .receiptPath = receipt});
        return receipt;
    }

    // File names under storage/receipts, compared before and after a failure to show that nothing
    // was left behind.
    QStringList receiptFiles() {
        return testing::listing(fixture.storage() + QStringLiteral("/receipts"));
    }

    testing::ExpenseFixture fixture;
};

TEST_F(ExpenseFormDialogTest, KeysAndClicksRecordAnExpenseWithItsReceipt) {
    // Built without an expense, the dialog is in add mode and has no Delete button.
    ExpenseFormDialog dialog(fixture.expenses());
    pickFrom(dialog, QStringLiteral("LESCO April.JPG"));
    dialog.show();
    EXPECT_EQ(dialog.title(), QStringLiteral("New expense"));
    EXPECT_EQ(dialog.primaryButton()->text(), QStringLiteral("Add expense"));
    EXPECT_EQ(dialog.secondaryButton(), nullptr);

    auto* category = child<QComboBox>(dialog, "category");
    // The category list starts on "Uncategorized" and holds 30 entries. Typing into the focused
    // box picks "Electricity Bill" by its prefix.
    EXPECT_EQ(category->currentText(), QStringLiteral("Uncategorized"));
    EXPECT_EQ(category->count(), 30);
    category->setFocus();
    QTest::keyClicks(category, QStringLiteral("Electricity"));
    EXPECT_EQ(category->currentText(), QStringLiteral("Electricity Bill"));
    QTest::keyClicks(child<AmountBox>(dialog, "amount"), QStringLiteral("1,250"));
    auto* method = child<QComboBox>(dialog, "method");
    method->setFocus();
    // Two Down presses from the default method land on "Bank transfer".
    QTest::keyClick(method, Qt::Key_Down);
    QTest::keyClick(method, Qt::Key_Down);
    EXPECT_EQ(method->currentText(), QStringLiteral("Bank transfer"));
    QTest::keyClicks(child<QLineEdit>(dialog, "paidTo"), QStringLiteral("LESCO"));
    QTest::keyClicks(child<QLineEdit>(dialog, "reference"), QStringLiteral("TRX-55"));
    QTest::keyClicks(child<QPlainTextEdit>(dialog, "notes"), QStringLiteral("April units"));

    auto* attach = child<QPushButton>(dialog, "attach");
    EXPECT_EQ(attach->text(), QStringLiteral("Attach a file"));
    EXPECT_FALSE(child<LinkButton>(dialog, "receiptLink")->isVisible());
    // Attaching copies the chosen file in at once. The link then shows a new name beginning
    // "exp_", with the extension lowercased from ".JPG", and the Remove button appears.
    QTest::mouseClick(attach, Qt::LeftButton);
    EXPECT_EQ(attach->text(), QStringLiteral("Replace"));
    auto* link = child<LinkButton>(dialog, "receiptLink");
    EXPECT_TRUE(link->isVisible());
    EXPECT_TRUE(link->text().startsWith(QStringLiteral("exp_")));
    EXPECT_TRUE(link->text().endsWith(QStringLiteral(".jpg")));
    EXPECT_TRUE(child<QPushButton>(dialog, "removeReceipt")->isVisible());
    testing::saveScreenshots(&dialog, QStringLiteral("expense_form_new"));

    QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(rows().size(), 1);
    const Expense stored = rows()[0].expense;
    EXPECT_EQ(rows()[0].categoryName, QStringLiteral("Electricity Bill"));
    EXPECT_EQ(stored.amount, rupees(1250));
    EXPECT_EQ(stored.method, PaymentMethod::bankTransfer);
    EXPECT_EQ(stored.paidTo, QStringLiteral("LESCO"));
    EXPECT_EQ(stored.reference, QStringLiteral("TRX-55"));
    EXPECT_EQ(stored.notes, QStringLiteral("April units"));
    // No date was typed, so the stored date is the dialog's default, which the test expects to be
    // 15 May 2025.
    EXPECT_EQ(stored.expenseDate, QDate(2025, 5, 15));
    ASSERT_TRUE(stored.receiptPath.has_value());
    // The stored path ends with the copied name shown on the link, and that file exists in
    // storage.
    EXPECT_TRUE(stored.receiptPath->endsWith(link->text()));
    EXPECT_TRUE(fixture.onDisk(*stored.receiptPath));
}

TEST_F(ExpenseFormDialogTest, AReceiptIsReplacedRemovedAndDeletedWithTheExpenseByClicks) {
    // Three rounds run on one expense: its receipt is replaced, then removed, and then the expense
    // is deleted along with a receipt.
    const QString first = fixture.pickReceipt(QStringLiteral("first.png"));
    repository().add(Expense{.amount = rupees(800),
                             .expenseDate = QDate(2025, 5, 2),
                             .paidTo = QStringLiteral("Plumber"),
                             .receiptPath = first});

    QString second;
    {
        // Each dialog lives in its own block, so it is destroyed before the stored row is checked.
        ExpenseFormDialog dialog(fixture.expenses(), rows()[0].expense);
        pickFrom(dialog, QStringLiteral("second.pdf"));
        dialog.show();
        EXPECT_EQ(dialog.title(), QStringLiteral("Edit expense"));
        EXPECT_EQ(dialog.primaryButton()->text(), QStringLiteral("Save"));
        EXPECT_EQ(dialog.secondaryButton()->text(), QStringLiteral("Delete"));
        EXPECT_EQ(child<AmountBox>(dialog, "amount")->text(), QStringLiteral("800"));
        auto* attach = child<QPushButton>(dialog, "attach");
        EXPECT_EQ(attach->text(), QStringLiteral("Replace"));
        // The link shows only the file name, the last segment of the stored path.
        EXPECT_EQ(child<LinkButton>(dialog, "receiptLink")->text(), first.section('/', -1));
        testing::saveScreenshots(&dialog, QStringLiteral("expense_form_edit"));
        QTest::mouseClick(attach, Qt::LeftButton);
        // The new copy's path is read from the form before saving, and the old file must survive
        // until the save.
        second = *dialog.form().receiptPath();
        EXPECT_NE(second, first);
        // Nothing is deleted before the save.
        EXPECT_TRUE(fixture.onDisk(first));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(rows()[0].expense.receiptPath, second);
    // Once the save goes through, the replaced file is deleted and the new one is kept.
    EXPECT_FALSE(fixture.onDisk(first));
    EXPECT_TRUE(fixture.onDisk(second));

    {
        ExpenseFormDialog dialog(fixture.expenses(), rows()[0].expense);
        dialog.show();
        // Removing the receipt returns the attach button to its first text and hides the link.
        // Saving then clears the stored path and deletes the file.
        QTest::mouseClick(child<QPushButton>(dialog, "removeReceipt"), Qt::LeftButton);
        EXPECT_EQ(child<QPushButton>(dialog, "attach")->text(), QStringLiteral("Attach a file"));
        EXPECT_FALSE(child<LinkButton>(dialog, "receiptLink")->isVisible());
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    }
    EXPECT_EQ(rows()[0].expense.receiptPath, std::nullopt);
    EXPECT_FALSE(fixture.onDisk(second));

    // Delete asks first; "Cancel" keeps the expense, "Delete" removes it.
    const QString third = fixture.pickReceipt(QStringLiteral("third.png"));
    Expense withReceipt = rows()[0].expense;
    withReceipt.receiptPath = third;
    // A third receipt is set through the repository directly, so the delete round has a file to
    // remove.
    repository().update(withReceipt);
    // false runs first, because after the confirmed delete no row is left for rows()[0].
    for (const bool confirmed : {false, true}) {
        ExpenseFormDialog dialog(fixture.expenses(), rows()[0].expense);
        int asked = 0;
        // The confirmation is asked exactly once per click. A refusal keeps the dialog open with
        // the expense and its file; a confirmation closes the dialog and removes both.
        dialog.setConfirmDelete([&](QWidget*) {
            ++asked;
            return confirmed;
        });
        dialog.show();
        QTest::mouseClick(dialog.secondaryButton(), Qt::LeftButton);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(dialog.isVisible(), !confirmed);
        EXPECT_EQ(rows().size(), confirmed ? 0 : 1);
        EXPECT_EQ(fixture.onDisk(third), !confirmed);
    }
}

TEST_F(ExpenseFormDialogTest, ABadAmountIsShownUnderTheBoxAndAFailedSaveKeepsTheInput) {
    ExpenseFormDialog dialog(fixture.expenses());
    dialog.show();
    auto* amount = child<AmountBox>(dialog, "amount");
    auto* field = qobject_cast<LabelledField*>(amount->parentWidget());
    ASSERT_NE(field, nullptr);
    // Each typed amount, saved with Enter, must leave its message on the LabelledField that wraps
    // the box and keep the dialog open. Empty input, exponent notation, infinity, a negative
    // number and zero are all refused.
    for (const auto& [typed, message] :
         {std::pair{"", "Amount is required"}, std::pair{"1e5", "Enter a valid amount"},
          std::pair{"inf", "Enter a valid amount"}, std::pair{"-5", "Amount cannot be negative"},
          std::pair{"0", "Amount must be more than zero"}}) {
        amount->clear();
        QTest::keyClicks(amount, QString::fromLatin1(typed));
        // Enter runs the save the button would.
        QTest::keyClick(amount, Qt::Key_Return);
        EXPECT_EQ(field->message(), QString::fromLatin1(message)) << typed;
        EXPECT_TRUE(dialog.isVisible());
    }
    amount->clear();
    QTest::keyClicks(amount, QStringLiteral("250"));
    // Typing a valid amount clears the message without another save.
    EXPECT_EQ(field->message(), QString());

    // A write the database refuses: the dialog says so and keeps what was typed.
    fixture.failWritesTo(QStringLiteral("expenses"));
    QTest::keyClicks(child<QLineEdit>(dialog, "paidTo"), QStringLiteral("Nobody"));
    QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.errorBar()->isVisible());
    EXPECT_EQ(dialog.errorBar()->title(), QStringLiteral("Not saved"));
    EXPECT_EQ(dialog.errorBar()->text(),
              QStringLiteral("Could not save this expense: disk I/O error"));
    EXPECT_EQ(child<QLineEdit>(dialog, "paidTo")->text(), QStringLiteral("Nobody"));
    // Both buttons are enabled again after the refused save, so the user can try again or close.
    EXPECT_TRUE(dialog.primaryButton()->isEnabled());
    EXPECT_TRUE(dialog.closeButton()->isEnabled());
    testing::saveScreenshots(&dialog, QStringLiteral("expense_form_refused"));

    // A file that cannot be copied says so, and the receipt stays as it was.
    dialog.setChooser([&](QWidget*, const QString&, const QString&) {
        return fixture.outside.file(QStringLiteral("gone.png"));
    });
    QTest::mouseClick(child<QPushButton>(dialog, "attach"), Qt::LeftButton);
    EXPECT_EQ(dialog.errorBar()->title(), QStringLiteral("Not attached"));
    EXPECT_EQ(dialog.form().receiptPath(), std::nullopt);
    EXPECT_TRUE(child<QPushButton>(dialog, "attach")->isEnabled());
    EXPECT_TRUE(rows().isEmpty());
}

// A receipt the disk cuts short while it is copied in: "Not attached", no file of it in the
// receipts folder, and the expense keeps the receipt it had, in the form and once saved.
TEST_F(ExpenseFormDialogTest, AReceiptCutShortByAFullDiskIsNotAttached) {
    // The expense starts with a receipt holding known bytes, so after the failure the kept file
    // can be checked by its content.
    const QString first = expenseWithAReceipt();
    const QStringList before = receiptFiles();

    ExpenseFormDialog dialog(fixture.expenses(), rows()[0].expense);
    pickFrom(dialog, QStringLiteral("scan.jpg"));
    // The scan is 8192 bytes, twice the 4096 passed to FileSizeLimit below, so its copy into
    // storage is cut short.
    testing::writeFile(fixture.outside.file(QStringLiteral("scan.jpg")), QByteArray(8192, 'j'));
    dialog.show();
    {
        // The limit holds only for the Attach click and is lifted when the block ends, before the
        // save.
        const testing::FileSizeLimit fullDisk(4096);
        QTest::mouseClick(child<QPushButton>(dialog, "attach"), Qt::LeftButton);
    }
    EXPECT_EQ(dialog.errorBar()->title(), QStringLiteral("Not attached"));
    EXPECT_TRUE(dialog.errorBar()->text().startsWith(
        QStringLiteral("Could not save a copy in the storage folder: ")));
    // The part-written copy must not remain in the receipts folder.
    EXPECT_EQ(receiptFiles(), before);
    EXPECT_EQ(dialog.form().receiptPath(), first);
    QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    EXPECT_EQ(rows()[0].expense.receiptPath, first);
    // The original receipt still holds exactly its first bytes.
    QFile kept(fixture.storage() + QStringLiteral("/") + first);
    EXPECT_EQ(kept.open(QIODevice::ReadOnly) ? kept.readAll() : QByteArray(), "the bill kept");
}

// A scan larger than a backup can restore would make every later backup one that restore
// refuses: it is not attached, nothing of it is copied in, and the receipt stays as it was.
TEST_F(ExpenseFormDialogTest, AReceiptLargerThanABackupCanRestoreIsNotAttached) {
    const QString first = expenseWithAReceipt();
    const QStringList before = receiptFiles();

    ExpenseFormDialog dialog(fixture.expenses(), rows()[0].expense);
    pickFrom(dialog, QStringLiteral("scan.pdf"));
    {
        // The file is grown to one byte past RestoreLimits().fileBytes and closed at the end of
        // the block, before the dialog reads its size.
        QFile large(fixture.outsideFile(QStringLiteral("scan.pdf")));
        ASSERT_TRUE(large.open(QIODevice::ReadWrite));
        // Sparse: the size counts, not the bytes written.
        ASSERT_TRUE(large.resize(RestoreLimits().fileBytes + 1));
    }
    dialog.show();
    // The size is refused before anything is copied, so the receipts listing is unchanged and the
    // save keeps the first receipt.
    QTest::mouseClick(child<QPushButton>(dialog, "attach"), Qt::LeftButton);
    EXPECT_EQ(dialog.errorBar()->title(), QStringLiteral("Not attached"));
    EXPECT_EQ(dialog.errorBar()->text(),
              QStringLiteral("That file is larger than 64 MB, more than a backup can restore, so "
                             "attach a smaller scan or photo of the receipt."));
    testing::saveScreenshots(&dialog, QStringLiteral("expense_form_receipt_too_large"));
    EXPECT_EQ(receiptFiles(), before);
    QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    EXPECT_EQ(rows()[0].expense.receiptPath, first);
}

TEST_F(ExpenseFormDialogTest, AnImageReceiptIsPreviewedAndAPdfGoesToTheSystemViewer) {
    // A 1200×1600 PNG is built in memory, so the preview has a real image to scale and zoom.
    QImage image(1200, 1600, QImage::Format_RGB32);
    image.fill(QColor(250, 246, 230));
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    const QString photo = fixture.pickReceipt(QStringLiteral("photo.png"), png);
    // broken.jpg holds text instead of image data, and bill.pdf begins with a PDF header.
    const QString broken = fixture.pickReceipt(QStringLiteral("broken.jpg"), "not an image");
    const QString pdf = fixture.pickReceipt(QStringLiteral("bill.pdf"), "%PDF-1.4");

    OpenedFiles opener;
    // File URLs go to the recorder's setSource slot until unsetUrlHandler is called below.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "setSource");
    {
        ReceiptPreviewDialog preview(photo, fixture.storage());
        preview.show();
        EXPECT_EQ(preview.title(), QStringLiteral("Receipt"));
        ReceiptImageView* view = preview.view();
        EXPECT_TRUE(view->hasImage());
        // The view opens at 680×520, whatever the image's size.
        EXPECT_EQ(view->size(), QSize(680, 520));
        // A zoom of 10 is clamped to maximumZoom, and the zoom of 0.1 below is clamped back to 1.
        view->zoomAt(10, QPointF(340, 260));
        EXPECT_EQ(view->zoom(), ReceiptImageView::maximumZoom);
        view->zoomAt(0.1, QPointF(0, 0));
        EXPECT_EQ(view->zoom(), 1);
        // The secondary button hands the image to the system viewer, recorded as the first URL,
        // and the preview stays open.
        QTest::mouseClick(preview.secondaryButton(), Qt::LeftButton);
        EXPECT_TRUE(preview.isVisible());
        EXPECT_EQ(preview.primaryButton()->text(), QStringLiteral("Close"));
        testing::saveScreenshots(&preview, QStringLiteral("receipt_preview"));
        QTest::mouseClick(preview.primaryButton(), Qt::LeftButton);
        EXPECT_FALSE(preview.isVisible());
    }
    {
        ReceiptPreviewDialog preview(broken, fixture.storage());
        preview.show();
        // Bytes that do not decode leave the view without an image, while the preview still opens.
        EXPECT_FALSE(preview.view()->hasImage());
        testing::saveScreenshots(&preview, QStringLiteral("receipt_preview_broken"));
    }
    // A PDF is not previewed: it goes straight to the system viewer, and the call returns true.
    EXPECT_TRUE(showReceiptPreview(nullptr, pdf, fixture.storage()));
    // A stored path that leads out of the receipts folder is never handed on.
    EXPECT_FALSE(
        showReceiptPreview(nullptr, QStringLiteral("receipts/../nivora.pdf"), fixture.storage()));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // Exactly two URLs were recorded: the photo from the secondary button and the PDF, each being
    // the storage folder joined with its relative path. The escaping path added none.
    ASSERT_EQ(opener.urls.size(), 2);
    EXPECT_EQ(opener.urls[0].toLocalFile(), fixture.storage() + QStringLiteral("/") + photo);
    EXPECT_EQ(opener.urls[1].toLocalFile(), fixture.storage() + QStringLiteral("/") + pdf);

    // The link of a PDF receipt in the expense dialog opens it the same way.
    repository().add(
        Expense{.amount = rupees(100), .expenseDate = QDate(2025, 5, 1), .receiptPath = pdf});
    ExpenseFormDialog dialog(fixture.expenses(), rows()[0].expense);
    dialog.show();
    // The handler is registered again because it was removed above.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "setSource");
    QTest::mouseClick(child<LinkButton>(dialog, "receiptLink"), Qt::LeftButton);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // Clicking the link of a PDF receipt adds a third URL and shows no error.
    EXPECT_EQ(opener.urls.size(), 3);
    EXPECT_FALSE(dialog.errorBar()->isVisible());
}

}  // namespace
}  // namespace nivora
