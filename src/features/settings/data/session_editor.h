#pragma once

#include "core/academics/session.h"
#include "features/setup/domain/session_form.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace nivora {

class CoreProviders;

// What the session dialog of the settings page edits and writes: a new session (empty, or
// with another session's classes and monthly fees copied in at an increase) or the name, wing
// and start of an existing one. A session runs a year from the first of its start month.
class SessionEditor {
public:
    // `existing` is the session edited, nothing for a new one; `suggestedYear` the start year
    // proposed for a new one (see suggestedStartYear).
    SessionEditor(CoreProviders& core, std::optional<Session> existing,
                  std::optional<int> suggestedYear);

    // The wings a session may be for, after "None" (no wing).
    static QStringList wings();
    // The year after the latest start year among `sessions`; nothing when there are none.
    static std::optional<int> suggestedStartYear(const QList<Session>& sessions);
    // The start year of a new session: the suggested one, else this year, or last year in
    // January to March (the school year started the April before).
    static int newStartYear(std::optional<int> suggested, const QDate& today);

    bool isEdit() const { return m_existing.has_value(); }
    QString title() const;
    QString saveLabel() const;
    const SessionForm& form() const { return m_form; }

    void setName(const QString& name);
    void setWing(const QString& wing);
    void setStartMonth(int month);
    void setStartYear(int year);
    // The session whose classes and fees a new session copies; nothing starts it empty.
    void setSource(std::optional<qint64> sessionId);
    std::optional<qint64> source() const { return m_source; }
    // The increase of copied fees, 0 to 100 percent.
    void setPercentage(int percentage);
    int percentage() const { return m_percentage; }

    QDate startDate() const { return m_form.startDate(); }
    QDate endDate() const { return m_form.endDate(); }
    // "Runs 01/04/2026 to 31/03/2027."
    QString runText() const;

    // Stores the session, and for a new one with a source its copied classes and fees, in one
    // write, and returns the sentence that says what was done. Refusals and failures throw
    // AppException with their sentence and leave the database as it was, so "Create session"
    // can simply be pressed again.
    QString save();

    // Opens or closes a session for the year: only its flag changes; its classes, terms and
    // challans stay. The lists of sessions are read again afterwards.
    static void setActive(CoreProviders& core, const Session& session, bool active);
    // After the dialog wrote: the lists of sessions and classes are read again.
    static void refreshLists(CoreProviders& core);

private:
    CoreProviders& m_core;
    std::optional<Session> m_existing;
    SessionForm m_form;
    std::optional<qint64> m_source;
    int m_percentage = 0;
};

}  // namespace nivora
