/*
 * Tests BackupZip's writing, encoding, decoding and listing of ZIP archives, and DeflatedSource's
 * reporting of read failures. Generated bytes are written to a temporary folder with
 * BackupZip::write, then read back with decode and, where unzip or python3 is installed, checked
 * by those readers too. Inputs that fail (a missing file, a device whose reads fail, a target
 * folder that does not exist) must throw AppException, and some cases also check that no target
 * file is left. DeflatedSource is driven directly through libzip, and the sentence it stores in an
 * optional is compared.
 */
#include "core/database/backup_zip.h"

#include "core/database/deflated_source.h"
#include "core/utils/app_exception.h"
#include "support/refusal.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <zip.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

namespace nivora {
namespace {

using testing::TempFolder;

// Several megabytes that deflate unevenly, like database pages: runs of repeated rows beside
// bytes that do not compress.
QByteArray pageLikeBytes(qsizetype size) {
    // A fixed seed makes the output the same on every run, so failures can be reproduced.
    QByteArray bytes;
    bytes.reserve(size);
    std::uint32_t state = 12345;
    while (bytes.size() < size) {
        // A linear congruential step; unsigned overflow wraps modulo 2^32, so this is well
        // defined.
        state = state * 1664525U + 1013904223U;
        // Roughly a third of the steps append 40 copies of the 32-byte row, 1280 bytes that
        // deflate well.
        if (state % 3 == 0) {
            bytes.append(QByteArray("2026-03-01|Tuition fee|450000|0|").repeated(40));
        } else {
            for (int index = 0; index < 997; ++index) {
                state = state * 1664525U + 1013904223U;
                // The top byte is taken because the high bits of this generator vary more than the
                // low ones.
                bytes.append(static_cast<char>(state >> 24));
            }
        }
    }
    // The last chunk can overshoot by up to 1280 bytes, so the result is cut back to exactly
    // `size`.
    bytes.truncate(size);
    return bytes;
}

// Runs `program` with `arguments` and expects it to succeed; skipped when it is not installed.
void expectAccepted(const QString& program, const QStringList& arguments) {
    const QString path = QStandardPaths::findExecutable(program);
    // A missing program returns without any failure, so the test still passes on machines that
    // lack it.
    if (path.isEmpty()) {
        return;
    }
    QProcess process;
    process.start(path, arguments);
    // Waits at most 60000 ms; a failing ASSERT here returns only from this helper, and the calling
    // test goes on.
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0)
        << program.toStdString() << ": " << process.readAllStandardOutput().toStdString()
        << process.readAllStandardError().toStdString();
}

// Gives external readers a copy of the bytes on disk to compare against; EXPECT rather than ASSERT
// so the path is still returned and a bad write shows up later as a mismatch.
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
    // The database is over nine megabytes, the photo is 300000 bytes that do not deflate, and the
    // last two entries are empty and tiny.
    const QList<ZipEntry> entries{{QStringLiteral("database.db"), pageLikeBytes(9'500'000)},
                                  {QStringLiteral("receipts/exp_1.jpg"), photo},
                                  {QStringLiteral("receipts/empty.txt"), QByteArray()},
                                  {QStringLiteral("manifest.json"), QByteArray("{}")}};
    BackupZip::write(path, entries);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray zip = file.readAll();
    // Even with the undeflatable photo added, the archive is smaller than the database alone,
    // which only holds if the database was compressed.
    EXPECT_LT(zip.size(), entries.constFirst().bytes.size());
    // Decoding reads every entry to its end, so a wrong CRC or a broken stream fails here.
    EXPECT_EQ(BackupZip::decode(zip), entries);
    // The in-memory encode path must round-trip the same entries as the file path.
    EXPECT_EQ(BackupZip::decode(BackupZip::encode(entries)), entries);

    // `unzip -t` checks every entry's CRC without extracting.
    expectAccepted(QStringLiteral("unzip"), {QStringLiteral("-t"), path});
    // Python checks that all four entries use compression method 8 (deflate) and that the database
    // matches the copy written beside it.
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
    // An entry with empty bytes and a third field, a file path, has its content read from that
    // file by write.
    BackupZip::write(path, {{QStringLiteral("database.db"), {}, file},
                            {QStringLiteral("manifest.json"), QByteArray("{}")}});
    QFile zip(path);
    ASSERT_TRUE(zip.open(QIODevice::ReadOnly));
    const QList<ZipEntry> entries = BackupZip::decode(zip.readAll());
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries.constFirst().bytes, database);

    const QString failed = folder.file(QStringLiteral("failed.zip"));
    // The source file gone.db was never created, so the write must throw.
    EXPECT_THROW(
        BackupZip::write(
            failed, {{QStringLiteral("database.db"), {}, folder.file(QStringLiteral("gone.db"))}}),
        AppException);
    // A failed write leaves no partial archive behind.
    EXPECT_FALSE(QFile::exists(failed));
}

