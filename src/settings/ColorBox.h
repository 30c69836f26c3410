#pragma once

#include <QComboBox>
#include <QIcon>

namespace zuva {

// A small square of a colour, with a border, for colour lists.
QIcon colorSwatch(int value);

// A colour chooser in a drop-down list: the sixteen basic colours, then any other colour chosen
// through the colour dialog. Values are Windows colour values.
class ColorBox : public QComboBox
{
    Q_OBJECT
public:
    explicit ColorBox(QWidget *parent = nullptr);

    static constexpr int customMarker = -1;
    bool isCustomItem(int index) const { return itemData(index).toInt() == customMarker; }
    int colorValue() const { return m_value; }
    void setColorValue(int value);

    // Room for the longest number a colour without a name may show, which comes after the box
    // was laid out.
    QSize sizeHint() const override;

private:
    int m_value = 0;
};

} // namespace zuva
