#pragma once

#include "core/money.h"
#include "core/theme/app_theme.h"
#include "core/widgets/pill_tone.h"
#include "core/widgets/theme_color.h"

#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QIcon>
#include <QString>

#include <functional>
#include <optional>

namespace nivora {

// One piece of a line in a data grid cell, drawn by the grid rather than built as a widget:
// a text (an amount, an entry time), a status pill, an icon, a gap, or a small button. Colours
// are named by role so that a cell follows the theme at paint time.
struct CellRun {
    enum class Kind { text, pill, icon, gap, button };
    enum class ButtonLook { icon, standard, accent, link };

    Kind kind = Kind::text;
    QString content;  // the text, the pill's label, or the button's caption
    TextStyle style = TextStyle::body;
    ThemeColor color = ThemeColor::text;
    std::optional<QFont::Weight> weight;
    PillTone tone = PillTone::neutral;
    QIcon icon;
    int size = 0;  // the icon's size, or the gap's width
    ButtonLook look = ButtonLook::standard;
    std::function<void()> onClick;
    bool enabled = true;
    QString toolTip;
    // What a button does, in words: its caption, or an icon button's tooltip, which it keeps
    // when its tooltip is taken away.
    QString name;

    static CellRun text(const QString& text, TextStyle style = TextStyle::body,
                        ThemeColor color = ThemeColor::text);
    // MoneyText's rule: format() or the compact form, red when negative if asked.
    static CellRun money(Money amount, bool redWhenNegative = true, bool compact = false,
                         TextStyle style = TextStyle::body);
    // EnteredOnText's rule, with its tooltip.
    static CellRun enteredOn(const std::optional<QDateTime>& enteredAt,
                             const std::optional<QDate>& recordedFor,
                             const std::optional<QDateTime>& editedAt = std::nullopt);
    static CellRun pill(const QString& label, PillTone tone);
    static CellRun iconMark(const QIcon& icon, int size = 16,
                            ThemeColor color = ThemeColor::textSecondary,
                            const QString& toolTip = {});
    static CellRun gap(int width);
    static CellRun iconButton(const QIcon& icon, const QString& toolTip,
                              std::function<void()> onClick);
    static CellRun button(const QString& caption, std::function<void()> onClick,
                          bool accent = false);
    static CellRun link(const QString& caption, std::function<void()> onClick,
                        const QString& toolTip = {});

    CellRun withWeight(QFont::Weight newWeight) const;
    CellRun withColor(ThemeColor newColor) const;
    CellRun withToolTip(const QString& newToolTip) const;
    CellRun withEnabled(bool isEnabled) const;

    bool isButton() const { return kind == Kind::button; }
    // The font a text, a link or a standard button is drawn in.
    QFont font(const AppTheme& theme) const;
};

}  // namespace nivora
