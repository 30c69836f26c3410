#pragma once

#include "FindReplace.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace zuva {

// The find-and-replace dialog's controls, shared by the main window's and the attachment
// editor's: the texts and boxes keep their state from one showing to the next.
class FindReplaceDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FindReplaceDialog(QWidget *parent = nullptr);

    QString findText() const;
    QString replacementText() const;
    // Read from the boxes at the moment of each find.
    BodyFindOptions options() const;

    virtual void Button1Click() = 0; // 查找
    virtual void Button3Click() = 0; // 查找->替换

protected:
    void showEvent(QShowEvent *event) override;

    QLineEdit *m_edit1 = nullptr;
    QLineEdit *m_edit2 = nullptr;
    QCheckBox *m_checkBox1 = nullptr;
    QCheckBox *m_checkBox2 = nullptr;
};

} // namespace zuva
