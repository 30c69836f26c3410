/*
 * Builds the search dialog in code and turns its text and seven boxes into a SearchRequest.
 * Button1 hands the request to the results window, closes the dialog and starts the single-shot
 * Timer1, whose Timer1Timer shows that window and begins the search. Button3 stays hidden until
 * the results window reports closedWithResults. The box states and the history stay from one
 * showing to the next.
 */
#include "TForm11.h"

#include "TForm12.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace zuva {

// Stays on top; with CustomizeWindowHint only a title bar is asked for, without the usual
// title-bar buttons.
TForm11::TForm11(TForm12 &results, QWidget *mainWindow)
    : QDialog(mainWindow,
              Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_results(results)
    , m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("Form11"));
    setWindowTitle(tr("搜索"));
    setModal(false);
    build();
    m_timer1.setObjectName(QStringLiteral("Timer1"));
    // One millisecond, single shot: Button1Click starts it just before close(), so Timer1Timer
    // runs only after the dialog has gone.
    m_timer1.setInterval(1);
    m_timer1.setSingleShot(true);
    connect(&m_timer1, &QTimer::timeout, this, &TForm11::Timer1Timer);
    connect(&m_results, &TForm12::closedWithResults, this, &TForm11::showResultsButton);
}

void TForm11::build()
{
    auto *layout = new QVBoxLayout(this);
    auto *textRow = new QHBoxLayout;
    auto *label = new QLabel(tr("搜索内容："), this);
    m_rzMRUComboBox1 = new QComboBox(this);
    m_rzMRUComboBox1->setObjectName(QStringLiteral("RzMRUComboBox1"));
    m_rzMRUComboBox1->setEditable(true);
    // The box never adds typed text by itself; rememberText puts the text first only when a search
    // starts.
    m_rzMRUComboBox1->setInsertPolicy(QComboBox::NoInsert);
    m_rzMRUComboBox1->setMinimumWidth(260);
    // The history lives for the run only; its one context command drops the shown entry.
    auto *remove = new QAction(tr("&Remove item from history list"), m_rzMRUComboBox1);
    remove->setObjectName(QStringLiteral("RemoveHistoryItem"));
    // Drops the entry equal to the shown text, if there is one, and empties the edit field either
    // way.
    connect(remove, &QAction::triggered, this, [this] {
        const int index = m_rzMRUComboBox1->findText(m_rzMRUComboBox1->currentText());
        if (index >= 0)
            m_rzMRUComboBox1->removeItem(index);
        m_rzMRUComboBox1->setEditText(QString());
    });
    m_rzMRUComboBox1->lineEdit()->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_rzMRUComboBox1->lineEdit()->addAction(remove);
    label->setBuddy(m_rzMRUComboBox1);
    textRow->addWidget(label);
    textRow->addWidget(m_rzMRUComboBox1, 1);
    layout->addLayout(textRow);

    const char *captions[7]
        = {"在文档正文中搜索", "在笔记卡片中搜索", "在相关资料中搜索", "在写作指南中搜索",
           "区分大小写",       "RTF 格式",         "Word 格式"};
    // Box i+1 takes captions[i] and ticked[i], so boxes 1, 2, 6 and 7 start ticked. The first four
    // go in the first group and the last three in the second; request() reads the boxes by this
    // index.
    const bool ticked[7] = {true, true, false, false, false, true, true};
    auto *where = new QGroupBox(tr("搜索位置："), this);
    auto *whereLayout = new QVBoxLayout(where);
    auto *choose = new QGroupBox(tr("选择："), this);
    auto *chooseLayout = new QVBoxLayout(choose);
    for (int i = 0; i < 7; ++i) {
        auto *box = new QCheckBox(tr(captions[i]), i < 4 ? where : choose);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        box->setChecked(ticked[i]);
        (i < 4 ? whereLayout : chooseLayout)->addWidget(box);
        m_checkBoxes[i] = box;
    }
    connect(m_checkBoxes[5], &QCheckBox::clicked, this, &TForm11::CheckBox6Click);
    connect(m_checkBoxes[6], &QCheckBox::clicked, this, &TForm11::CheckBox7Click);
    auto *groups = new QHBoxLayout;
    groups->addWidget(where);
    groups->addWidget(choose);
    layout->addLayout(groups);

    auto *buttons = new QHBoxLayout;
    const char *buttonCaptions[3] = {"确定", "取消", "查看搜索结果"};
    buttons->addStretch();
    for (int i = 0; i < 3; ++i) {
        auto *button = new QPushButton(tr(buttonCaptions[i]), this);
        button->setObjectName(QStringLiteral("Button%1").arg(i + 1));
        // Only Button1 is the default, so Enter starts a search.
        button->setAutoDefault(i == 0);
        button->setDefault(i == 0);
        buttons->addWidget(button);
        m_buttons[i] = button;
    }
    m_buttons[2]->setVisible(false);
    connect(m_buttons[0], &QPushButton::clicked, this, &TForm11::Button1Click);
    connect(m_buttons[1], &QPushButton::clicked, this, &TForm11::Button2Click);
    connect(m_buttons[2], &QPushButton::clicked, this, &TForm11::Button3Click);
    layout->addLayout(buttons);
}

