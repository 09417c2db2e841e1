/*
 * Carries one figure: the program's and the baseline's median milliseconds, printed as a table row
 * with their ratio and the process's peak memory. prepareProcess is called before the application
 * object exists, so the platform it sets takes effect; milliseconds times one call of the work.
 */
#include "support/bench_figure.h"

#include "core/utils/local_zone.h"

#include <QElapsedTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace nivora {

void BenchFigure::print() const {
    std::printf("| %s | %.2f ms | %.2f ms | %.2f | %.0f MB |\n", qPrintable(name), program,
                baseline, program / baseline, peakMegabytes());
}

void BenchFigure::prepareProcess() {
    LocalZone::readOnce();
    // Nothing here draws on a screen; the offscreen platform runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

double BenchFigure::milliseconds(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

double BenchFigure::median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // With five rounds index 2 is the middle; with an even count the upper of the two middles is
    // taken.
    return values.at(values.size() / 2);
}

double BenchFigure::peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace nivora
