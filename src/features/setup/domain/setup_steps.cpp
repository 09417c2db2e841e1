/*
 * Maps a wizard step number to its title and subtitle, taken from a fixed table of ten pairs. A
 * number out of range is clamped to the first or last step instead of failing.
 */
#include "features/setup/domain/setup_steps.h"

#include <array>
#include <utility>

namespace nivora {

namespace {

const std::array<std::pair<const char*, const char*>, 10> steps{{
    {"Welcome", "A few minutes to set up your school. Nothing is permanent."},
    {"School profile", "These details print on every challan and report."},
    {"Academic session", "When your school year starts and ends."},
    {"Classes", "The classes and sections you run."},
    {"Fee heads", "What you charge for."},
    {"Fee structure", "How much each class pays."},
    {"Terms", "Charges collected before each term, like exam fees."},
    {"Challan rules", "Due dates, numbering and late fine."},
    {"Alerts", "When to warn you about defaulters."},
    {"All set", "Review and finish."},
}};

const std::pair<const char*, const char*>& stepAt(int step) {
    const int last = static_cast<int>(steps.size()) - 1;
    // Step -3 gives "Welcome" and step 12 gives "All set"; the clamp keeps std::array::at from
    // throwing out_of_range.
    return steps.at(static_cast<std::size_t>(step < 0 ? 0 : (step > last ? last : step)));
}

}  // namespace

QString SetupSteps::title(int step) {
    // Latin-1 decoding is enough because every text in the table is plain ASCII.
    return QString::fromLatin1(stepAt(step).first);
}

QString SetupSteps::subtitle(int step) {
    return QString::fromLatin1(stepAt(step).second);
}

}  // namespace nivora
