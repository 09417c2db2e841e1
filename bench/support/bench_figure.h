#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace nivora {

// One measured figure of a benchmark: the program's time beside a baseline measured in the
// same process, both in milliseconds.
struct Figure {
    QString name;
    double program = 0;
    double baseline = 0;

    // The README table's row: name, both times, their ratio and the process's peak memory.
    void print() const;
};

// How long `work` takes, in milliseconds.
double milliseconds(const std::function<void()>& work);
double median(std::vector<double> values);
// The most memory the process has held so far.
double peakMegabytes();

}  // namespace nivora
