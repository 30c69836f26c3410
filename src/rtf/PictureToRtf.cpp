#include "PictureToRtf.h"

#include "common/ByteOrder.h"

#include <QImage>

namespace zuva {

QByteArray PictureToRtf(const QImage &source)
{
    if (source.isNull())
        return {};
    QImage image;
    int bits = 24;
    switch (source.format()) {
    case QImage::Format_Mono:
        image = source;
        bits = 1;
        break;
    case QImage::Format_MonoLSB:
        image = source.convertToFormat(QImage::Format_Mono);
        bits = 1;
        break;
    case QImage::Format_Indexed8:
        image = source;
        bits = 8;
        break;
    case QImage::Format_Grayscale8: {
        image = source.convertToFormat(QImage::Format_Indexed8, [] {
            QList<QRgb> grey;
            for (int i = 0; i < 256; ++i)
                grey.append(qRgb(i, i, i));
            return grey;
        }());
        bits = 8;
        break;
    }
    default:
        if (source.hasAlphaChannel()) {
            image = source.convertToFormat(QImage::Format_ARGB32);
            bits = 32;
        } else {
            image = source.convertToFormat(QImage::Format_RGB32);
            bits = 24;
        }
        break;
    }
    const int width = image.width();
    const int height = image.height();
    const QList<QRgb> palette = bits <= 8 ? image.colorTable() : QList<QRgb>();
    const qsizetype stride = ((qsizetype(width) * bits + 31) / 32) * 4;

    QByteArray dib;
    dib.reserve(40 + palette.size() * 4 + stride * height);
    appendLittleEndian32(dib, 40);
    appendLittleEndian32(dib, quint32(width));
    appendLittleEndian32(dib, quint32(height)); // positive: rows bottom-up
    appendLittleEndian16(dib, 1);
    appendLittleEndian16(dib, quint16(bits));
    appendLittleEndian32(dib, 0); // no compression
    appendLittleEndian32(dib, quint32(stride * height));
    appendLittleEndian32(dib, quint32(image.dotsPerMeterX()));
    appendLittleEndian32(dib, quint32(image.dotsPerMeterY()));
    appendLittleEndian32(dib, quint32(palette.size()));
    appendLittleEndian32(dib, 0);
    for (QRgb c : palette) {
        const char entry[4] = {char(qBlue(c)), char(qGreen(c)), char(qRed(c)), 0};
        dib.append(entry, 4);
    }
    QByteArray row(stride, '\0');
    for (int y = height - 1; y >= 0; --y) {
        const uchar *line = image.constScanLine(y);
        char *out = row.data();
        if (bits == 1 || bits == 8) {
            std::copy_n(line, (qsizetype(width) * bits + 7) / 8, out);
        } else {
            const QRgb *pixels = reinterpret_cast<const QRgb *>(line);
            for (int x = 0; x < width; ++x) {
                const QRgb p = pixels[x];
                *out++ = char(qBlue(p));
                *out++ = char(qGreen(p));
                *out++ = char(qRed(p));
                if (bits == 32)
                    *out++ = char(qAlpha(p));
            }
        }
        dib.append(row);
    }
    return "{\\rtf1 {\\pict\\dibitmap " + dib.toHex().toUpper() + " }}";
}

} // namespace zuva
