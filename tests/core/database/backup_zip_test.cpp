#include "core/database/backup_zip.h"

#include "core/utils/app_exception.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cstdint>

namespace nivora {
namespace {

using testing::TempFolder;

// Several megabytes that deflate unevenly, like database pages: runs of repeated rows beside
// bytes that do not compress.
QByteArray pageLikeBytes(qsizetype size) {
    QByteArray bytes;
    bytes.reserve(size);
    std::uint32_t state = 12345;
    while (bytes.size() < size) {
        state = state * 1664525U + 1013904223U;
        if (state % 3 == 0) {
            bytes.append(QByteArray("2026-03-01|Tuition fee|450000|0|").repeated(40));
        } else {
            for (int index = 0; index < 997; ++index) {
                state = state * 1664525U + 1013904223U;
                bytes.append(static_cast<char>(state >> 24));
            }
        }
    }
    bytes.truncate(size);
    return bytes;
}

TEST(BackupZipTest, ALargeEntryWrittenStraightToTheFileReadsBackWhole) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("backup.zip"));
    const QList<ZipEntry> entries{{QStringLiteral("database.db"), pageLikeBytes(9'500'000)},
                                  {QStringLiteral("manifest.json"), QByteArray("{}")}};
    BackupZip::write(path, entries);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray zip = file.readAll();
    EXPECT_LT(zip.size(), entries.constFirst().bytes.size());
    // Decoding reads every entry to its end, so a wrong CRC or a broken stream fails here.
    EXPECT_EQ(BackupZip::decode(zip), entries);
    EXPECT_EQ(BackupZip::decode(BackupZip::encode(entries)), entries);

    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    if (unzip.isEmpty()) {
        GTEST_SKIP() << "unzip is not installed";
    }
    QProcess process;
    process.start(unzip, {QStringLiteral("-t"), path});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardOutput().toStdString();
}

TEST(BackupZipTest, AnUnwritableTargetFailsWithLibzipsReason) {
    TempFolder folder;
    EXPECT_THROW(BackupZip::write(folder.file(QStringLiteral("missing/backup.zip")),
                                  {{QStringLiteral("manifest.json"), QByteArray("{}")}}),
                 AppException);
}

}  // namespace
}  // namespace nivora
