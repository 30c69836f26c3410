#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace zuva {

// The about box: the program's title, its makers' particulars and their links, shown modally
// from the main window's "关于..." command.
class TAboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent = nullptr);

    // Shows the box centred on its parent, modally through the dialog layer.
    int showModal();

    void Label1Click();
    void Label10Click();
    void Label3Click();
    void Label8Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    QLabel *link(const char *name, const QString &text);

    QLabel *m_label7 = nullptr;
    QLabel *m_label2 = nullptr;
    QLabel *m_label6 = nullptr;
    QLabel *m_label4 = nullptr;
    QLabel *m_label1 = nullptr;
    QLabel *m_label10 = nullptr;
    QLabel *m_label3 = nullptr;
    QLabel *m_label8 = nullptr;
};

} // namespace zuva
