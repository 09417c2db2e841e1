#pragma once

#include "core/money.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace nivora {

// The program's whole configuration apart from the school profile: the 24 values of the
// app_settings table. Immutable; a value is always in range (see Fields), whatever it was
// built from, so no reader has to guard against a due day of 40 or no copies at all.
class AppSettings {
public:
    // The 24 values in stored order, each with its default.
    struct Fields {
        bool setupCompleted = false;
        int setupStep = 0;
        // Brought into 1 to 31.
        int challanDueDay = 10;
        QString challanNoFormat = defaultChallanNoFormat();
        QString receiptNoFormat = defaultReceiptNoFormat();
        QString challanPageFormat = defaultChallanPageFormat();
        bool challanShowLogo = true;
        bool challanShowChargeStatus = true;
        bool challanShowHistory = true;
        bool challanShowPayments = false;
        bool challanShowPlan = true;
        bool challanShowSignatures = true;
        QString challanFooterNote;
        // At least 1.
        int challanCopies = 1;
        bool fineEnabled = false;
        Money fineAmount;
        bool arrearsCarryForward = true;
        // May be at or above alertCriticalDays: the wizard stores what was chosen and points it
        // out, and the alerts grade by the critical days alone.
        int alertWarningDays = 31;
        int alertCriticalDays = 90;
        bool dailyToastEnabled = true;
        QString backupDirectory;
        bool autoBackupEnabled = true;
        // At least 0.
        int autoBackupKeep = 10;
        QString lastBackupAt;

        bool operator==(const Fields&) const = default;
    };

    // Every field but receiptNoFormat, which only ever comes from the database; a field left
    // out keeps its value.
    struct Changes {
        std::optional<bool> setupCompleted{};
        std::optional<int> setupStep{};
        std::optional<int> challanDueDay{};
        std::optional<QString> challanNoFormat{};
        std::optional<QString> challanPageFormat{};
        std::optional<bool> challanShowLogo{};
        std::optional<bool> challanShowChargeStatus{};
        std::optional<bool> challanShowHistory{};
        std::optional<bool> challanShowPayments{};
        std::optional<bool> challanShowPlan{};
        std::optional<bool> challanShowSignatures{};
        std::optional<QString> challanFooterNote{};
        std::optional<int> challanCopies{};
        std::optional<bool> fineEnabled{};
        std::optional<Money> fineAmount{};
        std::optional<bool> arrearsCarryForward{};
        std::optional<int> alertWarningDays{};
        std::optional<int> alertCriticalDays{};
        std::optional<bool> dailyToastEnabled{};
        std::optional<QString> backupDirectory{};
        std::optional<bool> autoBackupEnabled{};
        std::optional<int> autoBackupKeep{};
        std::optional<QString> lastBackupAt{};
    };

    // The defaults.
    AppSettings() : AppSettings(Fields()) {}
    // The given values, with the numbers brought into range.
    explicit AppSettings(Fields fields);

    static QString defaultChallanNoFormat() { return QStringLiteral("QV-{yy}{mm}-{seq}"); }
    static QString defaultReceiptNoFormat() { return QStringLiteral("R-{yy}{mm}-{seq}"); }
    static QString defaultChallanPageFormat() { return QStringLiteral("a4"); }
    // The placeholder every number format must hold, so that numbers of a month differ.
    static QString sequencePlaceholder() { return QStringLiteral("{seq}"); }

    // The 24 keys of app_settings, in the order of Fields.
    static QStringList keys();

    const Fields& fields() const { return m_fields; }

    bool setupCompleted() const { return m_fields.setupCompleted; }
    int setupStep() const { return m_fields.setupStep; }
    int challanDueDay() const { return m_fields.challanDueDay; }
    const QString& challanNoFormat() const { return m_fields.challanNoFormat; }
    const QString& receiptNoFormat() const { return m_fields.receiptNoFormat; }
    const QString& challanPageFormat() const { return m_fields.challanPageFormat; }
    bool challanShowLogo() const { return m_fields.challanShowLogo; }
    bool challanShowChargeStatus() const { return m_fields.challanShowChargeStatus; }
    bool challanShowHistory() const { return m_fields.challanShowHistory; }
    bool challanShowPayments() const { return m_fields.challanShowPayments; }
    bool challanShowPlan() const { return m_fields.challanShowPlan; }
    bool challanShowSignatures() const { return m_fields.challanShowSignatures; }
    const QString& challanFooterNote() const { return m_fields.challanFooterNote; }
    int challanCopies() const { return m_fields.challanCopies; }
    bool fineEnabled() const { return m_fields.fineEnabled; }
    Money fineAmount() const { return m_fields.fineAmount; }
    bool arrearsCarryForward() const { return m_fields.arrearsCarryForward; }
    int alertWarningDays() const { return m_fields.alertWarningDays; }
    int alertCriticalDays() const { return m_fields.alertCriticalDays; }
    bool dailyToastEnabled() const { return m_fields.dailyToastEnabled; }
    const QString& backupDirectory() const { return m_fields.backupDirectory; }
    bool autoBackupEnabled() const { return m_fields.autoBackupEnabled; }
    int autoBackupKeep() const { return m_fields.autoBackupKeep; }
    const QString& lastBackupAt() const { return m_fields.lastBackupAt; }

    // The moment of the last backup: nothing when lastBackupAt is empty or no moment.
    std::optional<QDateTime> lastBackup() const;

    AppSettings copyWith(const Changes& changes) const;

    bool operator==(const AppSettings&) const = default;

private:
    Fields m_fields;
};

}  // namespace nivora
