#pragma once

#include "core/theme/app_theme.h"

#include <QApplication>
#include <QDir>
#include <QString>
#include <QWidget>

namespace nivora::testing {

// The program's own look (fonts, palette) for a widget test, as start-up applies it, so the
// sizes a test sees and photographs are the ones the user gets.
inline void useLightTheme() {
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        AppTheme::light().apply(*application);
    }
}

// Saves `widget` in the light and the dark theme as "screenshots/<name>_light.png" and
// "..._dark.png" beside the test program (build/test/tests), to be looked at; the light
// theme is in use again afterwards.
inline void saveScreenshots(QWidget* widget, const QString& name) {
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (application == nullptr) {
        return;
    }
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/");
    QDir().mkpath(folder);
    for (const auto& [suffix, theme] : {std::pair{QStringLiteral("light"), AppTheme::light()},
                                        std::pair{QStringLiteral("dark"), AppTheme::dark()}}) {
        theme.apply(*application);
        QApplication::processEvents();
        widget->grab().save(folder + name + QStringLiteral("_") + suffix + QStringLiteral(".png"));
    }
    AppTheme::light().apply(*application);
    QApplication::processEvents();
}

}  // namespace nivora::testing
