/*
 * Builds the program's two fixed colour sets and turns a theme into what Qt styles an application
 * with: a QPalette, a default font and a style sheet. light() and dark() fill a ThemeColors from
 * literal values plus the shared accent swatch. palette() and styleSheet() read those colours and
 * add a few greys chosen only by brightness. apply() records the theme in a function-local static
 * before handing style, palette, font and sheet to Qt, and current() returns that record, or a
 * light theme while none has been applied.
 */
#include "core/theme/app_theme.h"

#include <QApplication>
#include <QStyleFactory>

#include <optional>

namespace nivora {

namespace {

// Created empty on first use; apply() fills it and current() reads it, so empty means no theme has
// been applied yet.
std::optional<AppTheme>& appliedTheme() {
    static std::optional<AppTheme> theme;
    return theme;
}

// Keeps the colour's red, green and blue and sets only its alpha, 0 transparent to 255 opaque:
// withAlpha(0x000000, 0x1A) is black at 26 of 255.
QColor withAlpha(QRgb rgb, int alpha) {
    QColor color(rgb);
    color.setAlpha(alpha);
    return color;
}

// Writes the colour with alpha as an integer from 0 to 255, so black at alpha 26 becomes "rgba(0,
// 0, 0, 26)".
QString css(const QColor& color) {
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

}  // namespace

AppTheme::AppTheme(Brightness brightness, ThemeColors colors)
    : m_brightness(brightness), m_colors(std::move(colors)) {}

const AccentSwatch& AppTheme::accent() {
    // Built once on the first call and returned by reference, so every caller shares one swatch;
    // the seven colours fill the struct's members in declaration order, darkest first.
    static const AccentSwatch swatch{
        QColor(0x06, 0x2E, 0x3A), QColor(0x08, 0x42, 0x52), QColor(0x0A, 0x5A, 0x6E),
        QColor(0x0E, 0x74, 0x90), QColor(0x14, 0x97, 0xB8), QColor(0x3F, 0xB6, 0xD4),
        QColor(0x7F, 0xD3, 0xE6),
    };
    return swatch;
}

// Text, line and fill colours are black at partial alpha, so each blends with the surface under it
// instead of being a fixed grey.
AppTheme AppTheme::light() {
    ThemeColors colors;
    colors.window = QColor(0xF3, 0xF3, 0xF3);
    colors.card = Qt::white;
    colors.layer = QColor(0xF9, 0xF9, 0xF9);
    colors.control = QColor(0xFB, 0xFB, 0xFB);
    colors.controlHover = QColor(0xF6, 0xF6, 0xF6);
    colors.text = withAlpha(0x000000, 0xE4);
    colors.textSecondary = withAlpha(0x000000, 0x9E);
    colors.textTertiary = withAlpha(0x000000, 0x72);
    colors.textDisabled = withAlpha(0x000000, 0x5C);
    colors.divider = withAlpha(0x000000, 0x1A);
    colors.stroke = withAlpha(0x000000, 0x24);
    colors.hoverFill = withAlpha(0x000000, 0x09);
    colors.secondaryFill = withAlpha(0x000000, 0x06);
    // Light mode takes the swatch's normal step, while dark() takes the lighter step and pairs it
    // with black onAccent text.
    colors.accent = accent().normal;
    colors.onAccent = Qt::white;
    colors.green = QColor(0x0F, 0x7B, 0x0F);
    colors.orange = QColor(0xCA, 0x50, 0x10);
    colors.red = QColor(0xC4, 0x2B, 0x1C);
    return AppTheme(Brightness::light, colors);
}

// Mirrors light() with white at partial alpha for text, lines and fills.
AppTheme AppTheme::dark() {
    ThemeColors colors;
    colors.window = QColor(0x20, 0x20, 0x20);
    colors.card = QColor(0x2B, 0x2B, 0x2B);
    colors.layer = QColor(0x27, 0x27, 0x27);
    colors.control = QColor(0x33, 0x33, 0x33);
    colors.controlHover = QColor(0x3A, 0x3A, 0x3A);
    colors.text = Qt::white;
    colors.textSecondary = withAlpha(0xFFFFFF, 0xC5);
    colors.textTertiary = withAlpha(0xFFFFFF, 0x87);
    colors.textDisabled = withAlpha(0xFFFFFF, 0x5D);
    colors.divider = withAlpha(0xFFFFFF, 0x1A);
    colors.stroke = withAlpha(0xFFFFFF, 0x1F);
    colors.hoverFill = withAlpha(0xFFFFFF, 0x0F);
    colors.secondaryFill = withAlpha(0xFFFFFF, 0x0B);
    colors.accent = accent().lighter;
    colors.onAccent = Qt::black;
    colors.green = QColor(0x6C, 0xCB, 0x5F);
    colors.orange = QColor(0xF7, 0xA1, 0x4B);
    colors.red = QColor(0xFF, 0x99, 0xA4);
    return AppTheme(Brightness::dark, colors);
}

// Any brightness other than dark yields light().
AppTheme AppTheme::forBrightness(Brightness brightness) {
    return brightness == Brightness::dark ? dark() : light();
}

// Both the fallback and the applied slot are statics, so the reference stays valid; once a theme
// is applied, a later apply() overwrites the theme a held reference shows.
const AppTheme& AppTheme::current() {
    static const AppTheme fallback = light();
    return appliedTheme() ? *appliedTheme() : fallback;
}

QString AppTheme::fontFamily() {
    return QStringLiteral("Liberation Sans");
}

// Sizes are set in pixels; caption and body keep the default weight, every larger style is
// DemiBold, and bodyStrong is body's 14 px at DemiBold.
QFont AppTheme::font(TextStyle style) const {
    QFont font(fontFamily());
    switch (style) {
        case TextStyle::caption:
            font.setPixelSize(13);
            break;
        case TextStyle::body:
            font.setPixelSize(14);
            break;
        case TextStyle::bodyStrong:
            font.setPixelSize(14);
            font.setWeight(QFont::DemiBold);
            break;
        case TextStyle::subtitle:
            font.setPixelSize(20);
            font.setWeight(QFont::DemiBold);
            break;
        case TextStyle::title:
            font.setPixelSize(28);
            font.setWeight(QFont::DemiBold);
            break;
        case TextStyle::titleLarge:
            font.setPixelSize(40);
            font.setWeight(QFont::DemiBold);
            break;
        case TextStyle::display:
            font.setPixelSize(68);
            font.setWeight(QFont::DemiBold);
            break;
    }
    return font;
}

// Base, AlternateBase and the bevel roles Light, Midlight, Mid and Dark have no entry in
// ThemeColors, so they come from literal greys picked by isDark().
QPalette AppTheme::palette() const {
    const ThemeColors& c = m_colors;
    QPalette palette;
    palette.setColor(QPalette::Window, c.window);
    palette.setColor(QPalette::WindowText, c.text);
    palette.setColor(QPalette::Base, isDark() ? QColor(0x2D, 0x2D, 0x2D) : Qt::white);
    palette.setColor(QPalette::AlternateBase,
                     isDark() ? QColor(0x32, 0x32, 0x32) : QColor(0xF9, 0xF9, 0xF9));
    palette.setColor(QPalette::Text, c.text);
    palette.setColor(QPalette::PlaceholderText, c.textSecondary);
    palette.setColor(QPalette::Button, c.control);
    palette.setColor(QPalette::ButtonText, c.text);
    palette.setColor(QPalette::BrightText, c.red);
    palette.setColor(QPalette::Highlight, c.accent);
    palette.setColor(QPalette::HighlightedText, c.onAccent);
    palette.setColor(QPalette::Link, c.accent);
    palette.setColor(QPalette::LinkVisited, c.accent);
    palette.setColor(QPalette::ToolTipBase, c.card);
    palette.setColor(QPalette::ToolTipText, c.text);
    palette.setColor(QPalette::Light, isDark() ? QColor(0x45, 0x45, 0x45) : Qt::white);
    palette.setColor(QPalette::Midlight,
                     isDark() ? QColor(0x3A, 0x3A, 0x3A) : QColor(0xE5, 0xE5, 0xE5));
    palette.setColor(QPalette::Mid, isDark() ? QColor(0x30, 0x30, 0x30) : QColor(0xC8, 0xC8, 0xC8));
    palette.setColor(QPalette::Dark,
                     isDark() ? QColor(0x1A, 0x1A, 0x1A) : QColor(0xA0, 0xA0, 0xA0));
    // Black with alpha 160 in dark and 60 in light.
    palette.setColor(QPalette::Shadow, QColor(0, 0, 0, isDark() ? 160 : 60));
    // Roles set without a group apply to every group; the Disabled group is then overridden so
    // disabled text, button faces and highlights use the dimmer colours.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, c.textDisabled);
    }
    palette.setColor(QPalette::Disabled, QPalette::Button,
                     isDark() ? QColor(0x2A, 0x2A, 0x2A) : QColor(0xF5, 0xF5, 0xF5));
    palette.setColor(QPalette::Disabled, QPalette::Highlight, c.textDisabled);
    return palette;
}

// The first arg() fills %1 to %10 in one pass and the second fills the lowest remaining
// placeholders, %11 to %14; that is why %3 (stroke) and %7 (accent) can recur. Accent hover takes
// the swatch's light step in light mode and lightest in dark, and danger hover darkens red by 115
// in light mode and lightens it by 110 in dark.
QString AppTheme::styleSheet() const {
    const ThemeColors& c = m_colors;
    // Only what the palette cannot say: rounded controls with a thin stroke, accent buttons,
    // flat tool buttons. Everything else follows the palette.
    return QStringLiteral(
               "QToolTip { color: %1; background: %2; border: 1px solid %3; padding: 4px; }"
               "QPushButton { background: %4; border: 1px solid %3; border-radius: 4px;"
               " padding: 5px 14px; min-height: 20px; }"
               "QPushButton:hover { background: %5; }"
               "QPushButton:disabled { color: %6; }"
               "QPushButton[accent=\"true\"] { background: %7; color: %8; border-color: %7; }"
               "QPushButton[accent=\"true\"]:hover { background: %9; }"
               "QPushButton[accent=\"true\"]:disabled { background: %3; color: %6; }"
               // A filled button whose action takes something away (voids, cancels).
               "QPushButton[danger=\"true\"] { background: %13; color: %8; border-color: %13; }"
               "QPushButton[danger=\"true\"]:hover { background: %14; }"
               "QPushButton[danger=\"true\"]:disabled {"
               " background: %3; color: %6; border-color: %3; }"
               // Boxes with arrows (combo, spin and date boxes) keep Fusion's own drawing: a
               // style sheet on them replaces their arrows with bare boxes.
               "QLineEdit, QPlainTextEdit, QTextEdit {"
               " border: 1px solid %3; border-radius: 4px; padding: 4px 6px; }"
               "QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus {"
               // The thicker line takes a pixel of the padding, so a box never grows on focus.
               " border-bottom: 2px solid %7; padding-bottom: 3px; }"
               "QToolButton { border: none; border-radius: 4px; padding: 4px; }"
               "QToolButton:hover { background: %10; }"
               "QStackedWidget#contentArea { background: %11; border: 1px solid %12;"
               " border-right: none; border-bottom: none; border-top-left-radius: 8px; }")
        .arg(css(c.text), css(c.card), css(c.stroke), css(c.control), css(c.controlHover),
             css(c.textDisabled), css(c.accent), css(c.onAccent),
             css(isDark() ? accent().lightest : accent().light), css(c.hoverFill))
        .arg(css(c.layer), css(c.divider), css(c.red),
             css(isDark() ? c.red.lighter(110) : c.red.darker(115)));
}

// QApplication::setStyle takes ownership of the style it is given.
void AppTheme::apply(QApplication& application) const {
    // Recorded first: widgets that react to the palette change read the new theme.
    appliedTheme() = *this;
    // When the factory cannot create Fusion, the current style stays and the palette, font and
    // sheet are still applied.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
        QApplication::setStyle(fusion);
    }
    QApplication::setPalette(palette());
    // The body style, 14 px, becomes the default font of every widget that sets none.
    QApplication::setFont(font(TextStyle::body));
    // Replaces any earlier application style sheet in full, so switching themes leaves no rule of
    // the previous theme behind.
    application.setStyleSheet(styleSheet());
}

}  // namespace nivora
