#include "core/utils/logo_picker.h"

#include "core/database/restore_limits.h"
#include "core/utils/storage_file_exception.h"
#include "support/refusal.h"
#include "support/temp_folder.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace nivora {
namespace {

using testing::writeFile;

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

class LogoPickerTest : public ::testing::Test {
protected:
    QString picked(const QString& name, const QByteArray& bytes) {
        const QString path = outside.file(name);
        writeFile(path, bytes);
        return path;
    }

    testing::TempFolder storage;
    testing::TempFolder outside;
};

// A logo larger than a backup can restore would make every later backup one that restore
// refuses: it is refused when picked, and the logo in use stays.
TEST_F(LogoPickerTest, APictureLargerThanABackupCanRestoreIsRefused) {
    LogoPicker::copyIn(picked(QStringLiteral("crest.png"), "png-1"), storage.path());
    const QString large = outside.file(QStringLiteral("poster.png"));
    {
        QFile file(large);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Sparse: the size counts, not the bytes written.
        ASSERT_TRUE(file.resize(RestoreLimits().fileBytes + 1));
    }
    EXPECT_EQ(testing::refusalOf<StorageFileException>(
                  [&] { LogoPicker::copyIn(large, storage.path()); }),
              QStringLiteral("That picture is larger than 64 MB, more than a backup can restore, "
                             "so choose a smaller picture for the logo."));
    EXPECT_EQ(filesIn(storage.path()), QStringList{QStringLiteral("school_logo.png")});
    // Compared whole but not printed: a logo overwritten by the large file is 64 MB of text.
    EXPECT_TRUE(LogoPicker::readBytes(QStringLiteral("school_logo.png"), storage.path()) ==
                QByteArray("png-1"));
}

TEST_F(LogoPickerTest, APickedLogoIsCopiedInAndTheOldOneGoesOnlyOnceTheSaveNamesTheNew) {
    EXPECT_EQ(LogoPicker::copyIn(picked(QStringLiteral("crest.png"), "png-1"), storage.path()),
              QStringLiteral("school_logo.png"));
    // Another .png overwrites it.
    EXPECT_EQ(LogoPicker::copyIn(picked(QStringLiteral("crest2.png"), "png-2"), storage.path()),
              QStringLiteral("school_logo.png"));
    EXPECT_EQ(filesIn(storage.path()), QStringList{QStringLiteral("school_logo.png")});
    EXPECT_EQ(LogoPicker::readBytes(QStringLiteral("school_logo.png"), storage.path()),
              QByteArray("png-2"));

    // An upper-case extension is lower-cased; the .png in use stays until a profile naming
    // the new file is saved.
    EXPECT_EQ(LogoPicker::copyIn(picked(QStringLiteral("PHOTO.JPG"), "jpg"), storage.path()),
              QStringLiteral("school_logo.jpg"));
    EXPECT_EQ(LogoPicker::copyIn(picked(QStringLiteral("scan.jpeg"), "jpeg"), storage.path()),
              QStringLiteral("school_logo.jpeg"));
    EXPECT_EQ(filesIn(storage.path()),
              (QStringList{"school_logo.jpeg", "school_logo.jpg", "school_logo.png"}));

    writeFile(storage.file(QStringLiteral("nivora.db")), "database");
    writeFile(storage.file(QStringLiteral("school_logos.txt")), "not a logo");
    LogoPicker::keepOnly(QStringLiteral("school_logo.jpg"), storage.path());
    EXPECT_EQ(filesIn(storage.path()),
              (QStringList{"nivora.db", "school_logo.jpg", "school_logos.txt"}));
    // A saved path written in other letters still keeps its file.
    LogoPicker::keepOnly(QStringLiteral("SCHOOL_LOGO.JPG"), storage.path());
    EXPECT_TRUE(QFile::exists(storage.file(QStringLiteral("school_logo.jpg"))));
    // A saved path outside the folder proves nothing unused.
    LogoPicker::keepOnly(QStringLiteral("../school_logo.png"), storage.path());
    EXPECT_TRUE(QFile::exists(storage.file(QStringLiteral("school_logo.jpg"))));
    // Saved without a logo: every logo file goes, nothing else.
    LogoPicker::keepOnly(std::nullopt, storage.path());
    EXPECT_EQ(filesIn(storage.path()), (QStringList{"nivora.db", "school_logos.txt"}));
}

TEST_F(LogoPickerTest, AFailedCopyKeepsTheOldLogo) {
    LogoPicker::copyIn(picked(QStringLiteral("crest.png"), "old"), storage.path());
    EXPECT_THROW(LogoPicker::copyIn(outside.file(QStringLiteral("gone.jpg")), storage.path()),
                 StorageFileException);
    EXPECT_EQ(LogoPicker::readBytes(QStringLiteral("school_logo.png"), storage.path()),
              QByteArray("old"));
    EXPECT_EQ(filesIn(storage.path()), QStringList{QStringLiteral("school_logo.png")});
}

TEST_F(LogoPickerTest, OnlyALogoInsideTheStorageFolderIsReadOrRemoved) {
    EXPECT_EQ(LogoPicker::readBytes(std::nullopt, storage.path()), std::nullopt);
    EXPECT_EQ(LogoPicker::readBytes(QStringLiteral(""), storage.path()), std::nullopt);
    // Deleted outside the program: the documents print without a logo.
    EXPECT_EQ(LogoPicker::readBytes(QStringLiteral("school_logo.png"), storage.path()),
              std::nullopt);

    const QString secret = picked(QStringLiteral("secret.png"), "private");
    writeFile(storage.file(QStringLiteral("nivora.db")), "database");
    writeFile(storage.file(QStringLiteral("receipts/exp_1.png")), "receipt");
    const QString escape = QStringLiteral("../") + QFileInfo(outside.path()).fileName() +
                           QStringLiteral("/secret.png");
    for (const QString& hostile : {secret, escape}) {
        EXPECT_EQ(LogoPicker::readBytes(hostile, storage.path()), std::nullopt)
            << hostile.toStdString();
        LogoPicker::remove(hostile, storage.path());
    }
    for (const char* notALogo : {"nivora.db", "receipts/exp_1.png"}) {
        LogoPicker::remove(QString::fromLatin1(notALogo), storage.path());
    }
    EXPECT_TRUE(QFile::exists(secret));
    EXPECT_TRUE(QFile::exists(storage.file(QStringLiteral("nivora.db"))));
    EXPECT_TRUE(QFile::exists(storage.file(QStringLiteral("receipts/exp_1.png"))));

    // A logo is deleted only through a logo name.
    LogoPicker::copyIn(picked(QStringLiteral("crest.png"), "png"), storage.path());
    LogoPicker::keepOnly(QStringLiteral("nivora.db"), storage.path());
    EXPECT_TRUE(QFile::exists(storage.file(QStringLiteral("nivora.db"))));
    LogoPicker::remove(QStringLiteral("school_logo.png"), storage.path());
    EXPECT_FALSE(QFile::exists(storage.file(QStringLiteral("school_logo.png"))));
}

}  // namespace
}  // namespace nivora
