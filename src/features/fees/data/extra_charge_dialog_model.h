#pragma once

#include "core/money.h"
#include "features/fees/data/student_billing.h"
#include "features/fees/domain/cancelled_month.h"
#include "features/fees/domain/challan.h"
#include "features/students/domain/student.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace nivora {

class CoreProviders;
class FeeProviders;

// What the extra charge dialog holds and does, without widgets: a one-off charge (books, a
// uniform, a trip) on the student's challan of a chosen month of their session. A month that
// has no challan yet is billed first, as the monthly run would bill it, and the charge then
// goes on the new challan; the two are separate writes, so a month billed stays billed when
// the charge is then refused, and the model then names that month's challan.
class ExtraChargeDialogModel {
public:
    ExtraChargeDialogModel(CoreProviders& core, FeeProviders& fees, Student student);

    // "Extra charge for " and the student's name.
    QString title() const;

    // Reads the months of the student's session, chooses the current month (or the nearest
    // month of the session) and looks up its challan. Throws whatever the reads throw,
    // leaving the model unloaded.
    void load();
    bool isLoaded() const { return m_loaded; }

    // The words the quick buttons put in the description, in their order.
    static QStringList presets();

    QString description;
    QString amountText;
    QString reason;
    QString addedBy;
    // The amount typed; zero while the box does not read.
    Money amount() const;
    // Why the amount box cannot be charged as it stands (not an amount, below zero, too
    // large); nothing while it reads.
    std::optional<QString> amountProblem() const;
    // A description and an amount above zero that reads, for a month whose challan is not in
    // an archive.
    bool canSave() const;

    // The first day of every month of the session.
    const QList<QDate>& months() const { return m_months; }
    // The first day of the month the charge goes on.
    QDate period() const { return m_period; }
    // Chooses the month and looks up its challan. Throws whatever the read throws.
    void setPeriod(const QDate& month);
    // The student's challan of that month; nothing while it has none.
    const std::optional<Challan>& challan() const { return m_challan; }
    // Where the charge will go: "Goes on challan QV-2505-0001, due 10/05/2025.", or that the
    // month will be billed first; for a month whose challan was cancelled, the cancellation
    // and that billing it again brings back its monthly fees; for a month whose challan an
    // archive holds, that it cannot go there.
    QString destinationText() const;
    // The cancellation of the chosen month when it has no challan because it was cancelled.
    const std::optional<CancelledMonth>& cancelled() const { return m_cancelled; }
    // The archived session whose archive holds the student's challan of the chosen month: the
    // month is billed, and nothing can go on that challan.
    const std::optional<QString>& archivedIn() const { return m_archivedIn; }

    // Bills the month when it has no challan, adds the charge to the month's challan and
    // refreshes the fee providers; returns the challan's number. When the month was billed
    // and the charge is then refused, the fee providers are refreshed all the same and
    // challan() names the new challan. Throws FeeWriteException with the sentence to show
    // when refused or when a write fails; anything else that fails passes on. Once charged,
    // it writes nothing more.
    QString save();
    const std::optional<QString>& chargedOn() const { return m_chargedOn; }

private:
    // Bills the chosen month for the student and returns its new challan.
    Challan billThePeriod();
    QString archivedText() const;

    StudentBilling m_billing;
    CoreProviders& m_core;
    FeeProviders& m_fees;
    bool m_loaded = false;
    QList<QDate> m_months;
    QDate m_period;
    std::optional<Challan> m_challan;
    std::optional<CancelledMonth> m_cancelled;
    std::optional<QString> m_archivedIn;
    std::optional<QString> m_chargedOn;
};

}  // namespace nivora
