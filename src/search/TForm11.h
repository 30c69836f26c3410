#pragma once

#include "LibrarySearch.h"

#include <QDialog>
#include <QTimer>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace zuva {

class TForm12;

// The search dialog: what to look for and where. It hands a search to the results window and
// closes; the box states stay from one showing to the next.
class TForm11 : public QDialog
{
    Q_OBJECT
public:
    // `mainWindow` places the results window; the dialog is centred on the screen.
    TForm11(TForm12 &results, QWidget *mainWindow);

    void Button1Click(); // 确定: starts a search
    void Button2Click(); // 取消
    void Button3Click(); // 查看搜索结果
    void CheckBox6Click();
    void CheckBox7Click();

    // The request the boxes and the text make.
    SearchRequest request() const;
    // The results window was closed while it listed rows: 查看搜索结果 shows from now on.
    void showResultsButton();

    QComboBox *searchText() const { return m_rzMRUComboBox1; }
    QCheckBox *checkBox(int number) const; // CheckBox1 to CheckBox7
    QPushButton *button(int number) const; // Button1 to Button3

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void Timer1Timer();
    void rememberText(const QString &text);

    TForm12 &m_results;
    QWidget *m_mainWindow;
    QComboBox *m_rzMRUComboBox1 = nullptr;
    QCheckBox *m_checkBoxes[7] {};
    QPushButton *m_buttons[3] {};
    QTimer m_timer1;
};

} // namespace zuva
