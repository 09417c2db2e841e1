/*
 * Converts each setting between its field in AppSettings::Fields and the text stored for it. Each
 * SettingKey holds a pointer to its field as a variant. storedText and read visit that variant
 * with one lambda per field type, so a bool, int, Money or QString member is written and parsed in
 * its own way. read overwrites a field only when the text parses and otherwise leaves the default.
 * all() is the one ordered table that loading, saving and key listing walk.
 */
#include "core/settings/setting_key.h"

#include <QRegularExpression>

#include <limits>

namespace nivora {

namespace {

using Fields = AppSettings::Fields;

// Exactly "1"/"true" or "0"/"false"; anything else, padded or in another case, is the default.
std::optional<bool> flagOf(const QString& text) {
    if (text == QLatin1String("1") || text == QLatin1String("true")) {
        return true;
    }
    if (text == QLatin1String("0") || text == QLatin1String("false")) {
        return false;
    }
    return std::nullopt;
}

// A whole decimal number with an optional sign within the given bounds, or nothing.
std::optional<qint64> integerOf(const QString& text, qint64 lowest, qint64 highest) {
    // The pattern is checked before toLongLong, which ignores surrounding whitespace, so " 5" is
    // refused here.
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    if (!wholeNumber.match(text).hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    // ok is false when the digits overflow qint64, as with "99999999999999999999"; that, and a
    // number outside the bounds, give nothing.
    const qint64 number = text.toLongLong(&ok);
    if (!ok || number < lowest || number > highest) {
        return std::nullopt;
    }
    return number;
}

// Merges the per-type lambdas into one visitor for std::visit.
template <typename... Functions>
struct Overloaded : Functions... {
    using Functions::operator()...;
};
// Spelled out for the fuzz build's clang, which does not deduce an aggregate's arguments.
template <typename... Functions>
Overloaded(Functions...) -> Overloaded<Functions...>;

}  // namespace

QString SettingKey::storedText(const Fields& fields) const {
    return std::visit(
        Overloaded{
            [&](bool Fields::*member) {
                // Flags are stored as "1" and "0", which flagOf reads back.
                return fields.*member ? QStringLiteral("1") : QStringLiteral("0");
            },
            [&](int Fields::*member) { return QString::number(fields.*member); },
            [&](Money Fields::*member) { return QString::number((fields.*member).paisa()); },
            [&](QString Fields::*member) { return fields.*member; },
        },
        field);
}

void SettingKey::read(const QString& stored, Fields& fields) const {
    std::visit(Overloaded{
                   [&](bool Fields::*member) {
                       if (const std::optional<bool> value = flagOf(stored)) {
                           fields.*member = *value;
                       }
                   },
                   [&](int Fields::*member) {
                       // Bounded to int, so a stored "3000000000" keeps the default instead of
                       // wrapping in the cast; range rules such as the due day are applied later
                       // by AppSettings.
                       if (const auto value = integerOf(stored, std::numeric_limits<int>::min(),
                                                        std::numeric_limits<int>::max())) {
                           // The cast cannot lose value because the bounds above are those of int.
                           fields.*member = static_cast<int>(*value);
                       }
                   },
                   [&](Money Fields::*member) {
                       // Money takes the full qint64 range, in the same whole-number form that
                       // storedText writes from paisa().
                       if (const auto value = integerOf(stored, std::numeric_limits<qint64>::min(),
                                                        std::numeric_limits<qint64>::max())) {
                           fields.*member = Money(*value);
                       }
                   },
                   [&](QString Fields::*member) {
                       switch (text) {
                           case Text::any:
                               // Any text, including an empty one, replaces the default.
                               fields.*member = stored;
                               break;
                           case Text::nonEmpty:
                               // An empty text keeps the default, as for challan_page_format,
                               // whose default is "a4".
                               if (!stored.isEmpty()) {
                                   fields.*member = stored;
                               }
                               break;
                           case Text::numberFormat:
                               // Without "{seq}" every challan or receipt of a month would be
                               // numbered alike.
                               if (stored.contains(AppSettings::sequencePlaceholder())) {
                                   fields.*member = stored;
                               }
                               break;
                       }
                   },
               },
               field);
}

const QList<SettingKey>& SettingKey::all() {
    // Built once, on the first call. The order matches Fields, which AppSettings::keys relies on,
    // and a key given without a third value reads as Text::any.
    static const QList<SettingKey> keys = {
        {QStringLiteral("setup_completed"), &Fields::setupCompleted},
        {QStringLiteral("setup_step"), &Fields::setupStep},
        {QStringLiteral("challan_due_day"), &Fields::challanDueDay},
        {QStringLiteral("challan_no_format"), &Fields::challanNoFormat, Text::numberFormat},
        {QStringLiteral("receipt_no_format"), &Fields::receiptNoFormat, Text::numberFormat},
        {QStringLiteral("challan_page_format"), &Fields::challanPageFormat, Text::nonEmpty},
        {QStringLiteral("challan_show_logo"), &Fields::challanShowLogo},
        {QStringLiteral("challan_show_charge_status"), &Fields::challanShowChargeStatus},
        {QStringLiteral("challan_show_history"), &Fields::challanShowHistory},
        {QStringLiteral("challan_show_payments"), &Fields::challanShowPayments},
        {QStringLiteral("challan_show_plan"), &Fields::challanShowPlan},
        {QStringLiteral("challan_show_signatures"), &Fields::challanShowSignatures},
        {QStringLiteral("challan_footer_note"), &Fields::challanFooterNote},
        {QStringLiteral("challan_copies"), &Fields::challanCopies},
        {QStringLiteral("fine_enabled"), &Fields::fineEnabled},
        {QStringLiteral("fine_amount"), &Fields::fineAmount},
        {QStringLiteral("arrears_carry_forward"), &Fields::arrearsCarryForward},
        {QStringLiteral("alert_warning_days"), &Fields::alertWarningDays},
        {QStringLiteral("alert_critical_days"), &Fields::alertCriticalDays},
        {QStringLiteral("daily_toast_enabled"), &Fields::dailyToastEnabled},
        {QStringLiteral("backup_directory"), &Fields::backupDirectory},
        {QStringLiteral("auto_backup_enabled"), &Fields::autoBackupEnabled},
        {QStringLiteral("auto_backup_keep"), &Fields::autoBackupKeep},
        {QStringLiteral("last_backup_at"), &Fields::lastBackupAt},
    };
    return keys;
}

}  // namespace nivora
