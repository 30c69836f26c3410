#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTextEdit;

namespace zuva {

class ColorBox;
class Settings;

// The settings dialog ("系统设置"): editor, output and paragraph-style settings of the session,
// saved into the document database, and the hidden data-source page of the version check.
// Its controls show the Settings model; every change goes to the model first.
class TForm10 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm10(Settings &settings, QWidget *parent = nullptr);

    // Shows the dialog modally through the dialog layer, after preparing it as every showing does.
    int showModal();
    void FormShow();

    // The data-source page: choose a document file (true when one was chosen), test, upgrade.
    bool Button5Click();
    void Button6Click();
    void Button10Click();

    void Button1Click(); // 确定
    void Button2Click(); // 取消
    void Button3Click(); // 应用
    void Button4Click(); // 还原为默认值
    void Button7Click(); // 应用于缺省正文
    void Button8Click(); // 应用于全部栏目标题

    static QString fileFilter();

private:
    void build();
    QWidget *buildEditorPage();
    QWidget *buildOutputPage();
    QWidget *buildStylePage();
    QWidget *buildDataSourcePage();
    QLayout *buildButtonRow();
    void connectControls();
    void refresh();
    bool run(const std::function<void()> &step); // shows an error's text; false when it failed
    void pickColor(ColorBox *box, bool background);

    Settings &m_settings;
    bool m_refreshing = false;

    QTabWidget *m_pages = nullptr;
    QRadioButton *m_builtInEditor = nullptr; // RadioButton1
    QRadioButton *m_wordEditor = nullptr; // RadioButton2
    QLineEdit *m_textLimit = nullptr; // Edit3
    QCheckBox *m_revisions = nullptr; // CheckBox1
    ColorBox *m_background = nullptr; // ColorBox2
    QLineEdit *m_backgroundNumber = nullptr; // Edit1
    QComboBox *m_fontName = nullptr; // FontComboBox1
    QComboBox *m_fontSize = nullptr; // ComboBox2
    ColorBox *m_fontColor = nullptr; // ColorBox1
    QLineEdit *m_fontColorNumber = nullptr; // Edit2
    QPushButton *m_docFont = nullptr; // Button7
    QPushButton *m_titleFonts = nullptr; // Button8
    QPlainTextEdit *m_sample = nullptr; // Memo2
    QRadioButton *m_builtInOutput = nullptr; // RadioButton3
    QRadioButton *m_wordOutput = nullptr; // RadioButton4
    QCheckBox *m_toc = nullptr; // CheckBox2
    QLineEdit *m_depth = nullptr; // Edit4
    QComboBox *m_styles = nullptr; // ComboBox1
    QTextEdit *m_styleSample = nullptr; // Memo1
    QLineEdit *m_path = nullptr; // Edit5
    QPushButton *m_choose = nullptr; // Button5
    QPushButton *m_test = nullptr; // Button6
    QPushButton *m_upgrade = nullptr; // Button10
    QLabel *m_version = nullptr; // Label11
    QLabel *m_message1 = nullptr; // Label12
    QLabel *m_message2 = nullptr; // Label13
    QPushButton *m_restore = nullptr; // Button4
    QPushButton *m_ok = nullptr; // Button1
    QPushButton *m_cancel = nullptr; // Button2
    QPushButton *m_apply = nullptr; // Button3
};

} // namespace zuva
