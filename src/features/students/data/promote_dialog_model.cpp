/*
 * Backs the promote dialog. The chosen from-class and target are each checked against class
 * choices read from the core providers, and any change to class, target or last day rebuilds the
 * pass-out preview from the challan repository. run() has two paths. Promotion moves the class's
 * active students through the student repository. A passOut target passes the class out through
 * the challan repository, asking for a reason and an approver only when the preview has challans
 * to cancel. Static helpers turn pass-out and promotion results into notices.
 */
#include "features/students/data/promote_dialog_model.h"

#include "core/core_providers.h"
#include "core/database/archive_service.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/data/refresh_fees.h"
#include "features/fees/domain/fee_write_exception.h"
#include "features/students/data/refresh_after_write.h"
#include "features/students/data/student_providers.h"
#include "features/students/domain/student_write_exception.h"

#include <QStringList>

namespace nivora {

namespace {

// "1 student", "3 students".
QString counted(int count, const QString& one, const QString& many) {
    // counted(3, "student", "students") gives "3 students"; zero takes the plural, "0 students".
    return QString::number(count) + QLatin1Char(' ') + (count == 1 ? one : many);
}

}  // namespace

PromoteDialogModel::PromoteDialogModel(CoreProviders& core, StudentProviders& students,
                                       FeeProviders& fees, std::optional<qint64> fromClassId)
    : m_core(core),
      m_students(students),
      m_fees(fees),
      m_from(fromClassId),
      m_lastDay(core.clock().today()) {}

QList<ClassChoice> PromoteDialogModel::fromChoices() const {
    return ClassChoices::of(m_core.classListProvider.read(), m_core.sessionListProvider.read());
}

QList<ClassChoice> PromoteDialogModel::targetChoices() const {
    const QList<Session> sessions = m_core.sessionListProvider.read();
    // Classes of sessions that the archive service reports as archived are left out, so no student
    // is moved into a session that is never billed again.
    return ClassChoices::billable(m_core.classListProvider.read(), sessions,
                                  m_core.archiveServiceProvider.read()->archivedAmong(sessions));
}

void PromoteDialogModel::start() {
    // Sends the stored class back through setFrom(), which drops it when it is not among the
    // choices and otherwise counts its students.
    setFrom(m_from);
}

void PromoteDialogModel::setFrom(std::optional<qint64> classId) {
    // Cleared first, so a class that fails the check, or a count that throws, leaves both the
    // count and the preview unknown.
    m_from.reset();
    m_activeCount.reset();
    m_preview.reset();
    if (!classId || !ClassChoices::contains(fromChoices(), classId)) {
        return;
    }
    m_from = classId;
    m_activeCount = m_students.studentRepository().countIn(*m_from);
    refreshPreview();
}

void PromoteDialogModel::setTarget(std::optional<qint64> target) {
    m_target.reset();
    m_preview.reset();
    // passOut (-1) skips the choices check because no class carries that id; any other target must
    // be among the billable classes.
    if (target && (target == passOut || ClassChoices::contains(targetChoices(), target))) {
        m_target = target;
    }
    // Runs even when the target was rejected; with no target, that leaves the preview empty.
    refreshPreview();
}

void PromoteDialogModel::setLastDay(const QDate& day) {
    m_lastDay = day;
    refreshPreview();
}

void PromoteDialogModel::refreshPreview() {
    m_preview.reset();
    // Only a pass-out with a class chosen gets a preview; a promotion has none.
    if (isPassOut() && m_from) {
        m_preview = m_fees.challanRepository().passOutPreview(*m_from, m_lastDay);
    }
}

QString PromoteDialogModel::title() const {
    return isPassOut() ? QStringLiteral("Pass out class") : QStringLiteral("Promote class");
}

QString PromoteDialogModel::failureTitle() const {
    return isPassOut() ? QStringLiteral("Cannot pass out") : QStringLiteral("Cannot promote");
}

QString PromoteDialogModel::primaryText() const {
    return isPassOut() ? QStringLiteral("Pass out") : QStringLiteral("Promote");
}

QString PromoteDialogModel::infoTitle() const {
    if (!isPassOut()) {
        return QStringLiteral("Moves every active student");
    }
    if (!m_preview) {
        return QStringLiteral("Choose a class to see who passes out");
    }
    return counted(m_preview->passed, QStringLiteral("active student"),
                   QStringLiteral("active students")) +
           QStringLiteral(" will pass out");
}

QString PromoteDialogModel::infoText() const {
    if (!isPassOut()) {
        return QStringLiteral(
            "Roll numbers are cleared, because they are only unique within a class and would "
            "collide in the new one. Students who are inactive or have left stay where they "
            "are.");
    }
    if (!m_preview) {
        return {};
    }
    QStringList parts;
    // Each count adds a sentence only when it is above zero, and the sentence about dues always
    // closes the text: cancelled 3 and kept 1 give three sentences, cancelled 0 and kept 0 give
    // only the last.
    if (m_preview->cancelled > 0) {
        parts << counted(m_preview->cancelled, QStringLiteral("challan"),
                         QStringLiteral("challans")) +
                     QStringLiteral(" raised for months after their last day will be cancelled.");
    }
    if (m_preview->kept > 0) {
        parts << QString::number(m_preview->kept) +
                     QStringLiteral(
                         " of those were paid over the counter and will be kept; void "
                         "the receipt to cancel one.");
    }
    parts << QStringLiteral("Dues and advances stay as they are, to settle on each student.");
    return parts.join(QLatin1Char(' '));
}

bool PromoteDialogModel::asksApproval() const {
    // The same test run() applies before asking for the reason and the PIN.
    return isPassOut() && m_preview && m_preview->cancelled > 0;
}

PromoteDialogModel::Outcome PromoteDialogModel::run() {
    if (m_done) {
        return {};
    }
    if (!m_from || !m_target) {
        throw StudentWriteException(QStringLiteral("Choose the class to promote from and to."));
    }
    // Only a promotion can reach this, since passOut is never a class id.
    if (*m_from == *m_target) {
        throw StudentWriteException(QStringLiteral("The two classes must be different."));
    }
    if (!isPassOut()) {
        // Promotion refreshes only the student list; fee data is left as it was on this path.
        const int moved = m_students.studentRepository().promote(*m_from, *m_target);
        m_done = true;
        refreshAfterWrite([this] { m_students.studentListProvider.invalidate(); });
        return Outcome{.moved = moved};
    }
    std::optional<VerifiedApproval> approved;
    // Uses the preview as last refreshed; with none, or nothing to cancel, approved stays empty
    // and the reason is passed as it stands.
    if (m_preview && m_preview->cancelled > 0) {
        if (reason.trimmed().isEmpty()) {
            throw FeeWriteException(
                QStringLiteral("Say why, for the record of the challans cancelled."));
        }
        approved = m_approval.verify(m_core.approvers());
    }
    const PassOutResult result =
        m_fees.challanRepository().passOutClass(*m_from, m_lastDay, reason, approved);
    // Set after the write and before the refresh, so a second run() returns an empty Outcome even
    // if refreshing throws.
    m_done = true;
    refreshAfterWrite([this] {
        refreshFees(m_fees);
        m_students.studentListProvider.invalidate();
    });
    return Outcome{.passedOut = result};
}

// passed 1, cancelled 2 and kept 0 give the title "1 student passed out" and the text "2 later
// challans were cancelled. Any dues or advance are settled on each student."
PromoteDialogModel::Notice PromoteDialogModel::noticeFor(const PassOutResult& result) {
    QStringList parts;
    if (result.cancelled > 0) {
        parts << QString::number(result.cancelled) + QStringLiteral(" later ") +
                     (result.cancelled == 1 ? QStringLiteral("challan was")
                                            : QStringLiteral("challans were")) +
                     QStringLiteral(" cancelled.");
    }
    if (result.kept > 0) {
        parts << QString::number(result.kept) + QStringLiteral(" paid over the counter ") +
                     (result.kept == 1 ? QStringLiteral("was") : QStringLiteral("were")) +
                     QStringLiteral(" kept.");
    }
    parts << QStringLiteral("Any dues or advance are settled on each student.");
    return Notice{
        .title = counted(result.passed, QStringLiteral("student"), QStringLiteral("students")) +
                 QStringLiteral(" passed out"),
        .text = parts.join(QLatin1Char(' '))};
}

PromoteDialogModel::Notice PromoteDialogModel::promotedNotice(int moved) {
    return Notice{.title = counted(moved, QStringLiteral("student"), QStringLiteral("students")) +
                           QStringLiteral(" promoted"),
                  .text = QStringLiteral(
                      "Roll numbers were cleared. Assign new ones from the class register.")};
}

}  // namespace nivora
