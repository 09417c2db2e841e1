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

// Runs `program` with `arguments` and expects it to succeed; skipped when it is not installed.
void expectAccepted(const QString& program, const QStringList& arguments) {
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) {
        return;
    }
    QProcess process;
    process.start(path, arguments);
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0)
        << program.toStdString() << ": " << process.readAllStandardOutput().toStdString()
        << process.readAllStandardError().toStdString();
}

QString writtenDatabase(const TempFolder& folder, const QByteArray& bytes) {
    const QString path = folder.file(QStringLiteral("database.db"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    return path;
}

TEST(BackupZipTest, EntriesWrittenStraightToTheFileReadBackWholeInAnyReader) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("backup.zip"));
    // Beside the large database: bytes that do not deflate (a photographed receipt), an
    // empty file and a small one.
    QByteArray photo(300'000, Qt::Uninitialized);
    std::uint32_t state = 99;
    for (char& byte : photo) {
        state = state * 1664525U + 1013904223U;
        byte = static_cast<char>(state >> 24);
    }
    const QList<ZipEntry> entries{{QStringLiteral("database.db"), pageLikeBytes(9'500'000)},
                                  {QStringLiteral("receipts/exp_1.jpg"), photo},
                                  {QStringLiteral("receipts/empty.txt"), QByteArray()},
                                  {QStringLiteral("manifest.json"), QByteArray("{}")}};
    BackupZip::write(path, entries);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray zip = file.readAll();
    EXPECT_LT(zip.size(), entries.constFirst().bytes.size());
    // Decoding reads every entry to its end, so a wrong CRC or a broken stream fails here.
    EXPECT_EQ(BackupZip::decode(zip), entries);
    EXPECT_EQ(BackupZip::decode(BackupZip::encode(entries)), entries);

    expectAccepted(QStringLiteral("unzip"), {QStringLiteral("-t"), path});
    expectAccepted(
        QStringLiteral("python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import sys, zipfile\n"
                        "with zipfile.ZipFile(sys.argv[1]) as z:\n"
                        "    assert z.testzip() is None\n"
                        "    assert [i.compress_type for i in z.infolist()] == [8] * 4\n"
                        "    assert z.read('database.db') == open(sys.argv[2], 'rb').read()\n"),
         path, writtenDatabase(folder, entries.constFirst().bytes)});
}

TEST(BackupZipTest, AnEntryReadFromItsFileComesBackWholeAndAMissingOneFailsTheWrite) {
    TempFolder folder;
    const QByteArray database = pageLikeBytes(3'500'000);
    const QString file = writtenDatabase(folder, database);
    const QString path = folder.file(QStringLiteral("backup.zip"));
    BackupZip::write(path, {{QStringLiteral("database.db"), {}, file},
                            {QStringLiteral("manifest.json"), QByteArray("{}")}});
    QFile zip(path);
    ASSERT_TRUE(zip.open(QIODevice::ReadOnly));
    const QList<ZipEntry> entries = BackupZip::decode(zip.readAll());
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries.constFirst().bytes, database);

    const QString failed = folder.file(QStringLiteral("failed.zip"));
    EXPECT_THROW(
        BackupZip::write(
            failed, {{QStringLiteral("database.db"), {}, folder.file(QStringLiteral("gone.db"))}}),
        AppException);
    EXPECT_FALSE(QFile::exists(failed));
}

TEST(BackupZipTest, AnUnwritableTargetFailsWithLibzipsReason) {
    TempFolder folder;
    EXPECT_THROW(BackupZip::write(folder.file(QStringLiteral("missing/backup.zip")),
                                  {{QStringLiteral("manifest.json"), QByteArray("{}")}}),
                 AppException);
}

}  // namespace
}  // namespace nivora
