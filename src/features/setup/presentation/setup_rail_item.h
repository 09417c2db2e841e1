#pragma once

#include <QAbstractButton>

namespace nivora {

// One step in the wizard's step rail: a 20-pixel circle (a check mark once done, else the
// step's number) and the step's title. Only a step already done can be pressed.
class SetupRailItem : public QAbstractButton {
    Q_OBJECT

public:
    SetupRailItem(int step, const QString& title, QWidget* parent = nullptr);

    enum class Progress { toCome, current, done };
    void setProgress(Progress progress);
    Progress progress() const { return m_progress; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int m_step;
    Progress m_progress = Progress::toCome;
    bool m_hovered = false;
};

}  // namespace nivora
