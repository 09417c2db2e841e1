/*
 * Works out, for one student, which session to bill, which of its months to bill, and the challan
 * drafts for those months, without writing anything. session() reaches the session through the
 * student's class and refuses when the class or session is gone or is archived. months() drops the
 * months before admission. drafts() previews each month in turn. session() comes first, and its
 * result is passed to the other two.
 */
#include "features/fees/data/student_billing.h"

#include "core/academics/academics_repository.h"
#include "core/core_providers.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/domain/challan_builder.h"
#include "features/fees/domain/fee_write_exception.h"

#include <utility>

namespace nivora {

StudentBilling::StudentBilling(CoreProviders& core, FeeProviders& fees, Student student)
    : m_core(core), m_fees(fees), m_student(std::move(student)) {}

Session StudentBilling::session() const {
    AcademicsRepository& academics = *m_core.academicsRepositoryProvider.read();
    std::optional<qint64> sessionId;
    // There is no early exit, so if several classes match the student's class id, the last one
    // gives the session.
    for (const SchoolClass& schoolClass : academics.classes()) {
        if (schoolClass.id == m_student.classId()) {
            sessionId = schoolClass.sessionId;
        }
    }
    if (!sessionId) {
        throw FeeWriteException(
            QStringLiteral("This student's class is no longer there. Put them in a class first."));
    }
    for (const Session& session : academics.sessions()) {
        if (session.id != sessionId) {
            continue;
        }
        // A session that is still listed but archived is refused, with the archive's name in the
        // message.
        if (const std::optional<QString> archived =
                m_fees.challanRepository().archivedSessionName(*sessionId)) {
            throw FeeWriteException(
                QStringLiteral("This student's class belongs to the session %1, which is "
                               "archived. Put them in a class of the current session first.")
                    .arg(*archived));
        }
        return session;
    }
    // Reached when the class's session id matches no listed session.
    throw FeeWriteException(
        QStringLiteral("The session of this student's class is no longer "
                       "there. Put them in a class of another session."));
}

QList<QDate> StudentBilling::months(const Session& session) const {
    QList<QDate> months = session.billingMonths();
    // Removes every month for which beforeAdmission holds and keeps the rest in billingMonths
    // order.
    months.removeIf([&](const QDate& month) {
        return ChallanBuilder::beforeAdmission(m_student, month.year(), month.month());
    });
    return months;
}

QList<ChallanDraft> StudentBilling::drafts(const Session& session,
                                           const QList<QDate>& months) const {
    AcademicsRepository& academics = *m_core.academicsRepositoryProvider.read();
    ChallanRepository& challans = m_fees.challanRepository();
    // Heads, grid and settings are read once for all months. Term charges, seasonal heads and the
    // concessions active on the first of each month are read per month.
    const QList<FeeHead> heads = academics.feeHeads(true);
    const FeeGrid grid = academics.feeGrid();
    const AppSettings settings = m_core.appSettingsProvider.read();
    QList<ChallanDraft> drafts;
    for (const QDate& month : months) {
        const QList<ChallanDraft> built = challans.preview(
            {m_student}, session, month.year(), month.month(), settings, heads, grid,
            academics.termChargesIn(month.year(), month.month()),
            academics.seasonalHeadsIn(month.month()),
            m_fees.concessionRepository().activeOn(QDate(month.year(), month.month(), 1)));
        // Each month's drafts are appended in month order; one month may add none or several.
        drafts.append(built);
    }
    return drafts;
}

}  // namespace nivora
