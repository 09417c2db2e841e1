#pragma once

#include "core/state/notifier_provider.h"
#include "core/theme/app_theme.h"

namespace nivora {

enum class ThemeMode { system, light, dark };

// Holds the theme mode for this run only: it starts by following the operating system and,
// once toggled, stays light or dark until the program ends. Never stored.
class ThemeModeNotifier : public NotifierProvider<ThemeMode> {
    Q_OBJECT

public:
    explicit ThemeModeNotifier(Brightness systemBrightness, QObject* parent = nullptr);

    // Flips what the user sees: `current` is the brightness of the theme in use.
    void toggle(Brightness current);

    // The brightness the current mode shows.
    Brightness brightness();

    // Reads the operating system's preference from the default palette, before the program
    // applies its own.
    static Brightness systemBrightness();

private:
    Brightness m_system;
};

}  // namespace nivora
