#pragma once

#include "core/money.h"
#include "core/settings/app_settings.h"

#include <QList>
#include <QString>

#include <variant>

namespace nivora {

// One key of the app_settings table: its stored name and the field of AppSettings it fills.
// all() lists the 24 keys once, in stored order; loading, saving and AppSettings::keys() all
// walk that one list, so no two of them can disagree on which text belongs to which setting.
struct SettingKey {
    // How a stored text is read back: any text, a text that falls back to the default when
    // empty, or a number format that must keep its "{seq}".
    enum class Text { any, nonEmpty, numberFormat };

    using Field = std::variant<bool AppSettings::Fields::*, int AppSettings::Fields::*,
                               Money AppSettings::Fields::*, QString AppSettings::Fields::*>;

    QString name;
    Field field;
    Text text = Text::any;

    // The stored text of this setting's value in `fields`.
    QString storedText(const AppSettings::Fields& fields) const;
    // Fills this setting's field of `fields` from its stored text; a text that does not read
    // as the setting's kind leaves the field's default there.
    void read(const QString& stored, AppSettings::Fields& fields) const;

    static const QList<SettingKey>& all();
};

}  // namespace nivora
