/*
 * Keeps this run's theme mode in a NotifierProvider that starts at system and maps it to a
 * brightness. Light and dark give themselves, and system gives the brightness passed at
 * construction.
 */
#include "core/theme/theme_mode_notifier.h"

#include <QGuiApplication>
#include <QPalette>

namespace nivora {

ThemeModeNotifier::ThemeModeNotifier(Brightness systemBrightness, QObject* parent)
    : NotifierProvider<ThemeMode>([] { return ThemeMode::system; }, parent),
      m_system(systemBrightness) {}

// Only system mode needs `current`, because from system the next mode is the opposite of what is
// shown.
void ThemeModeNotifier::toggle(Brightness current) {
    switch (read()) {
        case ThemeMode::dark:
            set(ThemeMode::light);
            break;
        case ThemeMode::light:
            set(ThemeMode::dark);
            break;
        case ThemeMode::system:
            set(current == Brightness::dark ? ThemeMode::light : ThemeMode::dark);
            break;
    }
}

Brightness ThemeModeNotifier::brightness() {
    switch (read()) {
        case ThemeMode::light:
            return Brightness::light;
        case ThemeMode::dark:
            return Brightness::dark;
        case ThemeMode::system:
            break;
    }
    return m_system;
}

// A window lightness below 128 of 255 counts as dark, so a grey of 0x20 reads dark and 0xF3 reads
// light.
Brightness ThemeModeNotifier::systemBrightness() {
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    return window.lightness() < 128 ? Brightness::dark : Brightness::light;
}

}  // namespace nivora
