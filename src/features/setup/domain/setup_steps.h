#pragma once

#include <QString>

namespace nivora {

// The ten steps of the setup wizard: the title shown in the step rail and the header, and the
// line under the header's title.
class SetupSteps {
public:
    SetupSteps() = delete;

    static QString title(int step);
    static QString subtitle(int step);
};

}  // namespace nivora
