#include "core/settings/settings_repository.h"

#include "core/database/database.h"
#include "core/database/transaction.h"
#include "core/settings/settings_exception.h"
#include "core/utils/stored_text.h"

#include <QHash>
#include <QRegularExpression>

#include <limits>
#include <utility>

namespace nivora {

namespace {

using StoredValues = QHash<QString, QString>;

// Exactly "1"/"true" or "0"/"false"; anything else, padded or in another case, is the default.
bool boolOf(const StoredValues& values, const QString& key, bool fallback) {
    const QString text = values.value(key);
    if (text == QLatin1String("1") || text == QLatin1String("true")) {
        return true;
    }
    if (text == QLatin1String("0") || text == QLatin1String("false")) {
        return false;
    }
    return fallback;
}

// A whole decimal number with an optional sign, or the default.
qint64 integerOf(const StoredValues& values, const QString& key, qint64 fallback,
                 qint64 lowest = std::numeric_limits<qint64>::min(),
                 qint64 highest = std::numeric_limits<qint64>::max()) {
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    const QString text = values.value(key);
    if (!wholeNumber.match(text).hasMatch()) {
        return fallback;
    }
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    return ok && number >= lowest && number <= highest ? number : fallback;
}

int intOf(const StoredValues& values, const QString& key, int fallback) {
    return static_cast<int>(integerOf(values, key, fallback, std::numeric_limits<int>::min(),
                                      std::numeric_limits<int>::max()));
}

QString textOf(const StoredValues& values, const QString& key, const QString& fallback) {
    const QString text = values.value(key);
    return text.isEmpty() ? fallback : text;
}

// A number format without "{seq}" would number every challan or receipt of a month alike.
QString numberFormatOf(const StoredValues& values, const QString& key, const QString& fallback) {
    const QString text = values.value(key);
    return text.contains(AppSettings::sequencePlaceholder()) ? text : fallback;
}

QString flag(bool value) {
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

}  // namespace

AppSettings SettingsRepository::load() const {
    StoredValues values;
    Statement rows = m_database.prepare(QStringLiteral("SELECT key, value FROM app_settings;"));
    while (rows.step()) {
        values.insert(rows.text("key"), storedText(rows.text("value")));
    }

    const AppSettings::Fields d;
    AppSettings::Fields f;
    f.setupCompleted = boolOf(values, QStringLiteral("setup_completed"), d.setupCompleted);
    f.setupStep = intOf(values, QStringLiteral("setup_step"), d.setupStep);
    f.challanDueDay = intOf(values, QStringLiteral("challan_due_day"), d.challanDueDay);
    f.challanNoFormat =
        numberFormatOf(values, QStringLiteral("challan_no_format"), d.challanNoFormat);
    f.receiptNoFormat =
        numberFormatOf(values, QStringLiteral("receipt_no_format"), d.receiptNoFormat);
    f.challanPageFormat =
        textOf(values, QStringLiteral("challan_page_format"), d.challanPageFormat);
    f.challanShowLogo = boolOf(values, QStringLiteral("challan_show_logo"), d.challanShowLogo);
    f.challanShowChargeStatus =
        boolOf(values, QStringLiteral("challan_show_charge_status"), d.challanShowChargeStatus);
    f.challanShowHistory =
        boolOf(values, QStringLiteral("challan_show_history"), d.challanShowHistory);
    f.challanShowPayments =
        boolOf(values, QStringLiteral("challan_show_payments"), d.challanShowPayments);
    f.challanShowPlan = boolOf(values, QStringLiteral("challan_show_plan"), d.challanShowPlan);
    f.challanShowSignatures =
        boolOf(values, QStringLiteral("challan_show_signatures"), d.challanShowSignatures);
    f.challanFooterNote = values.value(QStringLiteral("challan_footer_note"));
    f.challanCopies = intOf(values, QStringLiteral("challan_copies"), d.challanCopies);
    f.fineEnabled = boolOf(values, QStringLiteral("fine_enabled"), d.fineEnabled);
    f.fineAmount = Money(integerOf(values, QStringLiteral("fine_amount"), d.fineAmount.paisa()));
    f.arrearsCarryForward =
        boolOf(values, QStringLiteral("arrears_carry_forward"), d.arrearsCarryForward);
    f.alertWarningDays = intOf(values, QStringLiteral("alert_warning_days"), d.alertWarningDays);
    f.alertCriticalDays = intOf(values, QStringLiteral("alert_critical_days"), d.alertCriticalDays);
    f.dailyToastEnabled =
        boolOf(values, QStringLiteral("daily_toast_enabled"), d.dailyToastEnabled);
    f.backupDirectory = values.value(QStringLiteral("backup_directory"));
    f.autoBackupEnabled =
        boolOf(values, QStringLiteral("auto_backup_enabled"), d.autoBackupEnabled);
    f.autoBackupKeep = intOf(values, QStringLiteral("auto_backup_keep"), d.autoBackupKeep);
    f.lastBackupAt = values.value(QStringLiteral("last_backup_at"));
    return AppSettings(std::move(f));
}

void SettingsRepository::save(const AppSettings& settings) {
    const AppSettings::Fields& f = settings.fields();
    if (!f.challanNoFormat.contains(AppSettings::sequencePlaceholder())) {
        throw SettingsException(QStringLiteral(
            "The challan number format must contain {seq}, where the running number goes."));
    }
    if (!f.receiptNoFormat.contains(AppSettings::sequencePlaceholder())) {
        throw SettingsException(QStringLiteral(
            "The receipt number format must contain {seq}, where the running number goes."));
    }

    const QStringList stored = {
        flag(f.setupCompleted),
        QString::number(f.setupStep),
        QString::number(f.challanDueDay),
        f.challanNoFormat,
        f.receiptNoFormat,
        f.challanPageFormat,
        flag(f.challanShowLogo),
        flag(f.challanShowChargeStatus),
        flag(f.challanShowHistory),
        flag(f.challanShowPayments),
        flag(f.challanShowPlan),
        flag(f.challanShowSignatures),
        f.challanFooterNote,
        QString::number(f.challanCopies),
        flag(f.fineEnabled),
        QString::number(f.fineAmount.paisa()),
        flag(f.arrearsCarryForward),
        QString::number(f.alertWarningDays),
        QString::number(f.alertCriticalDays),
        flag(f.dailyToastEnabled),
        f.backupDirectory,
        flag(f.autoBackupEnabled),
        QString::number(f.autoBackupKeep),
        f.lastBackupAt,
    };
    const QStringList keys = AppSettings::keys();

    // Prepared before the transaction: a statement that cannot be prepared writes nothing.
    Statement upsert = m_database.prepare(
        QStringLiteral("INSERT INTO app_settings (key, value) VALUES (?, ?)"
                       " ON CONFLICT(key) DO UPDATE SET value = excluded.value;"));
    Transaction transaction(m_database);
    for (qsizetype index = 0; index < keys.size(); ++index) {
        upsert.bindAll(keys.at(index), storedText(stored.at(index)));
        upsert.run();
        upsert.reset();
    }
    transaction.commit();
}

}  // namespace nivora
