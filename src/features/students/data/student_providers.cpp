#include "features/students/data/student_providers.h"

#include "core/core_providers.h"
#include "core/utils/app_exception.h"

namespace nivora {

StudentProviders::StudentProviders(CoreProviders& core)
    : studentRepositoryProvider([&core](ProviderContext& context) {
          return std::make_shared<StudentRepository>(*context.watch(core.databaseProvider));
      }),
      m_core(core) {}

std::optional<Student> StudentProviders::selectedStudent(ProviderContext& context) {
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

QList<Birthday> StudentProviders::upcomingBirthdays(ProviderContext& context) {
    // The roster list is watched only so that every change of students recomputes the
    // birthdays.
    context.watch(studentListProvider);
    const QDateTime now = m_core.clock().now();
    const qint64 week = 7 * 24 * 60 * 60;
    return context.watch(studentRepositoryProvider)
        ->birthdays(now.date(), now.addSecs(week).date());
}

}  // namespace nivora
