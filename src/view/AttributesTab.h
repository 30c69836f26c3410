#pragma once

#include "SectionAttributes.h"
#include "SectionStatistics.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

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

    // The six statistics boxes (Edit6 to Edit11).
    void showStatistics(const SectionStatistics &statistics);
    void showLines(int lines); // Edit11 alone
    SectionStatistics statistics() const;
    // Memo1: the hidden memo that carries a selection to the statistics and the dictionaries.
    QPlainTextEdit *memo() const { return m_memo1; }

    static QStringList titleSizes();
    // The colour box: the standard colours by name, then the section's own when it is none of them.
    static QList<QPair<QString, int>> standardColors();

signals:
    void outflagClicked(bool ticked); // CheckBox5Click
    void wrapClicked(bool ticked); // CheckBox8Click
    void storeRequested(); // Button5Click
    void statisticsRequested(); // SpeedButton8Click

private:
    void selectColor(int value);
    QGroupBox *buildStatistics();

    QCheckBox *m_checkBox5 = nullptr;
    QCheckBox *m_checkBox8 = nullptr;
    QCheckBox *m_checkBox2 = nullptr;
    QCheckBox *m_checkBox3 = nullptr;
    QFontComboBox *m_fontBox = nullptr;
    QComboBox *m_comboBox2 = nullptr;
    QComboBox *m_colorBox1 = nullptr;
    QPushButton *m_button5 = nullptr;
    QToolButton *m_speedButton8 = nullptr;
    QLineEdit *m_statistics[6] = {}; // Edit6 .. Edit11
    QPlainTextEdit *m_memo1 = nullptr;
};

} // namespace zuva
