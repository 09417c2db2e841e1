#pragma once

namespace nivora {

// An input a report can ask for, in the order the reports page shows them.
enum class ReportControl {
    // The From and To dates.
    dateRange,
    student,
    // A charge description.
    charge,
    klass,
    // The Show choice, a StatusFilter.
    status,
    // The "Include never charged" check box.
    unbilled,
};

}  // namespace nivora