// A file handed to the ZIP that cannot be read: the failure names it and gives the system's
// reason, never libzip's "Can't open file: Success" or "Read error: Success".
TEST(BackupZipTest, AFileThatCannotBeReadIsNamedWithTheSystemsReason) {
    TempFolder folder;
    const QString failed = folder.file(QStringLiteral("failed.zip"));
    const QString message = testing::refusalOf<AppException>([&] {
        BackupZip::write(
            failed,
            {{QStringLiteral("receipts/exp_1.jpg"), {}, folder.file(QStringLiteral("exp_1.jpg"))},
             {QStringLiteral("manifest.json"), QByteArray("{}")}});
    });
    // The message names only the file name, not the whole temporary path, followed by the system's
    // error text.
    EXPECT_EQ(message, QStringLiteral("exp_1.jpg could not be read (No such file or directory)"));
    EXPECT_FALSE(QFile::exists(failed));
}

// A device that states a size and then fails to give its bytes: a drive error, or a file that
// became shorter after the ZIP took its size.
class FailingDevice : public QIODevice {
public:
    explicit FailingDevice(QString error) : m_error(std::move(error)) {}
    bool isSequential() const override { return false; }
    // A fixed claimed size of 4096 bytes, which no read ever delivers.
    qint64 size() const override { return 4096; }

protected:
    // With no error set, it returns 0, meaning the data ended early. With one set, it returns -1
    // and leaves the reason in errorString.
    qint64 readData(char*, qint64) override {
        if (m_error.isEmpty()) {
            return 0;
        }
        setErrorString(m_error);
        return -1;
    }
    // The device is only read, so writes are refused.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QString m_error;
};

TEST(BackupZipTest, ADeviceThatFailsAReadLeavesItsReasonForTheSentence) {
    struct Case {
        QString deviceError;
        QString sentence;
    };
    const Case cases[] = {
        {QStringLiteral("Input/output error"),
         QStringLiteral("exp_2.jpg could not be read (Input/output error)")},
        {QString(),
         QStringLiteral("exp_2.jpg could not be read (it became shorter while the backup was "
                        "written)")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.sentence.toStdString());
        std::optional<QString> failure;
        zip_error_t error;
        zip_error_init(&error);
        // An empty in-memory buffer is the archive's target, so this case touches no file.
        zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
        ASSERT_NE(buffer, nullptr);
        zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
        ASSERT_NE(archive, nullptr);
        zip_source_t* source =
            DeflatedSource::create(archive, std::make_unique<FailingDevice>(test.deviceError),
                                   QStringLiteral("exp_2.jpg"), failure);
        ASSERT_NE(source, nullptr);
        // Adding the entry does not read it yet; the read failure happens only when zip_close
        // writes the archive.
        ASSERT_GE(zip_file_add(archive, "receipts/exp_2.jpg", source, 0), 0);
        // zip_close frees the archive only when it succeeds. After a failure the archive is still
        // open, and zip_discard releases it.
        if (zip_close(archive) == 0) {
            ADD_FAILURE() << "the ZIP was written";
        } else {
            zip_discard(archive);
        }
        zip_error_fini(&error);
        EXPECT_EQ(failure, test.sentence);
    }
}

// libzip writes no file for an archive without entries and removes its target instead.
TEST(BackupZipTest, AZipWithoutEntriesIsWrittenAsOneAndReplacesNothingElse) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("backup.zip"));
    BackupZip::write(path, {{QStringLiteral("manifest.json"), QByteArray("{}")}});
    // Writing no entries over an existing archive must replace it with an empty one, so the file
    // still opens and lists no names.
    BackupZip::write(path, {});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray zip = file.readAll();
    EXPECT_TRUE(BackupZip::names(zip).isEmpty());
    EXPECT_TRUE(BackupZip::decode(zip).isEmpty());
    // The empty archive from the file and from encode are byte for byte the same.
    EXPECT_EQ(BackupZip::encode({}), zip);
    expectAccepted(QStringLiteral("python3"),
                   {QStringLiteral("-c"),
                    QStringLiteral("import sys, zipfile\n"
                                   "assert zipfile.ZipFile(sys.argv[1]).namelist() == []\n"),
                    path});

    // Its folder gone, the empty ZIP fails like any other.
    EXPECT_THROW(BackupZip::write(folder.file(QStringLiteral("missing/backup.zip")), {}),
                 AppException);
}

TEST(BackupZipTest, AnUnwritableTargetFailsWithLibzipsReason) {
    TempFolder folder;
    // The target's folder does not exist, so libzip cannot create the file and write throws.
    EXPECT_THROW(BackupZip::write(folder.file(QStringLiteral("missing/backup.zip")),
                                  {{QStringLiteral("manifest.json"), QByteArray("{}")}}),
                 AppException);
}

}  // namespace
}  // namespace nivora
