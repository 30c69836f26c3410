#pragma once

#include "SectionAttributes.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QGroupBox;
class QPushButton;

namespace zuva {

// The attribute tab of the attachment panel: how the shown section takes part when the
// authoring product composes the article, and the font of its title.
class AttributesTab : public QWidget
{
    Q_OBJECT
public:
    explicit AttributesTab(QWidget *parent = nullptr);

    // A section is about to be shown: the boxes that make no sense on the root are locked.
    void prepareFor(bool isRoot);
    // GetAttribute: the boxes take the section's values, in the order that lets the composition
    // box correct the title box before the title box is set.
    void showAttributes(const SectionAttributes &attributes);
    // What the boxes hold now; a size that is no number throws.
    SectionAttributes attributes() const;

    static QStringList titleSizes();
    // The colour box: the standard colours by name, then the section's own when it is none of them.
    static QList<QPair<QString, int>> standardColors();

signals:
    void outflagClicked(bool ticked); // CheckBox5Click
    void wrapClicked(bool ticked); // CheckBox8Click
    void storeRequested(); // Button5Click

private:
    void selectColor(int value);

    QCheckBox *m_checkBox5 = nullptr;
    QCheckBox *m_checkBox8 = nullptr;
    QCheckBox *m_checkBox2 = nullptr;
    QCheckBox *m_checkBox3 = nullptr;
    QFontComboBox *m_fontBox = nullptr;
    QComboBox *m_comboBox2 = nullptr;
    QComboBox *m_colorBox1 = nullptr;
    QPushButton *m_button5 = nullptr;
};

} // namespace zuva
