#pragma once

#include <QLineEdit>

#include <optional>

class QToolButton;

namespace nivora {

// A box for a whole number, optionally bounded and optionally with inline up and down
// buttons (which the Up and Down keys also press). The box may be empty: value() is then
// nothing and cleared() says so. A typed number outside the bounds is brought inside them
// when the box loses focus or Enter is pressed.
class NumberBox : public QLineEdit {
    Q_OBJECT

public:
    explicit NumberBox(QWidget* parent = nullptr);

    void setRange(std::optional<qint64> minimum, std::optional<qint64> maximum);
    std::optional<qint64> minimum() const { return m_minimum; }
    std::optional<qint64> maximum() const { return m_maximum; }
    void setSpinButtons(bool shown);
    bool hasSpinButtons() const { return m_spinShown; }

    std::optional<qint64> value() const;
    void setValue(std::optional<qint64> value);
    // Adds `steps` (negative to go down) to the value, within the bounds.
    void stepBy(qint64 steps);

Q_SIGNALS:
    // A number within the bounds was typed or stepped to.
    void valueChanged(qint64 value);
    // The box was emptied.
    void cleared();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::optional<qint64> read() const;
    qint64 bounded(qint64 value) const;
    bool inRange(qint64 value) const;
    void edited();
    void commit();
    void placeButtons();

    std::optional<qint64> m_minimum;
    std::optional<qint64> m_maximum;
    bool m_spinShown = false;
    QToolButton* m_up;
    QToolButton* m_down;
};

}  // namespace nivora
