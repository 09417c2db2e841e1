// The roster of the Students page against the query it stands on. The program's figure opens
// the page offscreen in the content area of a window of the program's size, as the shell opens
// a page the first time its item is chosen, on a fresh set of providers (the roster of every
// active student, the class list, the empty detail, painted), and then filters it to one class
// until the page shows that class painted. The baseline, measured in the same process, is the
// roster's own list query through StudentRepository for the same two filters.
//
//   students_screen_bench figure 14 <database>   (the school that engine_bench generates)
//
// scripts/bench.sh runs it in a process of its own, after the other figures.

#include "app/app_scope.h"
#include "core/database/database.h"
#include "core/theme/app_theme.h"
#include "core/utils/clock.h"
#include "core/widgets/data_grid.h"
#include "features/students/data/student_providers.h"
#include "features/students/data/student_repository.h"
#include "features/students/students_screen.h"
#include "support/bench_figure.h"
#include "support/synthetic_school.h"

#include <QApplication>
#include <QDir>
#include <QStackedWidget>

#include <cstdio>
#include <vector>

namespace nivora {
namespace {

// What the event loop does before the user sees the page: the queued reloads, the layouts
// and the painting.
void settle() {
    for (int round = 0; round < 3; ++round) {
        QApplication::processEvents();
    }
}

// The number of students the page lists now.
qsizetype listed(const StudentsScreen& screen) {
    return screen.findChild<DataGrid<Student>*>(QStringLiteral("rosterGrid"))->rows().size();
}

BenchFigure roster(const QString& source) {
    BenchFigure figure{QStringLiteral("14. roster, opened and filtered by class")};
    Database database = Database::open(source, Database::OpenMode::ReadOnly);
    const Clock clock = Clock::fixedAt(QDateTime(
        QDate(SyntheticSchool::openYear(), SyntheticSchool::openMonth(), 1), QTime(9, 0)));
    StudentRepository repository(database);
    // A class of the current session, as the office filters the roster by.
    const qint64 classId =
        database.scalar(QStringLiteral("SELECT id FROM classes ORDER BY id DESC LIMIT 1;"));
    const StudentFilters everyone;
    const StudentFilters oneClass = everyone.copyWith({.classId = classId});

    // The content area of the program's window (1280 by 820, less the navigation pane), open
    // already, as it is when a page is chosen.
    QStackedWidget window;
    window.resize(1280 - 248, 820);
    window.show();
    settle();

    std::vector<double> program;
    std::vector<double> baseline;
    qsizetype shownFirst = 0;
    qsizetype shownAfter = 0;
    for (int round = 0; round < 21; ++round) {
        AppScope scope(database, QDir::tempPath(), clock);
        StudentsScreen* screen = nullptr;
        program.push_back(BenchFigure::milliseconds([&] {
            screen = new StudentsScreen(scope, &window);
            window.addWidget(screen);
            window.setCurrentWidget(screen);
            settle();
            shownFirst = listed(*screen);
            scope.students().studentFiltersProvider.setClass(classId);
            settle();
            shownAfter = listed(*screen);
        }));
        window.removeWidget(screen);
        delete screen;
        baseline.push_back(BenchFigure::milliseconds([&] {
            repository.list(everyone);
            repository.list(oneClass);
        }));
    }
    if (shownFirst != repository.list(everyone).size() ||
        shownAfter != repository.list(oneClass).size()) {
        std::fprintf(stderr, "the page did not list the students the query gives\n");
        figure.program = 0;
        return figure;
    }
    figure.program = BenchFigure::median(program);
    figure.baseline = BenchFigure::median(baseline);
    return figure;
}

}  // namespace
}  // namespace nivora

int main(int argc, char** argv) {
    nivora::BenchFigure::prepareProcess();
    QApplication application(argc, argv);
    // The program's own look, whose style sheet every widget is styled by.
    nivora::AppTheme::light().apply(application);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4 || arguments.at(1) != QLatin1String("figure") ||
        arguments.at(2) != QLatin1String("14")) {
        std::fprintf(stderr, "usage: students_screen_bench figure 14 <db>\n");
        return 2;
    }
    nivora::roster(arguments.at(3)).print();
    return 0;
}
