#pragma once

class QHBoxLayout;
class QVBoxLayout;
class QWidget;

namespace nivora {

// The layouts a dialog's parts line up in: no margins of their own, so the part stands flush
// with the others, and the spacing given between its pieces.
class FlatLayout {
public:
    FlatLayout() = delete;

    static QHBoxLayout* row(QWidget* owner, int spacing = 0);
    static QVBoxLayout* column(QWidget* owner, int spacing = 0);
};

}  // namespace nivora
