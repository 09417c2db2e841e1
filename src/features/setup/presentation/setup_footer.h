#pragma once

#include <QWidget>

class QPushButton;

namespace nivora {

class InfoBar;
class ThemedLabel;
struct SetupState;

// The wizard's footer: the reason a step could not go on ("Not quite ready"), the step
// counter, Back and the main button (Next, or "Finish setup" on the last step). While a step
// is written both buttons are disabled and the main one shows a progress ring.
class SetupFooter : public QWidget {
    Q_OBJECT

public:
    explicit SetupFooter(QWidget* parent = nullptr);

    void follow(const SetupState& state);

    InfoBar* errorBar() const { return m_error; }
    ThemedLabel* counter() const { return m_counter; }
    QPushButton* backButton() const { return m_back; }
    QPushButton* mainButton() const { return m_main; }

Q_SIGNALS:
    void backClicked();
    void mainClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    InfoBar* m_error;
    ThemedLabel* m_counter;
    QPushButton* m_back;
    QPushButton* m_main;
};

}  // namespace nivora