QCheckBox *TForm11::checkBox(int number) const
{
    return number >= 1 && number <= 7 ? m_checkBoxes[number - 1] : nullptr;
}

QPushButton *TForm11::button(int number) const
{
    return number >= 1 && number <= 3 ? m_buttons[number - 1] : nullptr;
}

void TForm11::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred on the available area of the dialog's screen at every showing; skipped when no
    // screen is known.
    if (const QScreen *s = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
    m_rzMRUComboBox1->setFocus();
}

void TForm11::CheckBox6Click()
{
    // A click that unticks box 6 ticks box 7, and the handler below does the reverse, so after a
    // click rtf and word are not both false.
    if (!m_checkBoxes[5]->isChecked())
        m_checkBoxes[6]->setChecked(true);
}

void TForm11::CheckBox7Click()
{
    if (!m_checkBoxes[6]->isChecked())
        m_checkBoxes[5]->setChecked(true);
}

SearchRequest TForm11::request() const
{
    SearchRequest r;
    r.text = m_rzMRUComboBox1->currentText();
    r.documents = m_checkBoxes[0]->isChecked();
    r.noteCards = m_checkBoxes[1]->isChecked();
    r.materials = m_checkBoxes[2]->isChecked();
    r.guides = m_checkBoxes[3]->isChecked();
    r.matchCase = m_checkBoxes[4]->isChecked();
    r.rtf = m_checkBoxes[5]->isChecked();
    r.word = m_checkBoxes[6]->isChecked();
    return r;
}

void TForm11::rememberText(const QString &text)
{
    // Matching is exact and case-sensitive: with history [b, a], remembering "a" gives [a, b],
    // while "A" would be added as a new first entry.
    const int known = m_rzMRUComboBox1->findText(text);
    if (known >= 0)
        m_rzMRUComboBox1->removeItem(known);
    m_rzMRUComboBox1->insertItem(0, text);
    m_rzMRUComboBox1->setCurrentIndex(0);
}

void TForm11::Button1Click()
{
    m_rzMRUComboBox1->setFocus();
    const SearchRequest r = request();
    // An empty text leaves the dialog open, remembers nothing and starts nothing.
    if (r.text.isEmpty())
        return;
    rememberText(r.text);
    // setRequest stops any running search and empties the lists before the timer shows the window
    // and starts the new search.
    m_results.setRequest(r);
    m_timer1.start();
    close();
}

void TForm11::Button2Click()
{
    close();
}

void TForm11::Button3Click()
{
    m_results.showPlaced(m_mainWindow);
}

void TForm11::Timer1Timer()
{
    m_results.showPlaced(m_mainWindow);
    m_results.beginSearch();
}

void TForm11::showResultsButton()
{
    m_buttons[2]->setVisible(true);
}

} // namespace zuva
