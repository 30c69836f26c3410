#include "LargeRtf.h"

#include "rtf/PictureToRtf.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

namespace zuva::bench {

namespace {

QByteArray hexEscaped(QRandomGenerator &random, int characters)
{
    QByteArray out;
    static const char digits[] = "0123456789abcdef";
    const auto escape = [&out](int byte) {
        out += "\\'";
        out += digits[byte >> 4];
        out += digits[byte & 15];
    };
    for (int i = 0; i < characters; ++i) {
        const int pick = random.bounded(40);
        if (pick == 0) { // full-width comma or full stop
            escape(0xA3);
            escape(0xAC);
        } else if (pick == 1) {
            escape(0xA1);
            escape(0xA3);
        } else {
            escape(0xB0 + random.bounded(0xD7 - 0xB0)); // the common characters of GB2312
            escape(0xA1 + random.bounded(0xFE - 0xA1));
        }
        if (i % 40 == 39)
            out += "\r\n"; // the control breaks long lines
    }
    return out;
}

QByteArray pngPicture()
{
    QImage image(160, 120, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor(240, 240, 230));
    for (int i = 0; i < 12; ++i)
        painter.fillRect(10 + i * 12, 110 - i * 8, 10, i * 8, QColor(40 + i * 15, 90, 160));
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QByteArray out = "{\\pict\\pngblip\\picw160\\pich120\\picwgoal2400\\pichgoal1800\r\n";
    const QByteArray hex = png.toHex();
    for (qsizetype i = 0; i < hex.size(); i += 128)
        out += hex.mid(i, 128) + "\r\n";
    return out + '}';
}

QByteArray dibPicture()
{
    QImage image(96, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 96; ++x)
            image.setPixel(x, y, qRgb(x * 2, y * 3, 128));
    }
    const QByteArray fragment = zuva::PictureToRtf(image);
    // The fragment is a document of its own; the body holds its picture group.
    return fragment.mid(7, fragment.size() - 8);
}

} // namespace

QByteArray largeRtfBody(qsizetype bytes)
{
    QRandomGenerator random(936);
    QByteArray rtf
        = "{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang1033\\deflangfe2052"
          "{\\fonttbl{\\f0\\fnil\\fprq2\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}"
          "{\\f1\\fswiss\\fcharset0 Arial;}{\\f2\\fnil\\fcharset134 \\'ba\\'da\\'cc\\'e5;}}\r\n"
          "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
          "{\\*\\generator Riched20 5.50.99.2050;}\\viewkind4\\uc1\\pard\\lang2052\\f0\\fs24 ";
    const QByteArray png = pngPicture();
    const QByteArray dib = dibPicture();
    int paragraph = 0;
    while (rtf.size() < bytes) {
        ++paragraph;
        if (paragraph % 30 == 0) {
            for (int row = 0; row < 4; ++row) {
                rtf += "\\trowd\\trgaph108\\trleft-"
                       "108\\cellx2000\\cellx4500\\cellx8000\r\n\\pard\\intbl ";
                for (int cell = 0; cell < 3; ++cell)
                    rtf += hexEscaped(random, 4 + random.bounded(8)) + "\\cell ";
                rtf += "\\row\r\n";
            }
            rtf += "\\pard\\fi480 ";
        }
        if (paragraph % 400 == 0)
            rtf += (paragraph % 800 == 0 ? dib : png) + "\\par\r\n";
        rtf += "\\pard\\fi480\\sa120 ";
        const int pieces = 3 + random.bounded(5);
        for (int p = 0; p < pieces; ++p) {
            switch (random.bounded(8)) {
            case 0:
                rtf += "\\b " + hexEscaped(random, 4 + random.bounded(6)) + "\\b0 ";
                break;
            case 1:
                rtf += "\\cf1 " + hexEscaped(random, 3 + random.bounded(6)) + "\\cf0 ";
                break;
            case 2:
                rtf += "\\f1 Word " + QByteArray::number(random.bounded(1000)) + " \\f0 ";
                break;
            case 3:
                rtf += "\\u8220?" + hexEscaped(random, 5) + "\\u8221?";
                break;
            case 4:
                rtf += "{\\field{\\*\\fldinst{HYPERLINK "
                       "\"http://example.com/\"}}{\\fldrslt{\\ul\\cf2 "
                    + hexEscaped(random, 4) + "}}}\\f0\\fs24 ";
                break;
            default:
                rtf += hexEscaped(random, 20 + random.bounded(60));
                break;
            }
        }
        rtf += "\\par\r\n";
    }
    return rtf + "}\r\n";
}

} // namespace zuva::bench
