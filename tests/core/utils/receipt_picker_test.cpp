/*
 * Tests ReceiptPicker's static helpers using two temporary folders: one passed as the storage
 * root, and one holding files a user might pick from elsewhere. copyIn copies a picked file into
 * the storage's receipts folder and returns a path relative to the root. exists, isImage,
 * fullPath, remove and openExternally all take such a relative path together with the root. The
 * tests check that lookups and deletions reach only receipt files inside receipts, and that
 * openExternally passes only image and PDF receipts to QDesktopServices. For that test, the file
 * URL handler is swapped for a widget that records each URL.
 */
#include "core/utils/receipt_picker.h"

#include "core/database/restore_limits.h"
#include "core/utils/storage_file_exception.h"
#include "support/refusal.h"
#include "support/temp_folder.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTextBrowser>
#include <QUrl>

namespace nivora {
namespace {

using testing::writeFile;

// Stands in for the desktop's file opener and records what it was asked to open. The
// handler is called through the meta-object by the name of a slot that takes a QUrl;
// QTextBrowser's setSource is one and hands the URL to the virtual doSetSource, so no moc run
// is needed for this test.
class OpenedFiles : public QTextBrowser {
public:
    // Each URL the handler was given, in call order. The test reads it only after the handler has
    // been unset.
    QList<QUrl> urls;

    // The resource type is ignored. Only the URL matters for counting what the desktop was asked
    // to open.
    void doSetSource(const QUrl& url, QTextDocument::ResourceType) override { urls.append(url); }
};

class ReceiptPickerTest : public ::testing::Test {
protected:
    // Writes bytes to name in the outside folder and returns the absolute path, as a user's pick
    // would arrive. The content defaults to "bytes" where only the file's presence matters.
    QString picked(const QString& name, const QByteArray& bytes = "bytes") {
        writeFile(outside.file(name), bytes);
        return outside.file(name);
    }

    // Root handed to every ReceiptPicker call. copyIn creates receipts/ beneath it.
    testing::TempFolder storage;
    // Source of picked files. Its folder name is also used to build a relative path that climbs
    // out of storage into it.
    testing::TempFolder outside;
};

TEST_F(ReceiptPickerTest, ACopyIsNamedByTheMomentAndNeverOverwritesAnother) {
    // The moment becomes the stem and the extension is lowercased: BILL.JPG with 1717050123456789
    // gives receipts/exp_1717050123456789.jpg.
    const QString first = ReceiptPicker::copyIn(picked(QStringLiteral("BILL.JPG"), "one"),
                                                storage.path(), 1717050123456789);
    EXPECT_EQ(first, QStringLiteral("receipts/exp_1717050123456789.jpg"));
    // Same moment again. That name is taken, so the copy gets the next number,
    // exp_1717050123456790.jpg, and the first copy still reads "one".
    const QString second = ReceiptPicker::copyIn(picked(QStringLiteral("bill2.jpg"), "two"),
                                                 storage.path(), 1717050123456789);
    EXPECT_EQ(second, QStringLiteral("receipts/exp_1717050123456790.jpg"));
    QFile copy(storage.file(first));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("one"));

    // A PDF is copied alike, but it is no image.
    const QString pdf =
        ReceiptPicker::copyIn(picked(QStringLiteral("invoice.pdf")), storage.path(), 5);
    EXPECT_EQ(pdf, QStringLiteral("receipts/exp_5.pdf"));
    EXPECT_TRUE(ReceiptPicker::exists(pdf, storage.path()));
    EXPECT_FALSE(ReceiptPicker::isImage(pdf));
    // isImage looks only at the name, since these files do not exist. It ignores case, so ".JPEG"
    // counts, and ".bmp" counts too.
    EXPECT_TRUE(ReceiptPicker::isImage(QStringLiteral("receipts/exp_1.JPEG")));
    EXPECT_TRUE(ReceiptPicker::isImage(QStringLiteral("a.bmp")));

