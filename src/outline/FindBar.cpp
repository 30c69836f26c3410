#include "FindBar.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace zuva {

FindBar::FindBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Panel5"));
    m_edit3 = new QLineEdit;
    m_edit3->setObjectName(QStringLiteral("Edit3"));
    m_radioButton1 = new QRadioButton(tr("向下"));
    m_radioButton1->setObjectName(QStringLiteral("RadioButton1"));
    m_radioButton1->setChecked(true);
    m_radioButton2 = new QRadioButton(tr("向上"));
    m_radioButton2->setObjectName(QStringLiteral("RadioButton2"));
    auto *button6 = new QPushButton(tr("查找"));
    button6->setObjectName(QStringLiteral("Button6"));
    auto *button7 = new QPushButton(tr("结束"));
    button7->setObjectName(QStringLiteral("Button7"));
    connect(button6, &QPushButton::clicked, this,
            [this] { Q_EMIT findRequested(text(), forward()); });
    connect(m_edit3, &QLineEdit::returnPressed, button6, &QPushButton::click);
    connect(button7, &QPushButton::clicked, this, &QWidget::hide);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_edit3, 0, 0, 1, 4);
    layout->addWidget(m_radioButton1, 1, 0);
    layout->addWidget(m_radioButton2, 1, 1);
    layout->addWidget(button6, 1, 2);
    layout->addWidget(button7, 1, 3);
    hide();
}

void FindBar::showAndFocus()
{
    show();
    m_edit3->setFocus();
}

QString FindBar::text() const
{
    return m_edit3->text();
}

bool FindBar::forward() const
{
    return m_radioButton1->isChecked();
}

} // namespace zuva
