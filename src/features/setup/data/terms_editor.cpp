/*
 * Writes the terms editor's changes through the academics repository and invalidates the provider
 * whose list shows each change. The in-place edits run their body through write(), which turns a
 * thrown exception into a Failure and then invalidates again so the list is read back from
 * storage. Checks on typed text run before that and refuse without writing. nextTerm and
 * sessionsForNewTerms are static helpers that work out what Add term writes and where.
 */
#include "features/setup/data/terms_editor.h"

#include "core/academics/academics_repository.h"
#include "core/core_providers.h"
#include "core/typed_amount.h"
#include "core/utils/app_exception.h"
#include "features/setup/data/setup_providers.h"

#include <QSet>
#include <QtGlobal>

#include <exception>

namespace nivora {

TermsEditor::TermsEditor(CoreProviders& core, SetupProviders& setup)
    : m_core(core), m_setup(setup) {}

// Reads the repository from the core provider on each call.
AcademicsRepository& TermsEditor::academics() {
    return *m_core.academicsRepositoryProvider.read();
}

std::variant<Term, QString> TermsEditor::nextTerm(const Session& session,
                                                  const QList<Term>& terms) {
    const QList<QDate> months = session.billingMonths();
    if (months.isEmpty()) {
        return QStringLiteral("The session ") + session.label() +
               QStringLiteral(
                   " has no months, so no term can be added to it. Check its dates "
                   "on the Academic session step.");
    }
    // Start just after the last listed term's end month. Example: months April to March, last term
    // ended July (index 3): start is 4 (August) and end 7 (November). If that end month is not
    // among this session's months, indexOf gives -1 and the term starts at the first month; an end
    // at the final month clamps start to the last one.
    const qsizetype last = months.size() - 1;
    qsizetype start = 0;
    if (!terms.isEmpty()) {
        const TermPeriod& previous = terms.back().period;
        const qsizetype ended = months.indexOf(QDate(previous.endYear, previous.endMonth, 1));
        start = qBound(qsizetype(0), ended + 1, last);
    }
    // Four months at most, fewer when the session ends sooner; start never exceeds last, so the
    // bounds are in order.
    const qsizetype end = qBound(start, start + 3, last);

    // A term deleted earlier leaves its number free: the smallest one not taken is used.
    QSet<QString> taken;
    for (const Term& term : terms) {
        if (term.sessionId == *session.id) {
            taken.insert(term.name);
        }
    }
    int number = 1;
    while (taken.contains(QStringLiteral("Term ") + QString::number(number))) {
        ++number;
    }

    Term term;
    term.sessionId = *session.id;
    term.name = QStringLiteral("Term ") + QString::number(number);
    const QDate first = months.at(start);
    const QDate final = months.at(end);
    // The last pair repeats the first month.
    term.period = TermPeriod{first.year(),  first.month(), final.year(),
                             final.month(), first.year(),  first.month()};
    // Placed after every listed term, of all sessions.
    term.sortOrder = static_cast<int>(terms.size());
    return term;
}

QList<Session> TermsEditor::sessionsForNewTerms(const QList<Session>& sessions) {
    QList<Session> newest;
    QSet<QString> wings;
    // The input is newest first, so the first session with an id in each wing is kept; one without
    // an id is skipped and does not claim its wing.
    for (const Session& session : sessions) {
        if (session.id && !wings.contains(session.wing)) {
            wings.insert(session.wing);
            newest.append(session);
        }
    }
    return newest;
}

// On success the body has invalidated already, so reload runs only after a failure. Exceptions not
// derived from std::exception are not caught here.
TermsEditor::Result TermsEditor::write(const std::function<void()>& body,
                                       const std::function<void()>& reload) {
    Failure failure;
    try {
        body();
        return std::nullopt;
    } catch (const AppException& error) {
        failure.sentence = error.message();
    } catch (const std::exception& error) {
        failure.sentence = QString::fromUtf8(error.what());
    }
    reload();
    return failure;
}

TermsEditor::Result TermsEditor::addTerm(const Session& session) {
    // Set when nextTerm refuses. The body then returns normally, so write reports success and this
    // sentence becomes the Failure, with nothing written or reloaded.
    std::optional<QString> why;
    const Result written = write(
        [&] {
            // The list is read inside the body, so a failure reading it also becomes the Failure.
            const std::variant<Term, QString> next =
                nextTerm(session, m_setup.termListProvider.read());
            if (const QString* reason = std::get_if<QString>(&next)) {
                why = *reason;
                return;
            }
            academics().upsertTerm(std::get<Term>(next));
            m_setup.termListProvider.invalidate();
        },
        [this] { m_setup.termListProvider.invalidate(); });
    if (why) {
        return Failure{*why};
    }
    return written;
}

TermsEditor::Result TermsEditor::rename(const Term& term, const QString& name) {
    try {
        // Same session, another id and exactly the same name; the refusal is marked as refused
        // text so the box keeps it.
        for (const Term& other : m_setup.termListProvider.read()) {
            if (other.sessionId == term.sessionId && other.id != term.id && other.name == name) {
                return Failure{QStringLiteral("Another term of this session is already called \"") +
                                   name + QStringLiteral("\". Give this one a name of its own."),
                               true};
            }
        }
    } catch (const std::exception&) {
        // The database refuses the same name itself; the write below says so.
    }
    return write(
        [&] {
            academics().upsertTerm(term.copyWith({.name = name}));
            m_setup.termListProvider.invalidate();
        },
        [this] { m_setup.termListProvider.invalidate(); });
}

TermsEditor::Result TermsEditor::setPeriod(const Term& term, const TermPeriod& period) {
    return write(
        [&] {
            academics().upsertTerm(term.copyWith({.period = period}));
            m_setup.termListProvider.invalidate();
        },
        [this] { m_setup.termListProvider.invalidate(); });
}

TermsEditor::Result TermsEditor::remove(const Term& term) {
    return write(
        [&] {
            academics().deleteTerm(*term.id);
            m_setup.termListProvider.invalidate();
        },
        [this] { m_setup.termListProvider.invalidate(); });
}

TermsEditor::Result TermsEditor::setCharge(const Term& term, qint64 classId, qint64 feeHeadId,
                                           const QString& text) {
    // The text is checked first; a refusal returns with textRefused set and nothing written.
    const TypedAmount typed = TypedAmount::read(text);
    if (const std::optional<QString> refusal =
            typed.refusal(QStringLiteral("A charge of ") + term.name)) {
        return Failure{*refusal, true};
    }
    // This term's charges provider, invalidated after a successful write and again after a failed
    // one.
    Provider<FeeGrid>& charges = m_setup.termChargesProvider(*term.id);
    return write(
        [&] {
            academics().setTermCharge(typed.value(), classId, feeHeadId, *term.id);
            charges.invalidate();
        },
        [&charges] { charges.invalidate(); });
}

void TermsEditor::setClassPeriod(const Term& term, qint64 classId, const TermPeriod& period) {
    // No catch: a throwing write skips the invalidation and reaches the dialog.
    academics().setTermClassPeriod(*term.id, classId, period);
    m_setup.termClassPeriodsProvider(*term.id).invalidate();
}

void TermsEditor::clearClassPeriod(const Term& term, qint64 classId) {
    academics().clearTermClassPeriod(*term.id, classId);
    m_setup.termClassPeriodsProvider(*term.id).invalidate();
}

}  // namespace nivora
