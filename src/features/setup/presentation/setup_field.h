#pragma once

class QString;
class QWidget;

namespace nivora {

// A box of a wizard step under its label, 4 pixels apart.
class SetupField {
public:
    SetupField() = delete;

    static QWidget* labelled(const QString& label, QWidget* box);
};

}  // namespace nivora
