/*
 * Wraps one Fields record in an immutable value: the constructor clamps the bounded numbers, and
 * copyWith overlays optional changes and sends the result back through that constructor, so every
 * instance holds clamped values. Key names and the last-backup moment are worked out on demand.
 */
#include "core/settings/app_settings.h"

#include "core/fmt.h"
#include "core/format_exception.h"
#include "core/settings/setting_key.h"

#include <algorithm>
#include <utility>

namespace nivora {

AppSettings::AppSettings(Fields fields) : m_fields(std::move(fields)) {
    // Clamped, not refused: a due day of 40 becomes 31, and 0 becomes 1.
    m_fields.challanDueDay = std::clamp(m_fields.challanDueDay, 1, 31);
    m_fields.challanCopies = std::max(m_fields.challanCopies, 1);
    // Only these three numbers are adjusted; setupStep and the alert days stay as given.
    m_fields.autoBackupKeep = std::max(m_fields.autoBackupKeep, 0);
}

QStringList AppSettings::keys() {
    QStringList names;
    for (const SettingKey& key : SettingKey::all()) {
        names.append(key.name);
    }
    return names;
}

std::optional<QDateTime> AppSettings::lastBackup() const {
    // An empty stamp means no backup yet and is answered without parsing.
    if (m_fields.lastBackupAt.isEmpty()) {
        return std::nullopt;
    }
    try {
        return Fmt::parseStamp(m_fields.lastBackupAt);
    } catch (const FormatException&) {
        return std::nullopt;
    }
}

AppSettings AppSettings::copyWith(const Changes& c) const {
    // Field by field by name, so the order of the fields can never send a change elsewhere.
    Fields f = m_fields;
    const auto apply = [](auto& field, const auto& change) {
        if (change) {
            field = *change;
        }
    };
    apply(f.setupCompleted, c.setupCompleted);
    apply(f.setupStep, c.setupStep);
    apply(f.challanDueDay, c.challanDueDay);
    apply(f.challanNoFormat, c.challanNoFormat);
    apply(f.challanPageFormat, c.challanPageFormat);
    apply(f.challanShowLogo, c.challanShowLogo);
    apply(f.challanShowChargeStatus, c.challanShowChargeStatus);
    apply(f.challanShowHistory, c.challanShowHistory);
    apply(f.challanShowPayments, c.challanShowPayments);
    apply(f.challanShowPlan, c.challanShowPlan);
    apply(f.challanShowSignatures, c.challanShowSignatures);
    apply(f.challanFooterNote, c.challanFooterNote);
    apply(f.challanCopies, c.challanCopies);
    apply(f.fineEnabled, c.fineEnabled);
    apply(f.fineAmount, c.fineAmount);
    apply(f.arrearsCarryForward, c.arrearsCarryForward);
    apply(f.alertWarningDays, c.alertWarningDays);
    apply(f.alertCriticalDays, c.alertCriticalDays);
    apply(f.dailyToastEnabled, c.dailyToastEnabled);
    apply(f.backupDirectory, c.backupDirectory);
    apply(f.autoBackupEnabled, c.autoBackupEnabled);
    apply(f.autoBackupKeep, c.autoBackupKeep);
    apply(f.lastBackupAt, c.lastBackupAt);
    // The constructor clamps changed values too, so a challanDueDay change of 0 gives 1;
    // receiptNoFormat stays as copied because Changes has no entry for it.
    return AppSettings(std::move(f));
}

}  // namespace nivora
