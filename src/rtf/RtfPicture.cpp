#include "RtfPicture.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>
#include <algorithm>

namespace zuva::rtf {

namespace {

// Beyond this a picture is refused: a few lines of hex must not claim a gigabyte of pixels.
constexpr qint64 kMaxPixels = qint64(1) << 25;

quint32 le32(const QByteArray &data, qsizetype at)
{
    return qFromLittleEndian<quint32>(data.constData() + at);
}

quint16 le16(const QByteArray &data, qsizetype at)
{
    return qFromLittleEndian<quint16>(data.constData() + at);
}

QImage readEncoded(const QByteArray &data, const char *format)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    const QSize size = reader.size();
    if (!size.isValid())
        return {};
    const qint64 pixels = qint64(size.width()) * size.height();
    // Compressed data expands, but not without limit.
    if (pixels > kMaxPixels
        || pixels > std::max<qint64>(qint64(1) << 20, data.size() * qint64(1024)))
        return {};
    return reader.read();
}

// A device-independent bitmap is a BMP file without its 14-byte file header: the header is put
// back, after checking that the data can hold what the bitmap header claims.
QImage readDib(const QByteArray &dib)
{
    if (dib.size() < 12)
        return {};
    const quint32 headerSize = le32(dib, 0);
    qint64 width = 0, height = 0;
    int bits = 0;
    quint32 compression = 0, colorsUsed = 0;
    int entrySize = 4;
    if (headerSize == 12) {
        width = le16(dib, 4);
        height = le16(dib, 6);
        bits = le16(dib, 10);
        entrySize = 3;
    } else if (headerSize >= 40 && headerSize <= 124 && dib.size() >= qsizetype(headerSize)) {
        width = qint32(le32(dib, 4));
        height = qint32(le32(dib, 8));
        bits = le16(dib, 14);
        compression = le32(dib, 16);
        colorsUsed = le32(dib, 32);
    } else {
        return {};
    }
    height = height < 0 ? -height : height;
    if (width <= 0 || height <= 0 || width * height > kMaxPixels)
        return {};
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return {};
    qint64 colors = colorsUsed ? qint64(colorsUsed) : bits <= 8 ? qint64(1) << bits : 0;
    if (colors > 65536)
        return {};
    qint64 masks = 0;
    if (headerSize == 40 && compression == 3)
        masks = 12;
    else if (headerSize == 40 && compression == 6)
        masks = 16;
    const qint64 offset = qint64(headerSize) + masks + colors * entrySize;
    const qint64 available = dib.size() - offset;
    if (available < 0)
        return {};
    if (compression == 0 || compression == 3 || compression == 6) {
        const qint64 stride = ((width * bits + 31) / 32) * 4;
        if (stride * height > available)
            return {};
    } else if (compression == 1 || compression == 2) {
        // A run-length pair paints at most 255 pixels.
        if (width * height > (available + 2) * 128)
            return {};
    } else {
        return {};
    }
    QByteArray file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    qToLittleEndian<quint32>(quint32(14 + dib.size()), file.data() + 2);
    qToLittleEndian<quint32>(quint32(14 + offset), file.data() + 10);
    file.append(dib);
    QImage image;
    image.loadFromData(file, "BMP");
    return image;
}

// An old device-dependent bitmap: rows top-down, each `widthBytes` long. Only the depths that
// carry no palette can be read without the device.
QImage readDdb(const RtfPicture &p)
{
    const qint64 width = p.picw, height = p.pich;
    if (width <= 0 || height <= 0 || width * height > kMaxPixels || p.planes != 1)
        return {};
    const int bits = p.bitsPixel;
    if (bits != 1 && bits != 24 && bits != 32)
        return {};
    const qint64 minStride = (width * bits + 7) / 8;
    const qint64 stride = p.widthBytes > 0 ? p.widthBytes : ((width * bits + 15) / 16) * 2;
    if (stride < minStride || stride * height > p.data.size())
        return {};
    const uchar *src = reinterpret_cast<const uchar *>(p.data.constData());
    if (bits == 1) {
        QImage image(int(width), int(height), QImage::Format_Mono);
        image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        for (int y = 0; y < height; ++y)
            std::copy_n(src + y * stride, minStride, image.scanLine(y));
        return image;
    }
    QImage image(int(width), int(height), QImage::Format_RGB32);
    const int bytes = bits / 8;
    for (int y = 0; y < height; ++y) {
        const uchar *row = src + y * stride;
        QRgb *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            out[x] = qRgb(row[x * bytes + 2], row[x * bytes + 1], row[x * bytes]);
    }
    return image;
}

QImage drawPlaceholder()
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(QColor(0xE8, 0xE8, 0xE8));
    QPainter painter(&image);
    painter.setPen(QColor(0xA0, 0xA0, 0xA0));
    painter.drawRect(0, 0, 31, 31);
    painter.drawLine(0, 0, 31, 31);
    painter.drawLine(0, 31, 31, 0);
    return image;
}

} // namespace

QImage decodePicture(const RtfPicture &picture)
{
    // The decoders report damage on the console: data without the format's signature is not
    // handed to them at all.
    switch (picture.kind) {
    case PictKind::Png:
        if (!picture.data.startsWith("\x89PNG\r\n\x1a\n"))
            return {};
        return readEncoded(picture.data, "PNG");
    case PictKind::Jpeg:
        if (!picture.data.startsWith("\xff\xd8"))
            return {};
        return readEncoded(picture.data, "JPEG");
    case PictKind::Dib:
        return readDib(picture.data);
    case PictKind::Ddb:
        return readDdb(picture);
    default:
        return {};
    }
}

QImage placeholderImage()
{
    static const QImage placeholder = drawPlaceholder();
    return placeholder;
}

QSizeF displaySize(const RtfPicture &picture, const QImage &image)
{
    QSizeF size;
    if (picture.goalw > 0 && picture.goalh > 0)
        size = QSizeF(picture.goalw / 15.0, picture.goalh / 15.0);
    else if (!image.isNull())
        size = QSizeF(image.size());
    else if (picture.kind == PictKind::Metafile && picture.picw > 0 && picture.pich > 0)
        size = QSizeF(picture.picw * 96.0 / 2540.0, picture.pich * 96.0 / 2540.0);
    else
        size = QSizeF(32, 32);
    size = QSizeF(size.width() * picture.scalex / 100.0, size.height() * picture.scaley / 100.0);
    return QSizeF(std::clamp(size.width(), 1.0, 10000.0), std::clamp(size.height(), 1.0, 10000.0));
}

} // namespace zuva::rtf
