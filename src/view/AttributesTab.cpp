#include "AttributesTab.h"

#include "common/Named.h"
#include "settings/ColorBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace zuva {
QStringList AttributesTab::titleSizes()
{
    return {"5",  "5.5", "6.5", "7.5", "8",  "9",  "10", "10.5", "11", "12", "14",
            "16", "18",  "20",  "22",  "24", "26", "28", "36",   "48", "72"};
}

QList<QPair<QString, int>> AttributesTab::standardColors()
{
    // Windows colour values: red in the low byte.
    return {{tr("黑色"), 0x000000}, {tr("褐红"), 0x000080}, {tr("绿色"), 0x008000},
            {tr("橄榄"), 0x008080}, {tr("深蓝"), 0x800000}, {tr("紫色"), 0x800080},
            {tr("深青"), 0x808000}, {tr("灰色"), 0x808080}, {tr("银色"), 0xC0C0C0},
            {tr("红色"), 0x0000FF}, {tr("亮绿"), 0x00FF00}, {tr("黄色"), 0x00FFFF},
            {tr("蓝色"), 0xFF0000}, {tr("紫红"), 0xFF00FF}, {tr("青色"), 0xFFFF00},
            {tr("白色"), 0xFFFFFF}};
}

AttributesTab::AttributesTab(QWidget *parent)
    : QWidget(parent)
{
    auto *body = named(new QGroupBox(tr("正文相关")), "GroupBox1");
    m_checkBox5 = named(new QCheckBox(tr("参与文章合成")), "CheckBox5");
    m_checkBox8 = named(new QCheckBox(tr("自动回绕")), "CheckBox8");
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->addWidget(m_checkBox5);
    bodyLayout->addWidget(m_checkBox8);

    auto *title = named(new QGroupBox(tr("标题相关")), "GroupBox2");
    m_checkBox2 = named(new QCheckBox(tr("参与标题生成")), "CheckBox2");
    m_checkBox3 = named(new QCheckBox(tr("可删除")), "CheckBox3");
    m_fontBox = named(new QFontComboBox, "LMDRichFontComboBox1");
    m_comboBox2 = named(new QComboBox, "ComboBox2");
    m_comboBox2->setEditable(true);
    m_comboBox2->addItems(titleSizes());
    m_comboBox2->setCurrentText(QStringLiteral("12"));
    m_colorBox1 = named(new QComboBox, "ColorBox1");
    for (const auto &[name, value] : standardColors())
        m_colorBox1->addItem(colorSwatch(value), name, value);
    auto *titleLayout = new QFormLayout(title);
    auto *checks = new QHBoxLayout;
    checks->addWidget(m_checkBox2);
    checks->addWidget(m_checkBox3);
    titleLayout->addRow(checks);
    titleLayout->addRow(tr("标题字体："), m_fontBox);
    titleLayout->addRow(tr("标题字体大小："), m_comboBox2);
    titleLayout->addRow(tr("标题字体颜色："), m_colorBox1);

    m_button5 = named(new QPushButton(tr("保存设置")), "Button5");
    m_button5->hide();
    connect(m_button5, &QPushButton::clicked, this, &AttributesTab::storeRequested);

    for (QCheckBox *box : {m_checkBox5, m_checkBox8, m_checkBox2, m_checkBox3})
        box->setChecked(true);
    // A box set to another state runs its handler, as a click would.
    connect(m_checkBox5, &QCheckBox::toggled, this, [this](bool ticked) {
        if (ticked) {
            m_checkBox2->setEnabled(true);
        } else {
            m_checkBox2->setChecked(false);
            m_checkBox2->setEnabled(false);
        }
        Q_EMIT outflagClicked(ticked);
    });
    connect(m_checkBox8, &QCheckBox::toggled, this, &AttributesTab::wrapClicked);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(body);
    layout->addWidget(title, 1);
    layout->addWidget(buildStatistics());
    layout->addWidget(m_button5);
}

