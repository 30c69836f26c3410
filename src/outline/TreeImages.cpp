#include "TreeImages.h"

#include "SectionTree.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace zuva {
namespace {

constexpr int side = 16;

QPixmap page(const QColor &paper, const QColor &ink, bool folded)
{
    QPixmap pm(side, side);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath sheet;
    sheet.moveTo(3.5, 1.5);
    sheet.lineTo(folded ? 9.5 : 12.5, 1.5);
    sheet.lineTo(12.5, folded ? 4.5 : 1.5);
    sheet.lineTo(12.5, 14.5);
    sheet.lineTo(3.5, 14.5);
    sheet.closeSubpath();
    p.setPen(QPen(ink, 1));
    p.setBrush(paper);
    p.drawPath(sheet);
    for (int y = 5; y <= 12; y += 2)
        p.drawLine(QPointF(5.5, y + 0.5), QPointF(10.5, y + 0.5));
    return pm;
}

void clip(QPixmap &pm)
{
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x2f, 0x5d, 0xa8), 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(10.5, 6.5, 3.5, 8), 1.7, 1.7);
}

QPixmap book()
{
    QPixmap pm(side, side);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x5a, 0x2e, 0x0e), 1));
    p.setBrush(QColor(0xb5, 0x53, 0x1f));
    p.drawRoundedRect(QRectF(2.5, 1.5, 11, 13), 1.5, 1.5);
    p.setBrush(QColor(0xf4, 0xe8, 0xd0));
    p.drawRect(QRectF(4.5, 3.5, 7, 3));
    return pm;
}

QPixmap image(int index)
{
    static QHash<int, QPixmap> cache;
    if (const auto it = cache.constFind(index); it != cache.constEnd())
        return *it;
    QPixmap pm;
    switch (index) {
    case 0:
        pm = book();
        break;
    case 4:
        pm = page(QColor(0xff, 0xf3, 0xb0), QColor(0x6b, 0x55, 0x00), true);
        break;
    case 9:
        pm = page(Qt::white, QColor(0x40, 0x40, 0x40), true);
        clip(pm);
        break;
    case 10:
        pm = page(QColor(0xe6, 0xe6, 0xe6), QColor(0x9a, 0x9a, 0x9a), true);
        break;
    case 11:
        pm = page(QColor(0xe6, 0xe6, 0xe6), QColor(0x9a, 0x9a, 0x9a), true);
        clip(pm);
        break;
    default:
        pm = page(Qt::white, QColor(0x40, 0x40, 0x40), true);
    }
    cache.insert(index, pm);
    return pm;
}

} // namespace

QIcon TreeImages::icon(int index, int selectedIndex)
{
    QIcon icon(image(index));
    icon.addPixmap(image(selectedIndex), QIcon::Selected);
    return icon;
}

QVariant TreeIconModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DecorationRole)
        return QIdentityProxyModel::data(index, role);
    return TreeImages::icon(
        QIdentityProxyModel::data(index, SectionTree::ImageRole).toInt(),
        QIdentityProxyModel::data(index, SectionTree::SelectedImageRole).toInt());
}

} // namespace zuva
