/*
 * Runs the two-step billing dialog. The constructor reads sessions and classes once, drops
 * sessions the challan repository reports as archived and chooses the first one left. In the first
 * step, ticking a class goes through shownClasses, so ticked ids stay inside the chosen session.
 * buildPreview passes the ticked classes' students, with settings, fee data and concessions, to
 * the challan repository for drafts and moves to the check step; commit hands those drafts back to
 * be stored and then refreshes the fee providers. Every summary text is counted over m_drafts,
 * with isBillable deciding what counts.
 */
#include "features/fees/data/generate_dialog_model.h"

#include "core/core_providers.h"
#include "core/fmt.h"
#include "core/utils/app_exception.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/data/refresh_fees.h"
#include "features/students/data/student_providers.h"

#include <QDate>
#include <QStringList>

#include <exception>

namespace nivora {

namespace {

// A list that cannot be read offers nothing; the dialog then cannot advance.
template <typename T>
QList<T> readOrEmpty(Provider<QList<T>>& provider) {
    try {
        return provider.read();
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

GenerateDialogModel::GenerateDialogModel(CoreProviders& core, StudentProviders& students,
                                         FeeProviders& fees)
    : m_core(core),
      m_students(students),
      m_fees(fees),
      m_sessions(readOrEmpty(core.sessionListProvider)),
      m_classes(readOrEmpty(core.classListProvider)) {
    // qBound holds the opening year to the Year box's range: a clock year of 2101 opens on 2099.
    const QDate today = core.clock().today();
    m_year = qBound(firstYear, today.year(), lastYear);
    m_month = today.month();
    // An archived session is not offered, whatever its active flag says: its challans are in
    // its archive, so nothing can tell which of its months were billed.
    try {
        // A session without an id is kept, as the archive lookup needs one.
        m_sessions.removeIf([&](const Session& session) {
            return session.id && fees.challanRepository().archivedSessionName(*session.id);
        });
    } catch (const std::exception&) {
        // If the lookup fails no session is offered at all, leaving m_session empty and canAdvance
        // false, rather than offering one that may be archived.
        m_sessions.clear();
    }
    if (!m_sessions.isEmpty()) {
        m_session = m_sessions.constFirst();
    }
}

QString GenerateDialogModel::title() const {
    return m_step == Step::choose ? QStringLiteral("Generate fee challans")
                                  : QStringLiteral("Check before generating");
}

QString GenerateDialogModel::primaryLabel() const {
    return m_step == Step::choose ? QStringLiteral("Preview") : commitLabel();
}

bool GenerateDialogModel::canAdvance() const {
    if (m_step == Step::choose) {
        return m_session.has_value() && !m_classIds.isEmpty();
    }
    return willGenerate() > 0;
}

void GenerateDialogModel::setSession(qint64 sessionId) {
    for (const Session& session : m_sessions) {
        // A session without an id never matches, whatever sessionId is.
        if (session.id == sessionId) {
            m_session = session;
            // Ticks are rebuilt from the new session's classes: with classes 4 and 7 ticked and
            // only 7 belonging to the new session, 7 alone stays ticked.
            QSet<qint64> kept;
            for (const SchoolClass& schoolClass : shownClasses()) {
                if (schoolClass.id && m_classIds.contains(*schoolClass.id)) {
                    kept.insert(*schoolClass.id);
                }
            }
            m_classIds = kept;
            return;
        }
    }
}

void GenerateDialogModel::setYear(int year) {
    if (year >= firstYear && year <= lastYear) {
        m_year = year;
    }
}

void GenerateDialogModel::setMonth(int month) {
    if (month >= 1 && month <= 12) {
        m_month = month;
    }
}

QList<SchoolClass> GenerateDialogModel::shownClasses() const {
    if (!m_session) {
        return m_classes;
    }
    QList<SchoolClass> shown;
    for (const SchoolClass& schoolClass : m_classes) {
        if (schoolClass.sessionId == m_session->id) {
            shown.append(schoolClass);
        }
    }
    return shown;
}

void GenerateDialogModel::setTicked(qint64 classId, bool ticked) {
    // Unticking is not checked against the shown classes, so any ticked id can be removed.
    if (!ticked) {
        m_classIds.remove(classId);
        return;
    }
    for (const SchoolClass& schoolClass : shownClasses()) {
        if (schoolClass.id == classId) {
            m_classIds.insert(classId);
            return;
        }
    }
}

void GenerateDialogModel::tickShown() {
    for (const SchoolClass& schoolClass : shownClasses()) {
        if (schoolClass.id) {
            m_classIds.insert(*schoolClass.id);
        }
    }
}

void GenerateDialogModel::untickShown() {
    for (const SchoolClass& schoolClass : shownClasses()) {
        if (schoolClass.id) {
            m_classIds.remove(*schoolClass.id);
        }
    }
}

bool GenerateDialogModel::buildPreview() {
    m_error.clear();
    // Without a session there is nothing to bill; false comes back with error() left empty.
    if (!m_session) {
        return false;
    }
    try {
        // Students of every status: one who has left is listed with the reason, not billed.
        const QList<Student> everyone = m_students.studentRepository().list(
            StudentFilters(QString(), std::nullopt, std::nullopt));
        QList<Student> billed;
        for (const Student& student : everyone) {
            // Students are filtered by ticked class here in memory, keeping the list's order.
            if (m_classIds.contains(student.classId())) {
                billed.append(student);
            }
        }
        AcademicsRepository& academics = *m_core.academicsRepositoryProvider.read();
        // m_drafts is replaced only when preview returns, so a failure keeps the step and the
        // earlier drafts. Concessions are those active on the first of the billed month.
        m_drafts = m_fees.challanRepository().preview(
            billed, *m_session, m_year, m_month, m_core.appSettingsProvider.read(),
            academics.feeHeads(true), academics.feeGrid(), academics.termChargesIn(m_year, m_month),
            academics.seasonalHeadsIn(m_month),
            m_fees.concessionRepository().activeOn(QDate(m_year, m_month, 1)));
    } catch (const std::exception& error) {
        m_error = AppException::sentenceOf(error);
        return false;
    }
    m_step = Step::check;
    return true;
}

void GenerateDialogModel::back() {
    m_step = Step::choose;
}

std::optional<int> GenerateDialogModel::commit() {
    m_error.clear();
    int written = 0;
    try {
        // Settings are read again here rather than kept from the preview, so commit uses the
        // provider's current value.
        written = m_fees.challanRepository().commit(m_drafts, m_core.appSettingsProvider.read());
    } catch (const std::exception& error) {
        // A refusal of the run, or any other failure on the way to it: the repository rolled
        // everything back, so the same button can simply be pressed again.
        m_error = AppException::sentenceOf(error);
        return std::nullopt;
    }
    // Reached only after the write returns, so a failed commit refreshes nothing.
    refreshFees(m_fees);
    return written;
}

int GenerateDialogModel::willGenerate() const {
    int count = 0;
    for (const ChallanDraft& draft : m_drafts) {
        // isBillable alone decides what counts; the money totals below use the same test, so the
        // count and the sums agree.
        count += draft.isBillable() ? 1 : 0;
    }
    return count;
}

QString GenerateDialogModel::commitLabel() const {
    const int count = willGenerate();
    return count == 1 ? QStringLiteral("Generate 1 challan")
                      : QStringLiteral("Generate %1 challans").arg(count);
}

Money GenerateDialogModel::billedThisMonth() const {
    Money total;
    for (const ChallanDraft& draft : m_drafts) {
        if (draft.isBillable()) {
            total += draft.netPayable();
        }
    }
    return total;
}

Money GenerateDialogModel::arrearsCarried() const {
    Money total;
    for (const ChallanDraft& draft : m_drafts) {
        if (draft.isBillable()) {
            total += draft.arrears;
        }
    }
    return total;
}

QString GenerateDialogModel::monthCaption() const {
    return Fmt::monthYear(QDate(m_year, m_month, 1));
}

std::optional<QString> GenerateDialogModel::skippedTitle() const {
    // Every draft that is not billable counts as skipped: 14 drafts with 12 billable gives "2
    // students skipped".
    const qsizetype skipped = m_drafts.size() - willGenerate();
    if (skipped == 0) {
        return std::nullopt;
    }
    return skipped == 1 ? QStringLiteral("1 student skipped")
                        : QStringLiteral("%1 students skipped").arg(skipped);
}

QString GenerateDialogModel::skippedReasons() const {
    QStringList reasons;
    for (const ChallanDraft& draft : m_drafts) {
        // Repeated reasons are kept once, in first-met order: A, B, A gives "A · B".
        if (draft.skipReason && !reasons.contains(*draft.skipReason)) {
            reasons.append(*draft.skipReason);
        }
    }
    return reasons.join(QStringLiteral(" · "));
}

std::optional<QString> GenerateDialogModel::cancelledTitle() const {
    qsizetype cancelled = 0;
    for (const ChallanDraft& draft : m_drafts) {
        // A skipped draft is not counted even when it carries a cancellation mark, since it will
        // not be billed again.
        cancelled += draft.isBillable() && draft.cancelled ? 1 : 0;
    }
    if (cancelled == 0) {
        return std::nullopt;
    }
    return cancelled == 1
               ? QStringLiteral("1 challan of this month was cancelled before")
               : QStringLiteral("%1 challans of this month were cancelled before").arg(cancelled);
}

QString GenerateDialogModel::cancelledText() const {
    QStringList students;
    for (const ChallanDraft& draft : m_drafts) {
        if (draft.isBillable() && draft.cancelled) {
            students.append(draft.student.fullName() + QStringLiteral(": ") + *draft.cancelled);
        }
    }
    // With no such draft only the lead sentence comes back; cancelledTitle() is what says whether
    // there are any.
    return QStringLiteral("Generating bills them again, with all their monthly fees. ") +
           students.join(QStringLiteral(" · "));
}

}  // namespace nivora
