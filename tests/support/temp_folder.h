#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

namespace nivora::testing {

// A folder of its own for one test, removed with everything in it when the test ends, so
// tests can run in parallel without seeing each other's files.
class TempFolder {
public:
    TempFolder() : m_folder(QDir::tempPath() + QStringLiteral("/nivora-test-XXXXXX")) {}

    QString path() const { return m_folder.path(); }
    QString file(const QString& name) const { return m_folder.filePath(name); }

private:
    QTemporaryDir m_folder;
};

}  // namespace nivora::testing
