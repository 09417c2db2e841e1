/*
 * Checks FilePickerDialog's logo and receipt pickers through an injected Chooser that stands in
 * for the system file dialog. An empty returned path means a cancel: both pickers then return
 * nullopt and leave the storage folder as it was. A chosen file is copied into storage under a new
 * name, and that name relative to storage is returned. The Chooser also records the filter each
 * picker passes.
 */
#include "core/widgets/file_picker_dialog.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace nivora {
namespace {

TEST(FilePickerDialogTest, ACancelledDialogTouchesNoFile) {
    testing::TempFolder storage;
    // A file already stored under the logo's name must survive a cancel untouched.
    QFile old(storage.file(QStringLiteral("school_logo.png")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    QStringList filters;
    const FilePickerDialog::Chooser cancel = [&](QWidget*, const QString&, const QString& filter) {
        filters.append(filter);
        return QString();
    };
    EXPECT_EQ(FilePickerDialog::pickLogo(nullptr, storage.path(), cancel), std::nullopt);
    EXPECT_EQ(FilePickerDialog::pickReceipt(nullptr, storage.path(), cancel), std::nullopt);
    // The filters appear in call order, and only the receipt filter adds pdf.
    EXPECT_EQ(filters, (QStringList{QStringLiteral("Images (*.png *.jpg *.jpeg *.bmp)"),
                                    QStringLiteral("Receipts (*.png *.jpg *.jpeg *.bmp *.pdf)")}));
    EXPECT_EQ(QDir(storage.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("school_logo.png")});
}

TEST(FilePickerDialogTest, AChosenFileIsCopiedIn) {
    testing::TempFolder storage;
    testing::TempFolder outside;
    // The upper-case extension is lowered in the expected names.
    QFile source(outside.file(QStringLiteral("Crest.BMP")));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("bmp");
    source.close();
    const FilePickerDialog::Chooser choose = [&](QWidget*, const QString&, const QString&) {
        return source.fileName();
    };
    EXPECT_EQ(FilePickerDialog::pickLogo(nullptr, storage.path(), choose),
              QStringLiteral("school_logo.bmp"));
    const std::optional<QString> receipt =
        FilePickerDialog::pickReceipt(nullptr, storage.path(), choose);
    ASSERT_TRUE(receipt.has_value());
    // Receipts land in a receipts folder with an exp_ prefix; the rest of the name is not pinned
    // down.
    EXPECT_TRUE(receipt->startsWith(QStringLiteral("receipts/exp_")));
    EXPECT_TRUE(receipt->endsWith(QStringLiteral(".bmp")));
    // The returned name resolves against the storage folder.
    EXPECT_TRUE(QFile::exists(storage.file(*receipt)));
}

}  // namespace
}  // namespace nivora
