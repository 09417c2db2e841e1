/*
 * Lists every academic session as a row with its label, an Active or Closed pill, its dates and
 * class count, an active switch and an Edit link. reload rebuilds all rows from the session and
 * class list providers and runs again when either changes. The switch writes through
 * SessionEditor::setActive, and "New session" and "Edit" open a SessionDialog; after an accepted
 * dialog the lists are refreshed and its message goes to the success bar, while failures go to the
 * error bar.
 */
#include "features/settings/presentation/sessions_card.h"

#include "core/core_providers.h"
#include "core/fmt.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/line_list.h"
#include "core/widgets/link_button.h"
#include "core/widgets/status_pill.h"
#include "core/widgets/themed_label.h"
#include "core/widgets/toggle_switch.h"
#include "features/settings/data/failure_sentence.h"
#include "features/settings/data/session_editor.h"
#include "features/settings/presentation/session_dialog.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <exception>

namespace nivora {

SessionsCard::SessionsCard(CoreProviders& core, QWidget* parent)
    : SectionCard(QStringLiteral("Academic sessions"),
                  QStringLiteral("Each session is one school year. Add next year here rather "
                                 "than stepping through Setup."),
                  parent),
      m_core(core),
      m_new(new QPushButton(QStringLiteral("New session"))),
      m_done(new InfoBar(InfoBarSeverity::success, QStringLiteral("Done"))),
      m_failure(new InfoBar(InfoBarSeverity::error, QStringLiteral("Not changed"))),
      m_lines(new LineList(8)) {
    m_new->setProperty("accent", true);
    setTrailing(m_new);
    // Both bars can be closed and stay hidden until there is something to say.
    for (InfoBar* bar : {m_done, m_failure}) {
        bar->setClosable(true);
        bar->setLongLayout(true);
        bar->hide();
    }
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(m_done);
    column->addWidget(m_failure);
    column->addWidget(m_lines);
    setChild(body);

    // No session means the dialog creates a new one.
    connect(m_new, &QPushButton::clicked, this, [this] { openDialog(std::nullopt); });
    connect(&core.sessionListProvider, &ProviderBase::changed, this, &SessionsCard::reload);
    connect(&core.classListProvider, &ProviderBase::changed, this, &SessionsCard::reload);
    reload();
}

// m_sessions is cleared first, so after a failed read it stays empty and the dialog gets no
// sessions to copy from.
void SessionsCard::reload() {
    // Lists that cannot be read count as empty.
    m_sessions.clear();
    // Counts classes per session id: three classes with sessionId 4 give classCounts[4] = 3.
    QMap<qint64, int> classCounts;
    try {
        m_sessions = m_core.sessionListProvider.read();
        for (const SchoolClass& schoolClass : m_core.classListProvider.read()) {
            ++classCounts[schoolClass.sessionId];
        }
    } catch (const std::exception&) {
    }
    QList<QWidget*> lines;
    for (const Session& session : m_sessions) {
        // A session with no id is looked up under 0, and value gives 0 for an id that has no
        // classes.
        lines.append(line(session, classCounts.value(session.id.value_or(0))));
    }
    // An empty list gets a single line of text instead of no rows at all.
    if (lines.isEmpty()) {
        lines.append(new ThemedLabel(QStringLiteral("No sessions yet."), TextStyle::body,
                                     ThemeColor::textSecondary));
    }
    m_lines->setLines(lines);
}

// The session is captured by value in the row's handlers, so they keep their own copy after
// m_sessions is replaced by a later reload.
QWidget* SessionsCard::line(const Session& session, int classCount) {
    auto* line = new QWidget;
    line->setObjectName(QStringLiteral("session"));

    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(new ThemedLabel(session.label(), TextStyle::bodyStrong));
    heading->addWidget(session.isActive
                           ? new StatusPill(QStringLiteral("Active"), PillTone::success)
                           : new StatusPill(QStringLiteral("Closed"), PillTone::neutral));
    heading->addStretch(1);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addLayout(heading);
    // The middle dot separates the date range from the class count.
    texts->addWidget(
        new ThemedLabel(QStringLiteral("%1 to %2  \u00B7  %3 classes")
                            .arg(Fmt::date(session.startDate), Fmt::date(session.endDate))
                            .arg(classCount),
                        TextStyle::body, ThemeColor::textSecondary));

    auto* toggle = new ToggleSwitch;
    toggle->setChecked(session.isActive);
    toggle->setToolTip(session.isActive ? QStringLiteral("Active") : QStringLiteral("Closed"));
    // Reacts to clicked, not toggled, so setting the initial state above does not write anything.
    connect(toggle, &QAbstractButton::clicked, this,
            [this, session](bool checked) { toggleActive(session, checked); });
    auto* edit = new LinkButton(QStringLiteral("Edit"));
    connect(edit, &QAbstractButton::clicked, this, [this, session] { openDialog(session); });

    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addLayout(texts, 1);
    row->addWidget(toggle);
    row->addSpacing(8);
    row->addWidget(edit);
    return line;
}

// Writes the new active state; on failure the error bar explains why and the rows are rebuilt.
void SessionsCard::toggleActive(const Session& session, bool active) {
    try {
        SessionEditor::setActive(m_core, session, active);
        m_failure->hide();
    } catch (const std::exception& error) {
        // The switch goes back to the stored state with the list, and the bar says why.
        m_failure->show(InfoBarSeverity::error, QStringLiteral("Not changed"),
                        failureSentence(error, QStringLiteral("Could not change the session: ")));
        reload();
    }
}

// Passes m_sessions as the sources a new session can copy from. The dialog runs its own event
// loop, so the QPointer check keeps a card deleted in the meantime from being touched.
void SessionsCard::openDialog(std::optional<Session> existing) {
    SessionDialog dialog(m_core, std::move(existing), m_sessions, this);
    QPointer<SessionsCard> self(this);
    if (dialog.exec() != QDialog::Accepted || !self) {
        return;
    }
    // Only an accepted dialog wrote anything, so the lists are refreshed only then.
    SessionEditor::refreshLists(m_core);
    m_failure->hide();
    m_done->show(InfoBarSeverity::success, QStringLiteral("Done"), dialog.message());
}

}  // namespace nivora
