#pragma once

#include "core/theme/app_theme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QString>
#include <QTest>
#include <QWidget>

namespace nivora::testing {

// The program's own look (fonts, palette) for a widget test, as start-up applies it, so the
// sizes a test sees and photographs are the ones the user gets.
inline void useLightTheme() {
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        AppTheme::light().apply(*application);
    }
}

// Saves `widget` in the light and the dark theme as "<folder>/<name>_light.png" and
// "..._dark.png" beside the test program (build/test/tests), to be looked at; the light theme
// is in use again afterwards. `settleMilliseconds` gives animations (a chart's lines drawing
// in) time to finish first. False when a picture could not be written.
inline bool savePictures(QWidget& widget, const QString& name,
                         const QString& folder = QStringLiteral("screenshots"),
                         int settleMilliseconds = 0) {
    const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + folder;
    QDir().mkpath(path);
    bool saved = true;
    for (const AppTheme& theme : {AppTheme::light(), AppTheme::dark()}) {
        theme.apply(*qApp);
        QApplication::processEvents();
        if (settleMilliseconds > 0) {
            QTest::qWait(settleMilliseconds);
        }
        const QString file =
            QStringLiteral("%1/%2_%3.png")
                .arg(path, name, theme.isDark() ? QStringLiteral("dark") : QStringLiteral("light"));
        saved = widget.grab().save(file) && saved;
    }
    AppTheme::light().apply(*qApp);
    QApplication::processEvents();
    return saved;
}

// Pictures to look at, in "screenshots".
inline void saveScreenshots(QWidget* widget, const QString& name) {
    savePictures(*widget, name);
}

// The same, failing the test when a picture cannot be written.
inline void photograph(QWidget& widget, const QString& name, int settleMilliseconds = 0) {
    ASSERT_TRUE(savePictures(widget, name, QStringLiteral("screenshots"), settleMilliseconds))
        << name.toStdString();
}

}  // namespace nivora::testing
