/*
 * Keeps the session dialog's form and turns it into a stored session. The constructor fills m_form
 * from the edited session, or from a preset name and a start year worked out by newStartYear. Each
 * setter replaces m_form through copyWith, and the month and the fee increase are held in range.
 * save() builds a Session from the form and writes it in one transaction; for a new session with a
 * source, the copy of that source's structure goes in the same transaction. The static setActive
 * and refreshLists work on the providers alone, with no editor needed.
 */
#include "features/settings/data/session_editor.h"

#include "core/academics/academics_exception.h"
#include "core/academics/academics_repository.h"
#include "core/academics/presets.h"
#include "core/core_providers.h"
#include "core/database/write_in_transaction.h"
#include "core/fmt.h"

#include <algorithm>

namespace nivora {

SessionEditor::SessionEditor(CoreProviders& core, std::optional<Session> existing,
                             std::optional<int> suggestedYear)
    : m_core(core), m_existing(std::move(existing)) {
    // An edit keeps the stored id, name, wing, start month and start year, and the suggested year
    // is not used.
    if (m_existing) {
        m_form = SessionForm{m_existing->id, m_existing->name, m_existing->wing,
                             m_existing->startDate.month(), m_existing->startDate.year()};
        return;
    }
    // A new session starts in month 4 of the year from newStartYear, with no wing and the preset
    // name for that year.
    const int year = newStartYear(suggestedYear, core.clock().today());
    m_form = SessionForm{std::nullopt, Presets::sessionFor(year).name, QString(), 4, year};
}

QStringList SessionEditor::wings() {
    return {QStringLiteral("Boys"), QStringLiteral("Girls"), QStringLiteral("Matric"),
            QStringLiteral("Cambridge")};
}

std::optional<int> SessionEditor::suggestedStartYear(const QList<Session>& sessions) {
    std::optional<int> latest;
    for (const Session& session : sessions) {
        if (session.startDate.isValid()) {
            // value_or seeds the first valid start with its own year, so max needs no starting
            // value. Sessions with an invalid start date are skipped. For example, starts in 2024
            // and 2025 give 2026.
            latest = std::max(latest.value_or(session.startDate.year()), session.startDate.year());
        }
    }
    // With no valid start at all there is nothing to suggest, and newStartYear then falls back to
    // today's date.
    if (!latest) {
        return std::nullopt;
    }
    return *latest + 1;
}

int SessionEditor::newStartYear(std::optional<int> suggested, const QDate& today) {
    if (suggested) {
        return *suggested;
    }
    // Months 1 to 3 belong to the session that began the year before. A today in March of year Y
    // gives Y-1, and a today in April of Y gives Y.
    return today.month() <= 3 ? today.year() - 1 : today.year();
}

QString SessionEditor::title() const {
    return isEdit() ? QStringLiteral("Edit session") : QStringLiteral("New session");
}

QString SessionEditor::saveLabel() const {
    return isEdit() ? QStringLiteral("Save") : QStringLiteral("Create session");
}

void SessionEditor::setName(const QString& name) {
    m_form = m_form.copyWith({.name = name});
}

void SessionEditor::setWing(const QString& wing) {
    m_form = m_form.copyWith({.wing = wing});
}

void SessionEditor::setStartMonth(int month) {
    // Months outside 1..12 are held to the ends: 0 becomes 1 and 13 becomes 12.
    m_form = m_form.copyWith({.startMonth = std::clamp(month, 1, 12)});
}

void SessionEditor::setStartYear(int year) {
    m_form = m_form.copyWith({.startYear = year});
}

void SessionEditor::setSource(std::optional<qint64> sessionId) {
    // An edited session never copies a structure, so a source given while editing is dropped.
    m_source = isEdit() ? std::nullopt : sessionId;
}

void SessionEditor::setPercentage(int percentage) {
    // The fee increase is held to 0..100, so 150 becomes 100 and -5 becomes 0.
    m_percentage = std::clamp(percentage, 0, 100);
}

QString SessionEditor::runText() const {
    return QStringLiteral("Runs %1 to %2.").arg(Fmt::date(startDate()), Fmt::date(endDate()));
}

QString SessionEditor::save() {
    // The name is stored trimmed. A blank or all-space name is refused before anything is written.
    const QString name = m_form.name.trimmed();
    if (name.isEmpty()) {
        throw AcademicsException(QStringLiteral("Give the session a name."));
    }
    Session session;
    // An edit keeps the stored id and active flag, so upsertSession updates that row. A new
    // session has no id and starts active.
    session.id = m_existing ? m_existing->id : std::nullopt;
    session.name = name;
    session.wing = m_form.wing;
    session.startDate = startDate();
    session.endDate = endDate();
    session.isActive = m_existing ? m_existing->isActive : true;

    AcademicsRepository& academics = *m_core.academicsRepositoryProvider.read();
    // Builds the sentence for a DatabaseException raised during the write, with the error's own
    // message after a fixed opening.
    const auto explain = [](const DatabaseException& error) {
        return QStringLiteral("Could not save the session: ") + error.message();
    };
    if (m_existing) {
        writeInTransaction<AcademicsException>(m_core.database(), explain,
                                               [&] { academics.upsertSession(session); });
        return QStringLiteral("Updated %1.").arg(name);
    }
    // The session and its copied structure are one write: a copy that fails takes the new
    // session with it, so nothing is left half made and the same name can be tried again.
    const int copied = writeInTransaction<AcademicsException>(m_core.database(), explain, [&] {
        const qint64 id = academics.upsertSession(session);
        // -1 marks that nothing was copied, so the message below can tell it apart from a copy of
        // zero classes.
        return m_source ? academics.cloneStructureInto(m_percentage, *m_source, id) : -1;
    });
    QString message = QStringLiteral("Created ") + session.label();
    // For example, a copy of 12 classes at 10 percent reads "Created <label> with 12 classes
    // copied over, fees up 10%."
    if (copied >= 0) {
        message += QStringLiteral(" with %1 classes copied over").arg(copied);
        if (m_percentage > 0) {
            message += QStringLiteral(", fees up %1%").arg(m_percentage);
        }
    }
    return message + QLatin1Char('.');
}

void SessionEditor::setActive(CoreProviders& core, const Session& session, bool active) {
    // Only isActive differs in the copy written back. The session list is invalidated so its
    // readers fetch it again.
    core.academicsRepositoryProvider.read()->upsertSession(session.copyWith({.isActive = active}));
    core.sessionListProvider.invalidate();
}

void SessionEditor::refreshLists(CoreProviders& core) {
    // Both lists are invalidated because a newly created session may have brought copied classes
    // with it.
    core.sessionListProvider.invalidate();
    core.classListProvider.invalidate();
}

}  // namespace nivora
