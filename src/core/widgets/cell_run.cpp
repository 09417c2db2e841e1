/*
 * Builds CellRun values, one factory per kind: text, money, entered-on, pill, icon mark, gap, and
 * the three button looks. Each factory sets only the fields its kind uses and leaves the rest at
 * their defaults. The with methods return an adjusted copy and leave the original untouched, so
 * adjustments can be chained. font resolves the run's style through the theme and then applies any
 * weight override.
 */
#include "core/widgets/cell_run.h"

#include "core/widgets/entered_on_text.h"
#include "core/widgets/money_text.h"

namespace nivora {

CellRun CellRun::text(const QString& text, TextStyle style, ThemeColor color) {
    CellRun run;
    run.content = text;
    run.style = style;
    run.color = color;
    return run;
}

CellRun CellRun::money(Money amount, bool redWhenNegative, bool compact, TextStyle style) {
    // The run is red when MoneyText::isRed says so for this amount and flag, and plain text colour
    // otherwise.
    return text(MoneyText::textOf(amount, compact), style,
                MoneyText::isRed(amount, redWhenNegative) ? ThemeColor::red : ThemeColor::text);
}

CellRun CellRun::enteredOn(const std::optional<QDateTime>& enteredAt,
                           const std::optional<QDate>& recordedFor,
                           const std::optional<QDateTime>& editedAt) {
    const bool flagged = EnteredOnText::isFlaggedOf(enteredAt, recordedFor);
    // A flagged entry turns orange and demi-bold; every entered-on run carries its tooltip from
    // EnteredOnText.
    CellRun run = text(EnteredOnText::textOf(enteredAt, editedAt), TextStyle::caption,
                       flagged ? ThemeColor::orange : ThemeColor::text);
    if (flagged) {
        run.weight = QFont::DemiBold;
    }
    run.toolTip = EnteredOnText::toolTipOf(enteredAt, recordedFor, editedAt);
    return run;
}

CellRun CellRun::pill(const QString& label, PillTone tone) {
    CellRun run;
    run.kind = Kind::pill;
    run.content = label;
    run.tone = tone;
    return run;
}

CellRun CellRun::iconMark(const QIcon& icon, int size, ThemeColor color, const QString& toolTip) {
    CellRun run;
    run.kind = Kind::icon;
    run.icon = icon;
    run.size = size;
    run.color = color;
    run.toolTip = toolTip;
    return run;
}

CellRun CellRun::gap(int width) {
    CellRun run;
    run.kind = Kind::gap;
    run.size = width;
    return run;
}

CellRun CellRun::iconButton(const QIcon& icon, const QString& toolTip,
                            std::function<void()> onClick) {
    CellRun run;
    run.kind = Kind::button;
    run.look = ButtonLook::icon;
    run.icon = icon;
    // The glyph is drawn at 16 inside the 28-pixel square that the painter measures for icon
    // buttons.
    run.size = 16;
    run.toolTip = toolTip;
    // An icon button has no caption, so its tooltip also serves as its name.
    run.name = toolTip;
    run.onClick = std::move(onClick);
    return run;
}

CellRun CellRun::button(const QString& caption, std::function<void()> onClick, bool accent) {
    CellRun run;
    run.kind = Kind::button;
    run.look = accent ? ButtonLook::accent : ButtonLook::standard;
    run.content = caption;
    run.name = caption;
    run.onClick = std::move(onClick);
    return run;
}

CellRun CellRun::link(const QString& caption, std::function<void()> onClick,
                      const QString& toolTip) {
    CellRun run;
    run.kind = Kind::button;
    run.look = ButtonLook::link;
    run.content = caption;
    // Links default to the accent colour, which buttonInk uses while the link is enabled.
    run.color = ThemeColor::accent;
    run.toolTip = toolTip;
    run.name = caption;
    run.onClick = std::move(onClick);
    return run;
}

CellRun CellRun::withWeight(QFont::Weight newWeight) const {
    CellRun run = *this;
    run.weight = newWeight;
    return run;
}

CellRun CellRun::withColor(ThemeColor newColor) const {
    CellRun run = *this;
    run.color = newColor;
    return run;
}

CellRun CellRun::withToolTip(const QString& newToolTip) const {
    CellRun run = *this;
    run.toolTip = newToolTip;
    return run;
}

CellRun CellRun::withEnabled(bool isEnabled) const {
    CellRun run = *this;
    run.enabled = isEnabled;
    return run;
}

QFont CellRun::font(const AppTheme& theme) const {
    QFont font = theme.font(style);
    // Without an override, the weight comes from the theme's font for the style.
    if (weight) {
        font.setWeight(*weight);
    }
    return font;
}

}  // namespace nivora
