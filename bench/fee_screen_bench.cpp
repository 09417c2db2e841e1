// The fee challans page against the list queries it stands on. The program's figure is the
// page opened on a month of 5,000 challans (the month already chosen in the filters, as the
// office leaves it), then narrowed to one class: from the widgets' construction through every
// query, the totals, the grid and the painting of what is in view, in an offscreen window the
// size of the program's content area. The baseline, measured in the same process, runs the
// two queries of figure 4 the page needs: the month's challans, then the month's challans of
// that class. The ratio is what the page adds to them.
//
// Afterwards the month's list is scrolled from top to bottom in twenty steps, and the program
// stops with an error if that built the cells of more rows than those twenty screens show.
//
//   fee_screen_bench figure 13 <database>   (the school that engine_bench generates)
//
// scripts/bench.sh runs it in a process of its own.

#include "app/app_scope.h"
#include "core/academics/academics_repository.h"
#include "core/database/database.h"
#include "core/theme/app_theme.h"
#include "core/widgets/data_grid.h"
#include "core/widgets/grid_list_view.h"
#include "features/fees/data/challan_repository.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/domain/challan_filters.h"
#include "features/fees/fees_screen.h"
#include "features/fees/presentation/fees_page.h"
#include "support/bench_figure.h"
#include "support/synthetic_school.h"

#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cstdio>
#include <utility>
#include <vector>

namespace nivora {
namespace {

constexpr int month = 2;
// The content area of the program's window as it first opens, beside the navigation pane.
constexpr int contentWidth = 1280 - 248;
constexpr int contentHeight = 820;

// Lets the page take every queued reload and paint what it shows.
void settle() {
    QApplication::processEvents();
    QApplication::processEvents();
}

constexpr int scrollSteps = 20;

// Opens the page on the month and scrolls its list to the end in even steps; returns how many
// rows had their cells built (counted by the cells of the first column) and the most rows one
// screen shows.
std::pair<int, int> rowsBuiltScrolling(Database& database, const QString& storage,
                                       const Clock& clock, const ChallanFilters& filters) {
    AppScope scope(database, storage, clock);
    scope.fees().challanFiltersProvider.set(filters);
    FeesScreen screen(scope);
    screen.resize(contentWidth, contentHeight);
    screen.show();
    settle();
    DataGrid<ChallanRow>& grid = *screen.page()->grid();
    int built = 0;
    QList<GridColumn<ChallanRow>> columns = grid.columns();
    const auto first = columns.first().cell;
    columns.first().cell = [&built, first](const ChallanRow& row) {
        ++built;
        return first(row);
    };
    grid.setColumns(columns);
    QScrollBar& scroll = *grid.listView()->verticalScrollBar();
    for (int step = 1; step <= scrollSteps; ++step) {
        scroll.setValue(scroll.maximum() * step / scrollSteps);
        settle();
    }
    if (scroll.value() != scroll.maximum() || built == 0) {
        qFatal("The list did not scroll to its end");
    }
    const int mostShown = grid.listView()->viewport()->height() / FeesPage::rowHeight + 2;
    return {built, mostShown};
}

BenchFigure feeScreen(const QString& source) {
    BenchFigure figure{QStringLiteral("13. fee screen, a month of 5,000 challans and a class")};
    Database database = Database::open(source, Database::OpenMode::ReadOnly);
    const int year = SyntheticSchool::openYear();
    const Clock clock = Clock::fixedAt(QDateTime(QDate(year, month, 20), QTime(10, 0)));
    AcademicsRepository academics(database);
    const qint64 classId =
        academics.classes(academics.sessions().constFirst().id).constFirst().id.value_or(0);
    const ChallanFilters ofMonth =
        ChallanFilters().copyWith({.periodYear = year, .periodMonth = month});
    const ChallanFilters ofClass = ofMonth.copyWith({.classId = classId});
    ChallanRepository challans(database, clock);
    const QTemporaryDir storage;

    std::vector<double> program;
    std::vector<double> baseline;
    qsizetype listed = 0;
    qsizetype ofOneClass = 0;
    for (int round = 0; round < 15; ++round) {
        // A scope of its own each round, so nothing is read from an earlier round's values.
        AppScope scope(database, storage.path(), clock);
        FeeProviders& fees = scope.fees();
        fees.challanFiltersProvider.set(ofMonth);
        program.push_back(BenchFigure::milliseconds([&] {
            FeesScreen screen(scope);
            screen.resize(contentWidth, contentHeight);
            screen.show();
            settle();
            listed = screen.page()->grid()->lineCount();
            fees.challanFiltersProvider.setClass(classId);
            settle();
            ofOneClass = screen.page()->grid()->lineCount();
        }));
        baseline.push_back(BenchFigure::milliseconds([&] {
            challans.list(ofMonth);
            challans.list(ofClass);
        }));
    }
    if (listed < 5000 || ofOneClass == 0 || ofOneClass >= listed) {
        qFatal("The page listed %lld challans of the month and %lld of the class",
               static_cast<long long>(listed), static_cast<long long>(ofOneClass));
    }
    const auto [built, mostShown] = rowsBuiltScrolling(database, storage.path(), clock, ofMonth);
    if (built > scrollSteps * mostShown * 2) {
        qFatal("Scrolling through %lld challans a screen of %d at a time built %d rows",
               static_cast<long long>(listed), mostShown, built);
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
    // The program's own look, as start-up applies it: its fonts decide what is painted.
    nivora::AppTheme::light().apply(application);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4 || arguments.at(1) != QLatin1String("figure") ||
        arguments.at(2) != QLatin1String("13")) {
        std::fprintf(stderr, "usage: fee_screen_bench figure 13 <db>\n");
        return 2;
    }
    nivora::feeScreen(arguments.at(3)).print();
    return 0;
}
