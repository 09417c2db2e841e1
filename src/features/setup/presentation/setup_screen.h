#pragma once

#include "core/widgets/setup_text_controllers.h"

#include <QMap>
#include <QWidget>

#include <functional>
#include <memory>

class QScrollArea;
class QVBoxLayout;

namespace nivora {

class AppScope;
class SetupController;
class SetupFooter;
class SetupStepBody;
class SetupStepRail;
class ThemedLabel;

// The setup wizard's page: the step rail on the left; the step's title, subtitle and body on
// the right, over the footer with its error bar, counter, Back and Next. The root gate shows it
// until setup is completed; Settings opens it again with a callback that closes it when the
// wizard finishes.
//
// Each time the page is made the wizard's state is built again from the database, so it shows
// what is stored now. Enter runs the main button, when it is enabled.
class SetupScreen : public QWidget {
    Q_OBJECT

public:
    explicit SetupScreen(AppScope& scope, std::function<void()> onDone = {},
                         QWidget* parent = nullptr);
    ~SetupScreen() override;

    SetupController& controller() { return m_controller; }
    SetupStepRail* rail() const { return m_rail; }
    SetupFooter* footer() const { return m_footer; }
    ThemedLabel* titleLabel() const { return m_title; }
    // The body of the step shown now.
    SetupStepBody* currentBody() const;
    // Made on first use and kept while the page lives.
    SetupStepBody* body(int step);

    // What the main button does: Next, or on the last step writing the completion and then
    // the callback.
    void runMainAction();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
    void focusFirstField(QWidget* body);

    AppScope& m_scope;
    SetupController& m_controller;
    std::function<void()> m_onDone;
    SetupTextControllers m_texts;
    SetupStepRail* m_rail;
    ThemedLabel* m_title;
    ThemedLabel* m_subtitle;
    QScrollArea* m_scroll;
    QVBoxLayout* m_bodies;
    SetupFooter* m_footer;
    QMap<int, SetupStepBody*> m_made;
    int m_shownStep = -1;
};

}  // namespace nivora
