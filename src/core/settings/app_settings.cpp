#include "core/settings/app_settings.h"

#include "core/fmt.h"
#include "core/format_exception.h"

#include <algorithm>
#include <utility>

namespace nivora {

AppSettings::AppSettings(Fields fields) : m_fields(std::move(fields)) {
    m_fields.challanDueDay = std::clamp(m_fields.challanDueDay, 1, 31);
    m_fields.challanCopies = std::max(m_fields.challanCopies, 1);
    m_fields.autoBackupKeep = std::max(m_fields.autoBackupKeep, 0);
    m_fields.alertWarningDays = std::min(m_fields.alertWarningDays, m_fields.alertCriticalDays);
}

QStringList AppSettings::keys() {
    return {QStringLiteral("setup_completed"),       QStringLiteral("setup_step"),
            QStringLiteral("challan_due_day"),       QStringLiteral("challan_no_format"),
            QStringLiteral("receipt_no_format"),     QStringLiteral("challan_page_format"),
            QStringLiteral("challan_show_logo"),     QStringLiteral("challan_show_charge_status"),
            QStringLiteral("challan_show_history"),  QStringLiteral("challan_show_payments"),
            QStringLiteral("challan_show_plan"),     QStringLiteral("challan_show_signatures"),
            QStringLiteral("challan_footer_note"),   QStringLiteral("challan_copies"),
            QStringLiteral("fine_enabled"),          QStringLiteral("fine_amount"),
            QStringLiteral("arrears_carry_forward"), QStringLiteral("alert_warning_days"),
            QStringLiteral("alert_critical_days"),   QStringLiteral("daily_toast_enabled"),
            QStringLiteral("backup_directory"),      QStringLiteral("auto_backup_enabled"),
            QStringLiteral("auto_backup_keep"),      QStringLiteral("last_backup_at")};
}

std::optional<QDateTime> AppSettings::lastBackup() const {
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
    const Fields& f = m_fields;
    return AppSettings(Fields{
        c.setupCompleted.value_or(f.setupCompleted),
        c.setupStep.value_or(f.setupStep),
        c.challanDueDay.value_or(f.challanDueDay),
        c.challanNoFormat.value_or(f.challanNoFormat),
        f.receiptNoFormat,
        c.challanPageFormat.value_or(f.challanPageFormat),
        c.challanShowLogo.value_or(f.challanShowLogo),
        c.challanShowChargeStatus.value_or(f.challanShowChargeStatus),
        c.challanShowHistory.value_or(f.challanShowHistory),
        c.challanShowPayments.value_or(f.challanShowPayments),
        c.challanShowPlan.value_or(f.challanShowPlan),
        c.challanShowSignatures.value_or(f.challanShowSignatures),
        c.challanFooterNote.value_or(f.challanFooterNote),
        c.challanCopies.value_or(f.challanCopies),
        c.fineEnabled.value_or(f.fineEnabled),
        c.fineAmount.value_or(f.fineAmount),
        c.arrearsCarryForward.value_or(f.arrearsCarryForward),
        c.alertWarningDays.value_or(f.alertWarningDays),
        c.alertCriticalDays.value_or(f.alertCriticalDays),
        c.dailyToastEnabled.value_or(f.dailyToastEnabled),
        c.backupDirectory.value_or(f.backupDirectory),
        c.autoBackupEnabled.value_or(f.autoBackupEnabled),
        c.autoBackupKeep.value_or(f.autoBackupKeep),
        c.lastBackupAt.value_or(f.lastBackupAt),
    });
}

}  // namespace nivora
