/*
 * Builds a colour combo box. Each item has a swatch icon and its colour value as item data, and
 * the custom-colour entry carrying customMarker comes last. setColorValue selects the matching
 * item, or inserts a numbered item just before the custom entry so that entry stays last. sizeHint
 * widens the box to fit such numbers.
 */
#include "ColorBox.h"

#include "SettingValues.h"

#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace zuva {

QIcon colorSwatch(int value)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(colorFromValue(value));
    QPainter painter(&pixmap);
    painter.setPen(Qt::gray);
    // Shrinking the rect by one pixel keeps the one-pixel pen inside the 16×12 pixmap.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

ColorBox::ColorBox(QWidget *parent)
    : QComboBox(parent)
{
    static const std::pair<int, const char *> basic[] = {
        {0x000000, "黑色"},   {0x000080, "褐红色"}, {0x008000, "绿色"},   {0x008080, "橄榄色"},
        {0x800000, "深蓝色"}, {0x800080, "紫色"},   {0x808000, "青色"},   {0x808080, "灰色"},
        {0xC0C0C0, "银色"},   {0x0000FF, "红色"},   {0x00FF00, "酸橙色"}, {0x00FFFF, "黄色"},
        {0xFF0000, "蓝色"},   {0xFF00FF, "紫红色"}, {0xFFFF00, "浅绿色"}, {0xFFFFFF, "白色"},
    };
    for (const auto &[value, name] : basic)
        addItem(colorSwatch(value), tr(name), value);
    addItem(tr("其他颜色..."), customMarker);
}

void ColorBox::setColorValue(int value)
{
    // m_value is kept whether the colour was found or inserted.
    m_value = value;
    int index = findData(value);
    if (index < 0) {
        // With 17 items, index 16 puts the new colour before the custom entry. A later call with
        // the same value finds it instead of adding a duplicate.
        index = count() - 1;
        insertItem(index, colorSwatch(value), QStringLiteral("%1").arg(value), value);
    }
    setCurrentIndex(index);
}

QSize ColorBox::sizeHint() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Room for the icon, a 4-pixel gap and the widest decimal colour, 16777215.
    const QSize number(iconSize().width() + 4
                           + fontMetrics().horizontalAdvance(QString::number(0xFFFFFF)),
                       fontMetrics().height());
    return QComboBox::sizeHint().expandedTo(
        style()->sizeFromContents(QStyle::CT_ComboBox, &option, number, this));
}

} // namespace zuva
