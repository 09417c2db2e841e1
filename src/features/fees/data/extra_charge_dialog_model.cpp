/*
 * Implements the widget-free extra charge dialog. load picks a month of the student's session.
 * setPeriod looks up what that month already has (a live challan, an archived one, or a
 * cancellation), and destinationText and save both read that state. save checks the typed fields,
 * bills the month through billThePeriod when it has no challan, then adds the charge as a separate
 * write and refreshes the fee providers. m_chargedOn makes every later save return the first
 * challan number without writing.
 */
#include "features/fees/data/extra_charge_dialog_model.h"

#include "core/core_providers.h"
#include "core/fmt.h"
#include "core/typed_amount.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/data/refresh_fees.h"
#include "features/fees/domain/fee_write_exception.h"
#include "features/fees/domain/new_charge.h"

#include <utility>

namespace nivora {

namespace {

// Blank or whitespace-only text becomes nothing, so an unfilled reason or name is stored as absent
// rather than empty; other text loses only its outer spaces.
std::optional<QString> trimmedOrNone(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

}  // namespace

ExtraChargeDialogModel::ExtraChargeDialogModel(CoreProviders& core, FeeProviders& fees,
                                               Student student)
    : m_billing(core, fees, std::move(student)), m_core(core), m_fees(fees) {
    // The model starts on the first day of today's month; load may move it into the session.
    const QDate today = m_core.clock().today();
    m_period = QDate(today.year(), today.month(), 1);
}

QString ExtraChargeDialogModel::title() const {
    return QStringLiteral("Extra charge for ") + m_billing.student().fullName();
}

void ExtraChargeDialogModel::load() {
    m_months = m_billing.months(m_billing.session());
    // An empty month list keeps today's month. Otherwise, a session running April to March opened
    // in February lands on April, because the loop takes the first month in list order not before
    // February.
    if (!m_months.isEmpty() && !m_months.contains(m_period)) {
        // The session's first month before it begins, its last once it has ended.
        QDate chosen = m_months.constLast();
        for (const QDate& month : std::as_const(m_months)) {
            if (month >= m_period) {
                chosen = month;
                break;
            }
        }
        m_period = chosen;
    }
    // setPeriod runs even when the month did not move, because it is what looks the challan up;
    // m_loaded is set only after it returns.
    setPeriod(m_period);
    m_loaded = true;
}

QStringList ExtraChargeDialogModel::presets() {
    return {QStringLiteral("Books"),      QStringLiteral("Stationery"), QStringLiteral("Uniform"),
            QStringLiteral("School Bag"), QStringLiteral("Sports Kit"), QStringLiteral("ID Card"),
            QStringLiteral("Diary"),      QStringLiteral("Trip"),       QStringLiteral("Breakage"),
            QStringLiteral("Photographs")};
}

Money ExtraChargeDialogModel::amount() const {
    return TypedAmount::read(amountText).value();
}

std::optional<QString> ExtraChargeDialogModel::amountProblem() const {
    return TypedAmount::read(amountText).refusal(QStringLiteral("The amount"));
}

bool ExtraChargeDialogModel::canSave() const {
    // Repeats the save checks that need no database, so the button is off in exactly those cases.
    return m_loaded && !m_archivedIn && !description.trimmed().isEmpty() && amount() >= Money(1);
}

void ExtraChargeDialogModel::setPeriod(const QDate& month) {
    m_period = QDate(month.year(), month.month(), 1);
    // Cleared first, so a failed read never leaves the last month's challan in its place.
    m_challan.reset();
    m_cancelled.reset();
    m_archivedIn.reset();
    // The student's id is read without a check, so the student must already be stored.
    const qint64 studentId = *m_billing.student().id();
    ChallanRepository& challans = m_fees.challanRepository();
    m_challan = challans.forStudentPeriod(studentId, m_period.year(), m_period.month());
    if (!m_challan) {
        // Billed in a session that has since been archived: billing the month now would bill
        // it twice.
        m_archivedIn = challans.archivedChallanOf(studentId, m_period.year(), m_period.month());
    }
    // Cancellations are consulted only when the month has neither a live nor an archived challan;
    // they are read for the whole month and then picked out by student id.
    if (!m_challan && !m_archivedIn) {
        const QHash<qint64, CancelledMonth> cancelled =
            challans.cancelledIn(m_period.year(), m_period.month());
        if (cancelled.contains(studentId)) {
            m_cancelled = cancelled.value(studentId);
        }
    }
}

QString ExtraChargeDialogModel::destinationText() const {
    if (m_challan) {
        return QStringLiteral("Goes on challan ") + m_challan->challanNo +
               QStringLiteral(", due ") + Fmt::date(m_challan->dueDate) + QLatin1Char('.');
    }
    if (m_archivedIn) {
        return archivedText();
    }
    if (m_cancelled) {
        // Said before anything is written: billing the month again undoes the cancellation.
        QString mark = m_cancelled->mark();
        if (!mark.endsWith(QLatin1Char('.'))) {
            mark += QLatin1Char('.');
        }
        return mark + QStringLiteral(" Adding this charge bills ") + Fmt::monthYear(m_period) +
               QStringLiteral(" again, and brings back all its monthly fees.");
    }
    return Fmt::monthYear(m_period) +
           QStringLiteral(
               " has not been billed for this student yet. It will be billed now, "
               "with this charge on it.");
}

QString ExtraChargeDialogModel::save() {
    // A repeated save after success returns the same number, so a second click cannot add the
    // charge twice.
    if (m_chargedOn) {
        return *m_chargedOn;
    }
    // What needs no database is refused before the month is billed.
    if (const std::optional<QString> problem = amountProblem()) {
        throw FeeWriteException(*problem);
    }
    if (description.trimmed().isEmpty()) {
        throw FeeWriteException(QStringLiteral("Give the charge a description."));
    }
    if (m_archivedIn) {
        throw FeeWriteException(archivedText());
    }
    // amountProblem lets zero read as an amount, so a zero amount reaches this check and gets its
    // own sentence.
    if (amount() < Money(1)) {
        throw FeeWriteException(QStringLiteral("A charge has to be more than zero."));
    }
    // Records whether this call created the challan, so the failure path knows the providers must
    // hear of it.
    bool billedNow = false;
    if (!m_challan) {
        m_challan = billThePeriod();
        billedNow = true;
    }
    try {
        m_fees.challanRepository().addCharge(NewCharge{
            .challanId = m_challan->id,
            .description = description,
            .amount = amount(),
            .feeHeadId = std::nullopt,
            .reason = trimmedOrNone(reason),
            .addedBy = trimmedOrNone(addedBy),
        });
    } catch (...) {
        // The month's new challan is on the books whatever became of the charge.
        if (billedNow) {
            refreshFees(m_fees);
        }
        // The failure is rethrown unchanged. m_challan keeps the new challan, so a retry adds the
        // charge to it instead of billing the month again.
        throw;
    }
    m_chargedOn = m_challan->challanNo;
    refreshFees(m_fees);
    return *m_chargedOn;
}

QString ExtraChargeDialogModel::archivedText() const {
    return Fmt::monthYear(m_period) +
           QStringLiteral(" was billed for this student in the session %1, which is archived and "
                          "never changed, so no charge can go on it. Choose another month.")
               .arg(*m_archivedIn);
}

Challan ExtraChargeDialogModel::billThePeriod() {
    const Session session = m_billing.session();
    const qint64 studentId = *m_billing.student().id();
    // Commits the drafts for just this one month, then looks the challan up again rather than
    // taking it from commit; finding none becomes the sentence below.
    m_fees.challanRepository().commit(m_billing.drafts(session, {m_period}),
                                      m_core.appSettingsProvider.read());
    const std::optional<Challan> billed =
        m_fees.challanRepository().forStudentPeriod(studentId, m_period.year(), m_period.month());
    if (!billed) {
        throw FeeWriteException(
            QStringLiteral("That month could not be billed for this student. Check they are on "
                           "roll and their class has fees priced."));
    }
    return *billed;
}

}  // namespace nivora
