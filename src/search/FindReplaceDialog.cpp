/*
 * Builds the shared find-and-replace window as a grid: find and replacement edits in the middle
 * column, the two option boxes below them, and the buttons on the right. The Find and Replace
 * buttons call the pure virtual Button1Click and Button3Click, so each subclass decides what a
 * find or a replace does, reading the texts and options through the getters when it runs. Cancel
 * only rejects the dialog.
 */
#include "FindReplaceDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace zuva {

namespace {

// Sets the object name and returns the same pointer with its type, so a widget can be made, named
// and stored in one expression.
template<typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

FindReplaceDialog::FindReplaceDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(tr("查找/替换"));
    auto *label1 = named(new QLabel(tr("查找内容")), "Label1");
    m_edit1 = named(new QLineEdit, "Edit1");
    label1->setBuddy(m_edit1);
    auto *label2 = named(new QLabel(tr("替换内容")), "Label2");
    m_edit2 = named(new QLineEdit, "Edit2");
    label2->setBuddy(m_edit2);
    m_checkBox1 = named(new QCheckBox(tr("全字匹配(&W)")), "CheckBox1");
    m_checkBox2 = named(new QCheckBox(tr("区分大小写(&C)")), "CheckBox2");

    // Every find runs forward, so the direction stays out of sight.
    auto *groupBox1 = named(new QGroupBox(tr("方向")), "GroupBox1");
    // The radio buttons are still built, with down checked. Once the box is hidden, its grid row
    // takes no space.
    auto *up = new QRadioButton(tr("向上(&U)"), groupBox1);
    auto *down = new QRadioButton(tr("向下(&D)"), groupBox1);
    down->setChecked(true);
    auto *directions = new QHBoxLayout(groupBox1);
    directions->addWidget(up);
    directions->addWidget(down);
    groupBox1->hide();

    auto *button1 = named(new QPushButton(tr("查找")), "Button1");
    auto *button3 = named(new QPushButton(tr("查找->替换")), "Button3");
    auto *button2 = named(new QPushButton(tr("取消")), "Button2");
    // Enter in either edit therefore runs a find, never a replace.
    button1->setDefault(true);
    // The pure virtuals are called from lambdas at click time, when the subclass object is
    // complete, so the call reaches its override.
    connect(button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    // Rejecting hides the dialog without destroying it, so the edits and boxes keep their
    // contents.
    connect(button2, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QGridLayout(this);
    layout->addWidget(label1, 0, 0);
    layout->addWidget(m_edit1, 0, 1);
    layout->addWidget(button1, 0, 2);
    layout->addWidget(label2, 1, 0);
    layout->addWidget(m_edit2, 1, 1);
    layout->addWidget(button3, 1, 2);
    layout->addWidget(m_checkBox1, 2, 1);
    layout->addWidget(button2, 2, 2);
    layout->addWidget(m_checkBox2, 3, 1);
    layout->addWidget(groupBox1, 4, 1);
    // Only the edits' column stretches; labels and buttons keep their natural width.
    layout->setColumnStretch(1, 1);
}

QString FindReplaceDialog::findText() const
{
    return m_edit1->text();
}

QString FindReplaceDialog::replacementText() const
{
    return m_edit2->text();
}

BodyFindOptions FindReplaceDialog::options() const
{
    // Positional: whole word first, then match case, in the order of the struct's fields; swapping
    // either order swaps the options silently.
    return {m_checkBox1->isChecked(), m_checkBox2->isChecked()};
}

void FindReplaceDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs on every showing, after the base class has handled the event.
    m_edit1->setFocus();
}

} // namespace zuva
