#pragma once

#include "core/core_providers.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>

namespace nivora::testing {

// A small school logo as the bytes of a PNG file: a blue field with a white panel.
inline QByteArray testLogoPng() {
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(0x1E, 0x88, 0xE5));
    QPainter painter(&image);
    painter.fillRect(16, 12, 32, 24, Qt::white);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Writes `bytes` into the storage folder as "school_logo.png" and stores a profile of "Green
// Valley School" that names it, as the setup wizard leaves a school with a logo; returns the
// profile.
inline SchoolProfile storeLetterhead(CoreProviders& core, const QByteArray& bytes = testLogoPng()) {
    QFile logo(core.storageDirectoryProvider.read() + QStringLiteral("/school_logo.png"));
    if (logo.open(QIODevice::WriteOnly)) {
        logo.write(bytes);
    }
    logo.close();
    SchoolProfile profile;
    profile.name = QStringLiteral("Green Valley School");
    profile.logoPath = QStringLiteral("school_logo.png");
    core.schoolProfileRepositoryProvider.read()->save(profile);
    return profile;
}

}  // namespace nivora::testing
