#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

class QApplication;

namespace nivora {

enum class Brightness { light, dark };

enum class TextStyle { caption, body, bodyStrong, subtitle, title, titleLarge, display };

// The teal accent shared by both themes, darkest to lightest.
struct AccentSwatch {
    QColor darkest;
    QColor darker;
    QColor dark;
    QColor normal;
    QColor light;
    QColor lighter;
    QColor lightest;
};

// The named colours every screen draws with, for one brightness.
struct ThemeColors {
    QColor window;         // page, window and navigation pane background
    QColor card;           // card background
    QColor layer;          // the content area beside the navigation pane
    QColor control;        // text boxes, combo boxes, buttons
    QColor controlHover;
    QColor text;           // first level of text emphasis
    QColor textSecondary;  // second level
    QColor textTertiary;   // third level
    QColor textDisabled;
    QColor divider;        // lines between rows and sections
    QColor stroke;         // borders of cards and controls
    QColor hoverFill;      // laid over a row under the pointer
    QColor secondaryFill;  // group headings, subtle backgrounds
    QColor accent;         // the accent as drawn in this brightness
    QColor onAccent;       // text on an accent background
    QColor green;
    QColor orange;
    QColor red;
};

// The program's light and dark themes: Qt's Fusion style with the program's own palettes,
// colours and text styles, applied to the whole application at once.
class AppTheme {
public:
    static const AccentSwatch& accent();
    static AppTheme light();
    static AppTheme dark();
    static AppTheme forBrightness(Brightness brightness);

    // The theme last applied to the application (light until one is applied).
    static const AppTheme& current();

    // Themes the whole application: every open window redraws in the new colours.
    void apply(QApplication& application) const;

    Brightness brightness() const { return m_brightness; }
    bool isDark() const { return m_brightness == Brightness::dark; }
    const ThemeColors& colors() const { return m_colors; }
    QPalette palette() const;
    QFont font(TextStyle style) const;
    QString styleSheet() const;

    // The family every text of the program is drawn in.
    static QString fontFamily();

private:
    AppTheme(Brightness brightness, ThemeColors colors);

    Brightness m_brightness;
    ThemeColors m_colors;
};

}  // namespace nivora
