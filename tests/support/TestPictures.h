#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

// A red square as the hex of a PNG, the way rich text carries a picture.
inline QByteArray redPngHex(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png.toHex();
}
