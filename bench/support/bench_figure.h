#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace nivora {

// One line of the README's benchmark table: the program's time and a baseline measured in the
// same process, because absolute times on shared machines are noisy.
struct BenchFigure {
    QString name;
    double program = 0;   // milliseconds
    double baseline = 0;  // milliseconds

    // "| name | program | baseline | ratio | peak memory |", with the process's peak memory.
    void print() const;

    // What a benchmark program does first, before making its QGuiApplication: reads the local
    // zone as the program itself starts, and picks the offscreen platform unless one is set.
    static void prepareProcess();

    static double milliseconds(const std::function<void()>& work);
    static double median(std::vector<double> values);
    static double peakMegabytes();
};

}  // namespace nivora
