#pragma once

#include <QWidget>

namespace nivora {

class AppScope;
class SetupTextControllers;
struct SetupState;

// The body of one step of the setup wizard. A body is made once per wizard page and kept while
// the user moves between steps, so what its boxes hold survives; follow() shows it the state
// after every change, and the body changes the state only through the setup controller.
class SetupStepBody : public QWidget {
    Q_OBJECT

public:
    // The body of `step`: welcome, school profile, academic session, classes, fee heads, fee
    // structure, terms, challan rules, alerts, and the summary for any other value.
    static SetupStepBody* create(int step, AppScope& scope, SetupTextControllers& texts,
                                 QWidget* parent = nullptr);

    virtual void follow(const SetupState& state) = 0;

protected:
    explicit SetupStepBody(QWidget* parent = nullptr) : QWidget(parent) {}
};

}  // namespace nivora
