#pragma once

#include "core/widgets/section_card.h"

#include <QList>

#include <functional>

class QPushButton;

namespace nivora {

class InfoBar;
class LineList;
class ToggleSwitch;

// The frame of the two settings cards that keep the lists behind the expenses: the title and
// its line, the accent button for a new record at the top right, a bar at the top of the body
// for a write that failed (shown until it is closed), and one line per record, or a line
// saying there are none.
class ExpenseListCard : public SectionCard {
    Q_OBJECT

public:
    InfoBar* failureBar() const { return m_failure; }
    QPushButton* newButton() const { return m_new; }

protected:
    ExpenseListCard(const QString& title, const QString& subtitle, const QString& newLabel,
                    const QString& emptyText, QWidget* parent);

    // Replaces the lines; the card takes ownership.
    void setLines(const QList<QWidget*>& lines);
    // Runs a write the card makes at once: a success clears the bar, a failure shows its own
    // sentence there under `failTitle`. True when it succeeded.
    bool runWrite(const QString& failTitle, const std::function<void()>& write);
    // A switch showing `stored` whose flip runs `write` at once; when the write fails, the bar
    // says so and the switch shows the stored state again.
    ToggleSwitch* writingSwitch(bool stored, std::function<void()> write);
    void clearFailure();

private:
    QPushButton* m_new;
    InfoBar* m_failure;
    LineList* m_lines;
    QString m_emptyText;
};

}  // namespace nivora
