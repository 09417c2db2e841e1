#pragma once

#include "core/academics/session.h"
#include "core/academics/term.h"
#include "core/academics/term_period.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

namespace nivora {

class AcademicsRepository;
class CoreProviders;
class SetupProviders;

// What the terms editor writes, the moment it is edited: a term added, renamed, moved, deleted,
// a term charge typed, a class given its own dates for a term. Each write invalidates the list
// that shows it.
//
// The in-place edits (a term's name, months and charges, "Add term", delete) give nothing when
// they were written, else a Failure with the sentence to show. A failed write reads its list
// again all the same, so every control shows what is stored; a typed text refused before any
// write (a name the session has, a charge that is not an amount) stays in its box to be mended.
// The dialog's writes (a class's own dates) throw instead: the dialog shows the sentence and
// stays open with its choices.
class TermsEditor {
public:
    struct Failure {
        QString sentence;
        // Refused before writing: the box keeps what was typed.
        bool textRefused = false;

        bool operator==(const Failure&) const = default;
    };
    using Result = std::optional<Failure>;

    TermsEditor(CoreProviders& core, SetupProviders& setup);

    // The term "Add term" writes next into `session`, given every term of every session: the
    // smallest "Term n" the session does not have yet, over the four months after the last
    // term listed (cut short at the session's end), charged on its first month. The sentence
    // instead when the session has no months to hold a term.
    static std::variant<Term, QString> nextTerm(const Session& session, const QList<Term>& terms);
    // The sessions a term can be added to, out of every session (newest start first): the
    // newest of each wing.
    static QList<Session> sessionsForNewTerms(const QList<Session>& sessions);

    Result addTerm(const Session& session);
    // A name another term of the session already has is refused, and the stored name stays.
    Result rename(const Term& term, const QString& name);
    Result setPeriod(const Term& term, const TermPeriod& period);
    Result remove(const Term& term);
    // The text of a charge's box, read as every amount box of the wizard is (TypedAmount); a
    // text that is not an amount is refused and nothing is written.
    Result setCharge(const Term& term, qint64 classId, qint64 feeHeadId, const QString& text);

    // The dialog's writes; they throw.
    void setClassPeriod(const Term& term, qint64 classId, const TermPeriod& period);
    void clearClassPeriod(const Term& term, qint64 classId);

private:
    AcademicsRepository& academics();
    // Runs one in-place write; whatever it throws becomes its sentence, and `reload` runs
    // either way once it failed.
    Result write(const std::function<void()>& body, const std::function<void()>& reload);

    CoreProviders& m_core;
    SetupProviders& m_setup;
};

}  // namespace nivora