QGroupBox *AttributesTab::buildStatistics()
{
    auto *group = named(new QGroupBox(tr(" 印刷符号统计 ")), "GroupBox4");
    auto *grid = new QGridLayout(group);
    m_speedButton8 = named(new QToolButton(group), "SpeedButton8");
    m_speedButton8->setText(tr("符号合计"));
    m_speedButton8->setToolTip(tr("刷新统计数据"));
    connect(m_speedButton8, &QToolButton::clicked, this, &AttributesTab::statisticsRequested);
    const char *names[6] = {"Edit6", "Edit7", "Edit8", "Edit9", "Edit10", "Edit11"};
    const QString labels[6]
        = {QString(), tr("汉字"), tr("字符"), tr("标题"), tr("正文"), tr("行数")};
    for (int i = 0; i < 6; ++i) {
        m_statistics[i] = named(new QLineEdit(QStringLiteral("0"), group), names[i]);
        m_statistics[i]->setReadOnly(true);
        m_statistics[i]->setMaximumWidth(80);
        // A long body's counts run to six digits; a small window must not cut them.
        m_statistics[i]->setMinimumWidth(
            m_statistics[i]->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 8);
        if (i == 0)
            grid->addWidget(m_speedButton8, 0, 0);
        else
            grid->addWidget(new QLabel(labels[i], group), i, 0);
        grid->addWidget(m_statistics[i], i, 1);
    }
    m_memo1 = named(new QPlainTextEdit(group), "Memo1");
    m_memo1->setPlainText(tr("用于与字词典\n程序传递数据"));
    m_memo1->hide();
    return group;
}

void AttributesTab::showStatistics(const SectionStatistics &s)
{
    const int values[6] = {s.total, s.chinese, s.characters, s.title, s.body, s.lines};
    for (int i = 0; i < 6; ++i)
        m_statistics[i]->setText(QString::number(values[i]));
}

void AttributesTab::showLines(int lines)
{
    m_statistics[5]->setText(QString::number(lines));
}

SectionStatistics AttributesTab::statistics() const
{
    auto value = [this](int i) {
        return m_statistics[i]->text().toInt();
    };
    return {value(0), value(1), value(2), value(3), value(4), value(5)};
}

void AttributesTab::prepareFor(bool isRoot)
{
    m_checkBox5->setEnabled(!isRoot);
    m_checkBox3->setEnabled(!isRoot);
    m_checkBox2->setEnabled(m_checkBox5->isChecked());
}

void AttributesTab::showAttributes(const SectionAttributes &a)
{
    m_checkBox3->setChecked(a.deleteable);
    m_fontBox->setCurrentFont(QFont(a.font));
    m_fontBox->setEditText(a.font);
    m_comboBox2->setCurrentText(QString::number(a.fontSize));
    selectColor(a.fontColor);
    m_checkBox5->setChecked(a.outflag);
    m_checkBox8->setChecked(a.wrap);
    m_checkBox2->setChecked(a.titalFlag);
}

void AttributesTab::selectColor(int value)
{
    int at = m_colorBox1->findData(value);
    if (at < 0) {
        m_colorBox1->addItem(colorSwatch(value), tr("自定义"), value);
        at = m_colorBox1->count() - 1;
    }
    m_colorBox1->setCurrentIndex(at);
}

SectionAttributes AttributesTab::attributes() const
{
    SectionAttributes a;
    a.deleteable = m_checkBox3->isChecked();
    a.outflag = m_checkBox5->isChecked();
    a.wrap = m_checkBox8->isChecked();
    a.titalFlag = m_checkBox2->isChecked();
    a.font = m_fontBox->currentText();
    a.fontSize = SectionAttributes::fontSizeFromText(m_comboBox2->currentText());
    a.fontColor = m_colorBox1->currentData().toInt();
    return a;
}

} // namespace zuva
