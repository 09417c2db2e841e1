#pragma once

#include "core/theme/app_theme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QWidget>

namespace nivora::testing {

// Saves light and dark pictures of the widget to look at, in "screenshots" beside the test
// program, as NAME_light.png and NAME_dark.png, and leaves the light theme applied. `settle`
// gives animations (a chart's lines drawing in) time to finish first.
inline void photograph(QWidget& widget, const QString& name, int settleMilliseconds = 0) {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    for (const AppTheme& theme : {AppTheme::light(), AppTheme::dark()}) {
        theme.apply(*qApp);
        QApplication::processEvents();
        if (settleMilliseconds > 0) {
            QTest::qWait(settleMilliseconds);
        }
        const QString file = QStringLiteral("%1/%2_%3.png")
                                 .arg(folder, name, theme.isDark() ? QStringLiteral("dark")
                                                                   : QStringLiteral("light"));
        ASSERT_TRUE(widget.grab().save(file)) << file.toStdString();
    }
    AppTheme::light().apply(*qApp);
    QApplication::processEvents();
}

}  // namespace nivora::testing
