#pragma once

#include <QWidget>

class QLineEdit;
class QRadioButton;

namespace zuva {

// The find bar under the section tree: a title fragment and a direction.
class FindBar : public QWidget
{
    Q_OBJECT
public:
    explicit FindBar(QWidget *parent = nullptr);

    void showAndFocus(); // SpeedButton7Click
    QString text() const;
    bool forward() const;

signals:
    void findRequested(const QString &text, bool forward); // Button6Click

private:
    QLineEdit *m_edit3 = nullptr;
    QRadioButton *m_radioButton1 = nullptr;
    QRadioButton *m_radioButton2 = nullptr;
};

} // namespace zuva
