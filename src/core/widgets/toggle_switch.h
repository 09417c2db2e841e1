#pragma once

#include <QAbstractButton>

namespace nivora {

// An on/off switch with its label to the right. The label may differ between on and off
// ("Charge a fine" / "No fine"); toggled(bool) says when the user flips it.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT

public:
    explicit ToggleSwitch(const QString& label = {}, QWidget* parent = nullptr);

    // Labels that follow the state; an empty pair keeps one label for both.
    void setLabels(const QString& whenOn, const QString& whenOff);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void followState();

    QString m_whenOn;
    QString m_whenOff;
    bool m_hovered = false;
};

}  // namespace nivora
