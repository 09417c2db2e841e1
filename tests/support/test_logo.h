#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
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

}  // namespace nivora::testing