    // A missing source throws StorageFileException. No file is left at the name the copy would
    // have taken.
    EXPECT_THROW(ReceiptPicker::copyIn(outside.file(QStringLiteral("gone.png")), storage.path(), 9),
                 StorageFileException);
    EXPECT_FALSE(QFile::exists(storage.file(QStringLiteral("receipts/exp_9.png"))));
}

// A receipt larger than a backup can restore would make every later backup one that restore
// refuses: it is refused when picked, before anything is written.
TEST_F(ReceiptPickerTest, AFileLargerThanABackupCanRestoreIsRefused) {
    const QString large = outside.file(QStringLiteral("scan.pdf"));
    {
        QFile file(large);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Sparse: the size counts, not the bytes written.
        ASSERT_TRUE(file.resize(RestoreLimits().fileBytes + 1));
    }
    EXPECT_EQ(testing::refusalOf<StorageFileException>(
                  [&] { ReceiptPicker::copyIn(large, storage.path(), 7); }),
              QStringLiteral("That file is larger than 64 MB, more than a backup can restore, so "
                             "attach a smaller scan or photo of the receipt."));
    // The listing is empty, so not even the receipts folder was created before the refusal.
    EXPECT_TRUE(testing::listing(storage.path()).isEmpty());
}

TEST_F(ReceiptPickerTest, OnlyFilesInsideTheReceiptsFolderAreSeenOrRemoved) {
    // Setup: one real receipt, a database file beside receipts/, and a picked file outside the
    // storage root.
    writeFile(storage.file(QStringLiteral("receipts/exp_1.png")), "receipt");
    writeFile(storage.file(QStringLiteral("nivora.db")), "database");
    const QString secret = picked(QStringLiteral("secret.png"));

    // No path, or an empty one, means no receipt is attached, so exists is false.
    EXPECT_FALSE(ReceiptPicker::exists(std::nullopt, storage.path()));
    EXPECT_FALSE(ReceiptPicker::exists(QStringLiteral(""), storage.path()));
    EXPECT_FALSE(ReceiptPicker::exists(QStringLiteral("receipts/exp_2.png"), storage.path()));
    EXPECT_TRUE(ReceiptPicker::exists(QStringLiteral("receipts/exp_1.png"), storage.path()));

    // Four ways out of receipts/: a storage file beside it, a ".." climb to that file, an absolute
    // path outside the root, and a relative climb into the sibling outside folder. None may be
    // found, resolved or deleted.
    for (const QString& hostile :
         {QStringLiteral("nivora.db"), QStringLiteral("receipts/../nivora.db"), secret,
          QStringLiteral("../") + QFileInfo(outside.path()).fileName() +
              QStringLiteral("/secret.png")}) {
        EXPECT_FALSE(ReceiptPicker::exists(hostile, storage.path())) << hostile.toStdString();
        EXPECT_TRUE(ReceiptPicker::fullPath(hostile, storage.path()).isEmpty())
            << hostile.toStdString();
        ReceiptPicker::remove(hostile, storage.path());
    }
    // Both targets survived the remove calls above.
    EXPECT_TRUE(QFile::exists(storage.file(QStringLiteral("nivora.db"))));
    EXPECT_TRUE(QFile::exists(secret));

    ReceiptPicker::remove(QStringLiteral("receipts/exp_1.png"), storage.path());
    EXPECT_FALSE(QFile::exists(storage.file(QStringLiteral("receipts/exp_1.png"))));
    // Removing a receipt that is already gone is tolerated and does not throw.
    ReceiptPicker::remove(QStringLiteral("receipts/exp_1.png"), storage.path());

    // Inside the folder too, only what a receipt can be is ever deleted.
    writeFile(storage.file(QStringLiteral("receipts/exp_2.exe")), "program");
    writeFile(storage.file(QStringLiteral("receipts/exp_3.PDF")), "bill");
    // An .exe inside receipts/ is kept. An upper-case .PDF is deleted, so the extension check
    // ignores case.
    ReceiptPicker::remove(QStringLiteral("receipts/exp_2.exe"), storage.path());
    ReceiptPicker::remove(QStringLiteral("receipts/exp_3.PDF"), storage.path());
    EXPECT_TRUE(QFile::exists(storage.file(QStringLiteral("receipts/exp_2.exe"))));
    EXPECT_FALSE(QFile::exists(storage.file(QStringLiteral("receipts/exp_3.PDF"))));
}

TEST_F(ReceiptPickerTest, OnlyImageAndPdfReceiptsGoToTheDesktopOpener) {
    OpenedFiles opener;
    // Sends file URLs opened through QDesktopServices to opener.setSource instead of the real
    // desktop.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "setSource");
    for (const char* name : {"exp_1.pdf", "exp_2.PNG", "exp_3.exe", "exp_4.bat", "exp_5"}) {
        writeFile(storage.file(QStringLiteral("receipts/") + QString::fromLatin1(name)), "x");
    }
    writeFile(storage.file(QStringLiteral("nivora.pdf")), "x");

    EXPECT_TRUE(
        ReceiptPicker::openExternally(QStringLiteral("receipts/exp_1.pdf"), storage.path()));
    EXPECT_TRUE(
        ReceiptPicker::openExternally(QStringLiteral("receipts/exp_2.PNG"), storage.path()));
    // Refused: program and script extensions, no extension, a missing file, a PDF outside
    // receipts/, and an empty path.
    for (const char* refused : {"receipts/exp_3.exe", "receipts/exp_4.bat", "receipts/exp_5",
                                "receipts/missing.pdf", "nivora.pdf", ""}) {
        EXPECT_FALSE(ReceiptPicker::openExternally(QString::fromLatin1(refused), storage.path()))
            << refused;
    }
    EXPECT_FALSE(ReceiptPicker::openExternally(std::nullopt, storage.path()));
    // Unset before the ASSERT below, so an early return cannot leave the handler pointing at the
    // destroyed opener.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    // Only the two accepted receipts reached the handler.
    ASSERT_EQ(opener.urls.size(), 2);
    EXPECT_EQ(opener.urls.at(0),
              QUrl::fromLocalFile(storage.file(QStringLiteral("receipts/exp_1.pdf"))));
    // Only the second URL's kind is checked, not its exact path.
    EXPECT_TRUE(opener.urls.at(1).isLocalFile());
}

}  // namespace
}  // namespace nivora
