#include "core/database/app_scope.h"

#include "core/state/state_exception.h"
#include "core/utils/app_exception.h"

#include <QDir>

#include <utility>

namespace nivora {

namespace {

QString folderWithoutTrailingSeparator(const QString& folder) {
    if (folder.trimmed().isEmpty()) {
        return QDir::cleanPath(QDir::tempPath());
    }
    // cleanPath drops a trailing separator (and turns "\" into "/"), but keeps a root as it is.
    return QDir::cleanPath(QDir::fromNativeSeparators(folder));
}

}  // namespace

AppScope::AppScope(Database& database, const QString& storageDirectory, Clock clock)
    : AppScope(storageDirectory, std::move(clock)) {
    m_database = &database;
}

AppScope::AppScope(const QString& storageDirectory, Clock clock)
    : databaseProvider([this]() -> Database* {
          if (m_database == nullptr) {
              throw StateException(QStringLiteral(
                  "databaseProvider was read without being overridden. Start-up must open "
                  "AppDatabase and pass its connection to the root provider container as its "
                  "override."));
          }
          return m_database;
      }),
      storageDirectoryProvider(
          [this] { return folderWithoutTrailingSeparator(m_storageDirectory); }),
      m_storageDirectory(storageDirectory),
      m_clock(std::move(clock)) {}

std::optional<Student> AppScope::selectedStudent(ProviderContext& context) {
    const std::optional<qint64> id = context.watch(selectedStudentIdProvider);
    if (!id) {
        return std::nullopt;
    }
    try {
        for (const Student& student : context.watch(studentListProvider)) {
            if (student.id() == id) {
                return student;
            }
        }
    } catch (const AppException&) {
        // A roster that cannot be read shows no student; the roster reports the error, and
        // once it reads again the selection follows.
    }
    return std::nullopt;
}

QList<Birthday> AppScope::upcomingBirthdays(ProviderContext& context) {
    // The roster list is watched only so that every change of students recomputes the
    // birthdays.
    context.watch(studentListProvider);
    const QDateTime now = m_clock.now();
    const qint64 week = 7 * 24 * 60 * 60;
    return context.watch(studentRepositoryProvider)
        ->birthdays(now.date(), now.addSecs(week).date());
}

}  // namespace nivora
