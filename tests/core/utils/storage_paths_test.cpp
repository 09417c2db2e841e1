/*
 * Tests StoragePaths::isInside, which checks an absolute path against a storage folder, and
 * resolveInside, which turns a relative name into an absolute path under that folder or returns
 * empty.
 */
#include "core/utils/storage_paths.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace nivora {
namespace {

TEST(StoragePathsTest, OnlyPathsInsideTheFolderPass) {
    testing::TempFolder root;
    const QString storage = root.file(QStringLiteral("Nivora"));
    ASSERT_TRUE(QDir().mkpath(storage + QStringLiteral("/receipts")));
    ASSERT_TRUE(QDir().mkpath(root.file(QStringLiteral("Nivora-other"))));
    // The link "escape" inside storage points back to root, so a path through it leaves the
    // folder.
    ASSERT_TRUE(QFile::link(root.path(), storage + QStringLiteral("/escape")));

    struct Case {
        QString path;
        bool inside;
    };
    // The folder itself is not inside. The sibling "Nivora-other" shares the prefix but fails, so
    // the match is by path component rather than by string prefix. The escape link is followed and
    // rejected.
    const Case cases[] = {
        {storage + QStringLiteral("/archive.db"), true},
        {storage + QStringLiteral("/receipts/exp_1.png"), true},
        {storage, false},
        {storage + QStringLiteral("/../secret.db"), false},
        {root.file(QStringLiteral("Nivora-other/x.db")), false},
        {storage + QStringLiteral("/escape/Nivora-other"), false},
        {QStringLiteral("/etc/passwd"), false},
        {QString(), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StoragePaths::isInside(storage, c.path), c.inside) << c.path.toStdString();
    }

    EXPECT_EQ(StoragePaths::resolveInside(storage, QStringLiteral("receipts/exp_1.png")),
              storage + QStringLiteral("/receipts/exp_1.png"));
    // Parent climbs, absolute Unix paths, drive-letter paths and the empty name all resolve to
    // empty.
    for (const char* hostile : {"../x", "/etc/passwd", "C:\\x", "receipts/../../x", ""}) {
        EXPECT_TRUE(StoragePaths::resolveInside(storage, QString::fromUtf8(hostile)).isEmpty())
            << hostile;
    }
}

}  // namespace
}  // namespace nivora
