#include "rtf/PictureToRtf.h"

#include "rtf/RtfReader.h"

#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <QtEndian>
#include <gtest/gtest.h>

using zuva::PictureToRtf;

namespace {

QByteArray dibOf(const QByteArray &fragment)
{
    const QByteArray head = "{\\rtf1 {\\pict\\dibitmap ";
    const QByteArray tail = " }}";
    if (!fragment.startsWith(head) || !fragment.endsWith(tail))
        return {};
    const QByteArray hex = fragment.mid(head.size(), fragment.size() - head.size() - tail.size());
    for (char c : hex) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return {};
    }
    return QByteArray::fromHex(hex);
}

QImage readBack(const QByteArray &fragment)
{
    QTextDocument doc;
    zuva::RtfReader::toDocument(fragment, doc);
    const QTextCharFormat f = doc.begin().begin().fragment().charFormat();
    if (!f.isImageFormat())
        return {};
    return doc.resource(QTextDocument::ImageResource, QUrl(f.toImageFormat().name()))
        .value<QImage>();
}

} // namespace

TEST(RtfPictureToRtf, WritesBitmapInItsOwnDepth)
{
    QImage rgb(3, 2, QImage::Format_RGB32);
    rgb.fill(qRgb(1, 2, 3));
    rgb.setPixel(0, 1, qRgb(0xAA, 0xBB, 0xCC)); // bottom-left: the first pixel written

    QImage mono(9, 2, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mono.fill(1);
    mono.setPixel(8, 0, 0);

    QImage indexed(2, 2, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)});
    indexed.fill(2);

    QImage alpha(2, 1, QImage::Format_ARGB32);
    alpha.fill(qRgba(10, 20, 30, 128));

    struct Case
    {
        const char *name;
        QImage image;
        int bits;
        int colors;
        int stride;
    };
    const Case cases[] = {
        {"rgb", rgb, 24, 0, 12},
        {"mono", mono, 1, 2, 4},
        {"indexed", indexed, 8, 3, 4},
        {"alpha", alpha, 32, 0, 8},
        {"grey", QImage(5, 1, QImage::Format_Grayscale8), 8, 256, 8},
    };
    for (const Case &c : cases) {
        const QByteArray dib = dibOf(PictureToRtf(c.image));
        ASSERT_FALSE(dib.isEmpty()) << c.name;
        const char *h = dib.constData();
        EXPECT_EQ(qFromLittleEndian<quint32>(h), 40u) << c.name;
        EXPECT_EQ(qFromLittleEndian<qint32>(h + 4), c.image.width()) << c.name;
        EXPECT_EQ(qFromLittleEndian<qint32>(h + 8), c.image.height()) << c.name;
        EXPECT_EQ(qFromLittleEndian<quint16>(h + 14), c.bits) << c.name;
        EXPECT_EQ(qFromLittleEndian<quint32>(h + 32), quint32(c.colors)) << c.name;
        EXPECT_EQ(dib.size(), 40 + 4 * c.colors + c.stride * c.image.height()) << c.name;
    }

    const QByteArray rgbDib = dibOf(PictureToRtf(rgb));
    EXPECT_EQ(rgbDib.mid(40, 3), QByteArray("\xCC\xBB\xAA"));
    const QByteArray monoDib = dibOf(PictureToRtf(mono));
    EXPECT_EQ(monoDib.mid(48 + 4, 2), QByteArray("\xFF\x7F")); // top row, last, after bottom
}

TEST(RtfPictureToRtf, ReadsBackToTheSameImage)
{
    QImage rgb(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x)
            rgb.setPixel(x, y, qRgb(x * 40, y * 80, 7));
    }
    QImage mono(10, 3, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mono.fill(0);
    mono.setPixel(9, 2, 1);
    QImage indexed(3, 2, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(255, 0, 0), qRgb(0, 255, 0)});
    indexed.fill(0);
    indexed.setPixel(2, 1, 1);
    const QImage jpegLike = rgb.convertToFormat(QImage::Format_RGB888);

    for (const QImage &image : {rgb, mono, indexed, jpegLike}) {
        const QImage back = readBack(PictureToRtf(image));
        ASSERT_EQ(back.size(), image.size());
        EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32),
                  image.convertToFormat(QImage::Format_RGB32));
    }
    EXPECT_TRUE(PictureToRtf(QImage()).isEmpty());
}
