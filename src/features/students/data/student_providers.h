#pragma once

#include "core/state/provider.h"
#include "features/students/data/selected_student_id.h"
#include "features/students/data/student_filters_notifier.h"
#include "features/students/data/student_repository.h"
#include "features/students/domain/birthday.h"
#include "features/students/domain/student.h"

#include <QList>

#include <memory>
#include <optional>

namespace nivora {

class CoreProviders;

// The students area's providers: the repository, the roster's filter and list, the selection
// and the birthdays of the coming week. Screens that change students invalidate
// studentListProvider; the selected student and the birthdays follow it.
class StudentProviders {
public:
    explicit StudentProviders(CoreProviders& core);
    StudentProviders(const StudentProviders&) = delete;
    StudentProviders& operator=(const StudentProviders&) = delete;

    Provider<std::shared_ptr<StudentRepository>> studentRepositoryProvider;
    StudentFiltersNotifier studentFiltersProvider;
    Provider<QList<Student>> studentListProvider{[this](ProviderContext& context) {
        const StudentFilters filters = context.watch(studentFiltersProvider);
        return context.watch(studentRepositoryProvider)->list(filters);
    }};
    SelectedStudentId selectedStudentIdProvider{[] { return std::optional<qint64>(); }};
    // The selected student as the roster lists it now: none when nothing is selected, when
    // the student is filtered out of the roster, or while the roster cannot be read.
    Provider<std::optional<Student>> selectedStudentProvider{
        [this](ProviderContext& context) { return selectedStudent(context); }};
    // Birthdays of active students from today through the seventh day after today.
    Provider<QList<Birthday>> upcomingBirthdaysProvider{
        [this](ProviderContext& context) { return upcomingBirthdays(context); }};

    StudentRepository& studentRepository() { return *studentRepositoryProvider.read(); }

private:
    std::optional<Student> selectedStudent(ProviderContext& context);
    QList<Birthday> upcomingBirthdays(ProviderContext& context);

    CoreProviders& m_core;
};

}  // namespace nivora
