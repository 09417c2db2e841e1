/*
 * Shows the finish step: a card holding a grid of eight label/value pairs built once, with a
 * success bar below that cannot be closed. follow builds eight pairs from the state and writes
 * them into those labels. rows() reads the shown text back as "label: value".
 */
#include "features/setup/presentation/setup_finish_step.h"

#include "core/widgets/info_bar.h"
#include "core/widgets/section_card.h"
#include "core/widgets/themed_label.h"
#include "features/setup/domain/setup_state.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace nivora {

namespace {

// Both the constructor and follow loop to this count, and follow reads rows.at(row) for each, so
// it must equal the number of pairs in follow's list.
constexpr int rowCount = 8;

}  // namespace

SetupFinishStep::SetupFinishStep(QWidget* parent) : SetupStepBody(parent) {
    auto* card = new SectionCard(QStringLiteral("Ready to go"),
                                 QStringLiteral("Everything below can be changed later from "
                                                "Settings."));
    auto* body = new QWidget;
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(10);
    for (int row = 0; row < rowCount; ++row) {
        // Labels are fixed at 120 pixels; values wrap and take the stretching column 1.
        auto* label = new ThemedLabel(QString(), TextStyle::body, ThemeColor::textSecondary);
        label->setFixedWidth(120);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        auto* value = new ThemedLabel;
        value->setWordWrap(true);
        value->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(label, row, 0, Qt::AlignTop);
        grid->addWidget(value, row, 1, Qt::AlignTop);
        m_labels.append(label);
        m_values.append(value);
    }
    grid->setColumnStretch(1, 1);
    card->setChild(body);

    auto* next = new InfoBar(InfoBarSeverity::success, QStringLiteral("Next: add your students"),
                             QStringLiteral("Once setup finishes, open Students to build your "
                                            "roster, then generate the first month of challans "
                                            "from Fee Challans."));
    next->setClosable(false);
    next->setLongLayout(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(card);
    layout->addWidget(next);
    layout->addStretch(1);
}

// Reads the text on screen, so the result reflects the last follow; before any follow each entry
// is just ": ".
QStringList SetupFinishStep::rows() const {
    QStringList rows;
    for (int row = 0; row < rowCount; ++row) {
        rows.append(m_labels.at(row)->text() + QStringLiteral(": ") + m_values.at(row)->text());
    }
    return rows;
}

void SetupFinishStep::follow(const SetupState& state) {
    const AppSettings& settings = state.settings;
    QStringList sessions;
    for (const SessionForm& session : state.sessions) {
        sessions.append(session.label());
    }
    QStringList heads;
    for (const FeeHeadForm& head : state.selectedFeeHeads()) {
        heads.append(head.name);
    }
    // For example, one session gives the label "Session", the classes value reads "5 classes, 9
    // sections", and due day 10 reads "Day 10 of each month".
    const QList<std::pair<QString, QString>> rows = {
        {QStringLiteral("School"), state.profile.name},
        {sessions.size() == 1 ? QStringLiteral("Session") : QStringLiteral("Sessions"),
         sessions.join(QStringLiteral(", "))},
        {QStringLiteral("Classes"),
         QString::number(state.selectedClasses().size()) + QStringLiteral(" classes, ") +
             QString::number(state.sectionCount()) + QStringLiteral(" sections")},
        {QStringLiteral("Fee heads"), heads.join(QStringLiteral(", "))},
        {QStringLiteral("Challan numbers"), settings.challanNoFormat()},
        {QStringLiteral("Due date"), QStringLiteral("Day ") +
                                         QString::number(settings.challanDueDay()) +
                                         QStringLiteral(" of each month")},
        {QStringLiteral("Late fine"),
         settings.fineEnabled() ? settings.fineAmount().format() : QStringLiteral("Not charged")},
        {QStringLiteral("Arrears"), settings.arrearsCarryForward()
                                        ? QStringLiteral("Carried forward")
                                        : QStringLiteral("Each month separate")},
    };
    for (int row = 0; row < rowCount; ++row) {
        m_labels.at(row)->setText(rows.at(row).first);
        const QString& value = rows.at(row).second;
        // An empty value shows "Not set"; for instance, no selected fee heads join to an empty
        // string.
        m_values.at(row)->setText(value.isEmpty() ? QStringLiteral("Not set") : value);
    }
}

}  // namespace nivora
