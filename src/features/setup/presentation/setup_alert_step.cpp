/*
 * The step body for defaulter alerts: one day box for warning, one for critical, and a reminder
 * switch. Each edit reads the controller's current settings, changes one field with copyWith and
 * sends the whole settings back. follow then shows the state's settings, leaving alone a box that
 * has focus. It shows the check bar whenever warning is not below critical.
 */
#include "features/setup/presentation/setup_alert_step.h"

#include "core/widgets/info_bar.h"
#include "core/widgets/number_box.h"
#include "core/widgets/section_card.h"
#include "core/widgets/status_pill.h"
#include "core/widgets/themed_label.h"
#include "core/widgets/toggle_switch.h"
#include "features/setup/data/setup_controller.h"
#include "features/setup/domain/setup_state.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace nivora {

namespace {

// "[pill] after [days] days overdue".
QWidget* daysRow(StatusPill* pill, NumberBox* days) {
    // Days run from 1 to 365. The accessible name is built from the pill's label, so a screen
    // reader can tell the two boxes apart.
    days->setSpinButtons(true);
    days->setRange(1, 365);
    days->setFixedWidth(128);
    days->setAccessibleName(pill->label() + QStringLiteral(" after days overdue"));
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    // Spacing is zero and each gap is added by hand, so the pill, the words and the box keep their
    // own distances.
    line->setSpacing(0);
    line->addWidget(pill);
    line->addSpacing(12);
    line->addWidget(new ThemedLabel(QStringLiteral("after")));
    line->addSpacing(8);
    line->addWidget(days);
    line->addSpacing(8);
    line->addWidget(new ThemedLabel(QStringLiteral("days overdue")));
    line->addStretch(1);
    return row;
}

// Shows the setting unless the box is being typed in.
void showDays(NumberBox* box, int days) {
    // Skipping a focused box stops a state update from overwriting digits still being typed.
    // Comparing first avoids setting a value the box already shows.
    if (box->value() != days && !box->hasFocus()) {
        box->setValue(days);
    }
}

}  // namespace

SetupAlertStep::SetupAlertStep(SetupController& controller, QWidget* parent)
    : SetupStepBody(parent),
      m_controller(controller),
      m_warning(new NumberBox),
      m_critical(new NumberBox),
      m_check(new InfoBar(InfoBarSeverity::warning, QStringLiteral("Check these numbers"),
                          QStringLiteral("Critical should be further out than warning, otherwise "
                                         "every warning is immediately critical."))),
      m_reminder(new ToggleSwitch) {
    // The bar cannot be closed, so whether it shows is left to follow alone.
    m_check->setClosable(false);
    m_check->setLongLayout(true);
    auto* grading = new SectionCard(
        QStringLiteral("When to flag a defaulter"),
        QStringLiteral("Overdue challans are graded by how long they have been unpaid."));
    auto* gradingBody = new QWidget;
    auto* gradingColumn = new QVBoxLayout(gradingBody);
    gradingColumn->setContentsMargins(0, 0, 0, 0);
    gradingColumn->setSpacing(12);
    auto* warning = new StatusPill(QStringLiteral("Warning"), PillTone::caution);
    auto* critical = new StatusPill(QStringLiteral("Critical"), PillTone::danger);
    // One width for both, so the two day boxes stand one above the other.
    const int pillWidth = qMax(warning->sizeHint().width(), critical->sizeHint().width());
    warning->setFixedWidth(pillWidth);
    critical->setFixedWidth(pillWidth);
    gradingColumn->addWidget(daysRow(warning, m_warning));
    gradingColumn->addWidget(daysRow(critical, m_critical));
    gradingColumn->addWidget(m_check);
    grading->setChild(gradingBody);

    m_reminder->setLabels(QStringLiteral("Notify me"), QStringLiteral("Stay quiet"));
    m_reminder->setAccessibleName(QStringLiteral("Daily reminder"));
    auto* reminder = new SectionCard(
        QStringLiteral("Daily reminder"),
        QStringLiteral("A Windows notification when you open the app, summarising how many "
                       "students are behind and by how much."));
    reminder->setChild(m_reminder);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(grading);
    layout->addWidget(reminder);
    layout->addStretch(1);

    // Settings are read from the controller at each edit, not once here, so each change builds on
    // the latest state, including a change just made in the other box.
    const auto settings = [this] { return m_controller.state().settings; };
    connect(m_warning, &NumberBox::valueChanged, this, [this, settings](qint64 days) {
        // valueChanged carries a qint64, but the range of 1 to 365 keeps the cast to int exact.
        m_controller.setSettings(settings().copyWith({.alertWarningDays = static_cast<int>(days)}));
    });
    connect(m_critical, &NumberBox::valueChanged, this, [this, settings](qint64 days) {
        m_controller.setSettings(
            settings().copyWith({.alertCriticalDays = static_cast<int>(days)}));
    });
    connect(m_reminder, &ToggleSwitch::clicked, this, [this, settings](bool on) {
        m_controller.setSettings(settings().copyWith({.dailyToastEnabled = on}));
    });
}

void SetupAlertStep::follow(const SetupState& state) {
    const AppSettings& settings = state.settings;
    showDays(m_warning, settings.alertWarningDays());
    showDays(m_critical, settings.alertCriticalDays());
    // Equal values count as a clash too: warning 30 and critical 30 shows the bar, while warning
    // 15 and critical 30 hides it.
    m_check->setVisible(settings.alertWarningDays() >= settings.alertCriticalDays());
    m_reminder->setChecked(settings.dailyToastEnabled());
}

}  // namespace nivora
