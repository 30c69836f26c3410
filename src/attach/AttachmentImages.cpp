#include "AttachmentImages.h"

#include "common/PaintedIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace zuva {
namespace {

// Drawn on a 32 x 32 grid and scaled to the asked rectangle.
void draw(QPainter &p, int index)
{
    const QColor ink(0x33, 0x33, 0x33);
    switch (index) {
    case 1: { // a note card: a yellow card with ruled lines and a pin
        p.setPen(QPen(QColor(0x8a, 0x6d, 0x00), 1.2));
        p.setBrush(QColor(0xff, 0xe8, 0x7a));
        p.drawRoundedRect(QRectF(4, 6, 24, 21), 2, 2);
        p.setPen(QPen(QColor(0xb0, 0x8c, 0x10), 1.2));
        for (qreal y = 13; y <= 23; y += 4)
            p.drawLine(QPointF(8, y), QPointF(24, y));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xd9, 0x3b, 0x2b));
        p.drawEllipse(QPointF(16, 7), 3, 3);
        break;
    }
    case 2: { // a file: a sheet with a folded corner
        QPainterPath sheet;
        sheet.moveTo(7, 3);
        sheet.lineTo(20, 3);
        sheet.lineTo(26, 9);
        sheet.lineTo(26, 29);
        sheet.lineTo(7, 29);
        sheet.closeSubpath();
        p.setPen(QPen(QColor(0x2f, 0x5d, 0xa8), 1.2));
        p.setBrush(QColor(0xe8, 0xf1, 0xff));
        p.drawPath(sheet);
        p.setBrush(QColor(0xb8, 0xcf, 0xf2));
        p.drawPolygon(QPolygonF({QPointF(20, 3), QPointF(20, 9), QPointF(26, 9)}));
        for (qreal y = 14; y <= 24; y += 5)
            p.drawLine(QPointF(11, y), QPointF(22, y));
        break;
    }
    case 3: { // a writing guide: an open book with a pen
        p.setPen(QPen(QColor(0x1f, 0x6b, 0x3a), 1.2));
        p.setBrush(QColor(0xe4, 0xf5, 0xe8));
        QPainterPath left;
        left.moveTo(16, 9);
        left.cubicTo(12, 6, 7, 6, 3, 8);
        left.lineTo(3, 26);
        left.cubicTo(7, 24, 12, 24, 16, 27);
        left.closeSubpath();
        QPainterPath right;
        right.moveTo(16, 9);
        right.cubicTo(20, 6, 25, 6, 29, 8);
        right.lineTo(29, 26);
        right.cubicTo(25, 24, 20, 24, 16, 27);
        right.closeSubpath();
        p.drawPath(left);
        p.drawPath(right);
        p.setPen(QPen(QColor(0x1f, 0x6b, 0x3a), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(20, 20), QPointF(27, 3));
        break;
    }
    case 4: { // a voice recording: a microphone on its stand
        p.setPen(QPen(QColor(0x8e, 0x1b, 0x1b), 1.2));
        p.setBrush(QColor(0xf2, 0x5c, 0x54));
        p.drawRoundedRect(QRectF(11.5, 3, 9, 16), 4.5, 4.5);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0x8e, 0x1b, 0x1b), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(8, 8, 16, 16), 200 * 16, 140 * 16);
        p.drawLine(QPointF(16, 24), QPointF(16, 28));
        p.drawLine(QPointF(11, 28.5), QPointF(21, 28.5));
        break;
    }
    default:
        p.setPen(QPen(ink, 1.2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 3, 19, 26));
    }
}

} // namespace

QIcon AttachmentImages::icon(int index)
{
    return paintedIcon([index](QPainter &p) { draw(p, index); }, 32);
}

} // namespace zuva
