/*
 * Shows the settings model as a tabbed dialog. Control edits go straight to Settings, and the
 * dialog redraws every control from Settings::controls() in refresh whenever the model emits
 * changed. refresh blocks the controls' signals while it writes, so its own writes never reach the
 * model again. The buttons run model steps through run, which turns an Error into a message box
 * and redraws. showModal calls prepareShow before the dialog opens, so the controls hold the
 * current document's values. The fourth, data-source tab is built and refreshed but stays hidden.
 */
#include "TForm10.h"

#include "ColorBox.h"
#include "Settings.h"
#include "common/Dialogs.h"
#include "common/Named.h"
#include "store/DataSource.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <vector>

namespace zuva {

namespace {

// Read-only box that shows the stored number of the colour beside a ColorBox.
QLineEdit *numberField(QWidget *parent, const char *name)
{
    auto *field = named(new QLineEdit(parent), name);
    field->setReadOnly(true);
    field->setMaximumWidth(90);
    return field;
}

} // namespace

// The controls must exist before the model's signals are connected. The final refresh gives them
// the model's state from the start.
TForm10::TForm10(Settings &settings, QWidget *parent)
    : QDialog(parent)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("TForm10"));
    setWindowTitle(tr("系统设置"));
    build();
    connect(&m_settings, &Settings::changed, this, &TForm10::refresh);
    connect(&m_settings, &Settings::wordMissing, this, [this](const QString &message) {
        dialogs().message(this, tr("错误"), message, Buttons::Ok, Icon::Critical);
    });
    refresh();
}

// Pairs of description and pattern, separated by "|", handed to dialogs().openFileName.
QString TForm10::fileFilter()
{
    return tr("ZUVA 数据文件(*.zvd)|*.zvd|所有文件(All)|*.*");
}

void TForm10::build()
{
    auto *top = new QVBoxLayout(this);
    m_pages = named(new QTabWidget(this), "PageControl1");
    top->addWidget(m_pages);
    m_pages->addTab(buildEditorPage(), tr("编辑器设置"));
    m_pages->addTab(buildOutputPage(), tr("输出选项"));
    m_pages->addTab(buildStylePage(), tr("段落层次款式"));
    // Data source: driven by the session start, never shown.
    m_pages->addTab(buildDataSourcePage(), tr("数据源"));
    // Index 3 is the data-source tab only because it is added fourth; changing the order of addTab
    // would hide a different page.
    m_pages->setTabVisible(3, false);
    top->addLayout(buildButtonRow());
    connectControls();
    // The dialog cannot be resized and is at least 520 by 440.
    setFixedSize(sizeHint().expandedTo(QSize(520, 440)));
}

QWidget *TForm10::buildEditorPage()
{
    auto *editorPage = named(new QWidget, "TabSheet1");
    auto *editorLayout = new QGridLayout(editorPage);

    auto *editorGroup = named(new QGroupBox(tr("  编辑器选择  "), editorPage), "GroupBox1");
    auto *editorGroupLayout = new QVBoxLayout(editorGroup);
    m_builtInEditor = named(new QRadioButton(tr("系统自带"), editorGroup), "RadioButton1");
    m_wordEditor
        = named(new QRadioButton(tr("MS Word  (2000及以后版本)"), editorGroup), "RadioButton2");
    editorGroupLayout->addWidget(m_builtInEditor);
    editorGroupLayout->addWidget(m_wordEditor);
    editorGroupLayout->addStretch();

    auto *areaGroup = named(new QGroupBox(tr("  编辑区选项  "), editorPage), "GroupBox2");
    auto *areaLayout = new QGridLayout(areaGroup);
    // Holds thousands of characters, which SetConfig multiplies by 1000.
    m_textLimit = named(new QLineEdit(areaGroup), "Edit3");
    m_textLimit->setMaximumWidth(90);
    areaLayout->addWidget(new QLabel(tr("缺省容量"), areaGroup), 0, 0);
    areaLayout->addWidget(m_textLimit, 0, 1);
    areaLayout->addWidget(new QLabel(tr("KB"), areaGroup), 0, 2);
    m_revisions = named(new QCheckBox(tr("显示修改痕迹（仅MS Word有效）"), areaGroup), "CheckBox1");
    areaLayout->addWidget(m_revisions, 1, 0, 1, 3);
    m_background = named(new ColorBox(areaGroup), "ColorBox2");
    m_backgroundNumber = numberField(areaGroup, "Edit1");
    areaLayout->addWidget(new QLabel(tr("背景颜色"), areaGroup), 2, 0);
    areaLayout->addWidget(m_background, 2, 1);
    areaLayout->addWidget(m_backgroundNumber, 2, 2);

    auto *fontGroup = named(new QGroupBox(tr("  缺省字体属性  "), editorPage), "GroupBox3");
    auto *fontLayout = new QGridLayout(fontGroup);
    m_fontName = named(new QComboBox(fontGroup), "FontComboBox1");
    // Editable, so a stored font name missing from this system's families can still be shown.
    m_fontName->setEditable(true);
    m_fontName->addItems(QFontDatabase::families());
    m_fontSize = named(new QComboBox(fontGroup), "ComboBox2");
    m_fontSize->setEditable(true);
    m_fontSize->addItems(Settings::fontSizes());
    m_fontColor = named(new ColorBox(fontGroup), "ColorBox1");
    m_fontColorNumber = numberField(fontGroup, "Edit2");
    m_docFont = named(new QPushButton(tr("应用于缺省正文"), fontGroup), "Button7");
    fontLayout->addWidget(new QLabel(tr("字体"), fontGroup), 0, 0);
    fontLayout->addWidget(m_fontName, 0, 1, 1, 2);
    fontLayout->addWidget(new QLabel(tr("字号"), fontGroup), 1, 0);
    fontLayout->addWidget(m_fontSize, 1, 1);
    fontLayout->addWidget(new QLabel(tr("字体颜色"), fontGroup), 2, 0);
    fontLayout->addWidget(m_fontColor, 2, 1);
    fontLayout->addWidget(m_fontColorNumber, 2, 2);
    fontLayout->addWidget(m_docFont, 3, 1, 1, 2);

    // Enabled only while a document is open, via titleFontsEnabled.
    m_titleFonts = named(new QPushButton(tr("应用于全部栏目标题"), editorPage), "Button8");
    // Shows sample text in the default body font and colour, redrawn by refresh.
    m_sample = named(new QPlainTextEdit(editorPage), "Memo2");
    m_sample->setReadOnly(true);
    m_sample->setPlainText(tr("测试测试测试测试\nTestTestTestTest"));
    m_sample->setMaximumHeight(80);

    editorLayout->addWidget(editorGroup, 0, 0);
    editorLayout->addWidget(areaGroup, 0, 1);
    editorLayout->addWidget(fontGroup, 1, 0, 1, 2);
    editorLayout->addWidget(m_titleFonts, 2, 0);
    editorLayout->addWidget(m_sample, 2, 1);
    return editorPage;
}

QWidget *TForm10::buildOutputPage()
{
    auto *outputPage = named(new QWidget, "TabSheet2");
    auto *outputLayout = new QVBoxLayout(outputPage);
    auto *toolGroup = named(new QGroupBox(tr("  输出工具 "), outputPage), "GroupBox4");
    auto *toolLayout = new QVBoxLayout(toolGroup);
    m_builtInOutput = named(new QRadioButton(tr("系统自带"), toolGroup), "RadioButton3");
    m_wordOutput = named(new QRadioButton(tr("MS Word"), toolGroup), "RadioButton4");
    toolLayout->addWidget(m_builtInOutput);
    toolLayout->addWidget(m_wordOutput);
    auto *tocGroup = named(new QGroupBox(tr("  目录生成 "), outputPage), "GroupBox6");
    auto *tocLayout = new QHBoxLayout(tocGroup);
    m_toc = named(new QCheckBox(tr("生成文章目录"), tocGroup), "CheckBox2");
    m_depth = named(new QLineEdit(tocGroup), "Edit4");
    m_depth->setMaximumWidth(60);
    tocLayout->addWidget(m_toc);
    tocLayout->addStretch();
    tocLayout->addWidget(new QLabel(tr("最大深度"), tocGroup));
    tocLayout->addWidget(m_depth);
    tocLayout->addWidget(new QLabel(tr("层"), tocGroup));
    outputLayout->addWidget(toolGroup);
    outputLayout->addWidget(tocGroup);
    outputLayout->addStretch();
    return outputPage;
}

QWidget *TForm10::buildStylePage()
{
    auto *stylePage = named(new QWidget, "TabSheet3");
    auto *styleLayout = new QVBoxLayout(stylePage);
    m_styles = named(new QComboBox(stylePage), "ComboBox1");
    m_styles->addItems(Settings::paragraphStyleNames());
    m_styleSample = named(new QTextEdit(stylePage), "Memo1");
    m_styleSample->setReadOnly(true);
    styleLayout->addWidget(m_styles);
    styleLayout->addWidget(m_styleSample);
    return stylePage;
}

QWidget *TForm10::buildDataSourcePage()
{
    auto *sourcePage = named(new QWidget, "TabSheet4");
    auto *sourceLayout = new QGridLayout(sourcePage);
    m_path = named(new QLineEdit(sourcePage), "Edit5");
    m_choose = named(new QPushButton(tr("..."), sourcePage), "Button5");
    m_test = named(new QPushButton(tr("连接并设为缺省"), sourcePage), "Button6");
    m_upgrade = named(new QPushButton(tr("升级"), sourcePage), "Button10");
    m_version = named(new QLabel(sourcePage), "Label11");
    m_message1 = named(new QLabel(sourcePage), "Label12");
    m_message2 = named(new QLabel(sourcePage), "Label13");
    sourceLayout->addWidget(m_path, 0, 0);
    sourceLayout->addWidget(m_choose, 0, 1);
    sourceLayout->addWidget(m_test, 1, 0);
    sourceLayout->addWidget(m_upgrade, 1, 1);
    sourceLayout->addWidget(m_version, 2, 0, 1, 2);
    sourceLayout->addWidget(m_message1, 3, 0, 1, 2);
    sourceLayout->addWidget(m_message2, 4, 0, 1, 2);
    return sourcePage;
}

QLayout *TForm10::buildButtonRow()
{
    auto *bar = new QHBoxLayout;
    m_restore = named(new QPushButton(tr("还原为默认值"), this), "Button4");
    m_ok = named(new QPushButton(tr("确定"), this), "Button1");
    m_cancel = named(new QPushButton(tr("取消"), this), "Button2");
    m_apply = named(new QPushButton(tr("应用"), this), "Button3");
    // OK and Apply do not become the default button when they take focus.
    m_ok->setAutoDefault(false);
    m_apply->setAutoDefault(false);
    bar->addWidget(m_restore);
    bar->addStretch();
    bar->addWidget(m_ok);
    bar->addWidget(m_cancel);
    bar->addWidget(m_apply);
    return bar;
}

void TForm10::connectControls()
{
    // Only user actions reach the model: refresh() blocks the signals while it writes.
    Settings &s = m_settings;
    // Each radio pair reacts only to the button being checked. The unchecked partner's toggle
    // would otherwise send a second, opposite call.
    connect(m_builtInEditor, &QRadioButton::toggled, this, [&s](bool on) {
        if (on)
            s.chooseEditor(true);
    });
    connect(m_wordEditor, &QRadioButton::toggled, this, [&s](bool on) {
        if (on)
            s.chooseEditor(false);
    });
    connect(m_builtInOutput, &QRadioButton::toggled, this, [&s](bool on) {
        if (on)
            s.chooseOutput(true);
    });
    connect(m_wordOutput, &QRadioButton::toggled, this, [&s](bool on) {
        if (on)
            s.chooseOutput(false);
    });
    connect(m_textLimit, &QLineEdit::textChanged, &s, &Settings::setTextLimitField);
    connect(m_revisions, &QCheckBox::toggled, &s, &Settings::setTrackRevisions);
    connect(m_fontName, &QComboBox::currentTextChanged, &s, &Settings::setFontName);
    connect(m_fontSize, &QComboBox::currentTextChanged, &s, &Settings::setFontSize);
    connect(m_toc, &QCheckBox::toggled, &s, &Settings::setTableOfContents);
    connect(m_depth, &QLineEdit::textChanged, &s, &Settings::setDepth);
    // Index -1, with nothing selected, reaches the model as "no style chosen".
    connect(m_styles, &QComboBox::currentIndexChanged, &s, &Settings::setParagraphStyle);
    // activated fires only on a user pick, so refresh's setColorValue calls do not start a colour
    // choice.
    connect(m_fontColor, &QComboBox::activated, this, [this] { pickColor(m_fontColor, false); });
    connect(m_background, &QComboBox::activated, this, [this] { pickColor(m_background, true); });
    // textEdited fires only when the user types, not for setText.
    connect(m_path, &QLineEdit::textEdited, &s, &Settings::editDataSourcePath);

    // The bool result, whether a file was chosen, is not needed here.
    connect(m_choose, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(m_test, &QPushButton::clicked, this, &TForm10::Button6Click);
    connect(m_upgrade, &QPushButton::clicked, this, &TForm10::Button10Click);
    connect(m_ok, &QPushButton::clicked, this, &TForm10::Button1Click);
    connect(m_cancel, &QPushButton::clicked, this, &TForm10::Button2Click);
    connect(m_apply, &QPushButton::clicked, this, &TForm10::Button3Click);
    connect(m_restore, &QPushButton::clicked, this, &TForm10::Button4Click);
    connect(m_docFont, &QPushButton::clicked, this, &TForm10::Button7Click);
    connect(m_titleFonts, &QPushButton::clicked, this, &TForm10::Button8Click);
}

// A preset item gives its stored value directly. The custom item opens the colour dialog at the
// current colour: choosing pure red, for example, stores 255. Cancelling changes nothing in the
// model, so refresh puts the box back on the model's colour.
void TForm10::pickColor(ColorBox *box, bool background)
{
    int value = box->currentData().toInt();
    if (box->isCustomItem(box->currentIndex())) {
        const auto chosen = dialogs().color(this, colorFromValue(box->colorValue()));
        if (!chosen) {
            refresh(); // back to the colour it had
            return;
        }
        value = valueFromColor(*chosen);
    }
    if (background)
        m_settings.setBackgroundColor(value);
    else
        m_settings.setFontColor(value);
}

void TForm10::refresh()
{
    // The flag stops a refresh that starts while another is still writing the controls.
    if (m_refreshing)
        return;
    m_refreshing = true;
    const Settings::Controls &c = m_settings.controls();
    const QList<QObject *> controls {
        m_builtInEditor, m_wordEditor, m_textLimit, m_revisions,     m_background,
        m_fontName,      m_fontSize,   m_fontColor, m_builtInOutput, m_wordOutput,
        m_toc,           m_depth,      m_styles,    m_path,
    };
    // The blockers release the signals when the vector is destroyed at the end of refresh. The
    // reserve means no blocker is moved while the vector is filled.
    std::vector<QSignalBlocker> blockers;
    blockers.reserve(controls.size());
    for (QObject *o : controls)
        blockers.emplace_back(o);

    m_builtInEditor->setChecked(c.builtInEditor);
    m_wordEditor->setChecked(!c.builtInEditor);
    m_builtInEditor->setEnabled(c.builtInEditorEnabled);
    m_wordEditor->setEnabled(c.wordEditorEnabled);
    // Text is replaced only when it differs, so a field being typed in keeps its cursor.
    if (m_textLimit->text() != c.textLimitField)
        m_textLimit->setText(c.textLimitField);
    m_textLimit->setEnabled(c.textLimitEnabled);
    m_revisions->setChecked(c.trackRevisions);
    m_revisions->setEnabled(c.trackRevisionsEnabled);
    m_background->setColorValue(c.backgroundColor);
    m_background->setEnabled(c.backgroundEnabled);
    m_backgroundNumber->setText(QString::number(c.backgroundColor));
    if (m_fontName->currentText() != c.fontName)
        m_fontName->setEditText(c.fontName);
    if (m_fontSize->currentText() != c.fontSize)
        m_fontSize->setEditText(c.fontSize);
    m_fontColor->setColorValue(c.fontColor);
    m_fontColorNumber->setText(QString::number(c.fontColor));
    m_builtInOutput->setChecked(c.builtInOutput);
    m_wordOutput->setChecked(!c.builtInOutput);
    m_builtInOutput->setEnabled(c.builtInOutputEnabled);
    m_wordOutput->setEnabled(c.wordOutputEnabled);
    m_toc->setChecked(c.tableOfContents);
    if (m_depth->text() != c.depth)
        m_depth->setText(c.depth);
    m_depth->setEnabled(c.depthEnabled);
    // -1 clears the combo's selection.
    m_styles->setCurrentIndex(c.paragraphStyle);
    m_titleFonts->setEnabled(c.titleFontsEnabled);

    QString sample;
    // Each sample line becomes one HTML paragraph indented 24 px per level. Example: indent 2
    // gives margin-left 48px. Text is escaped and centred lines get align="center".
    for (const SampleLine &line : Settings::paragraphStyleSample(c.paragraphStyle))
        sample += QStringLiteral("<p style=\"margin:0; margin-left:%1px\"%2>%3</p>")
                      .arg(line.indent * 24)
                      .arg(line.centred ? QStringLiteral(" align=\"center\"") : QString())
                      .arg(line.text.toHtmlEscaped());
    m_styleSample->setHtml(sample);

    m_sample->setFont(m_settings.defaultBodyFont());
    QPalette palette = m_sample->palette();
    palette.setColor(QPalette::Text, m_settings.defaultBodyColor());
    m_sample->setPalette(palette);

    const DataSource &source = m_settings.dataSource();
    if (m_path->text() != source.path())
        m_path->setText(source.path());
    m_test->setEnabled(m_settings.dataSourceTestEnabled());
    m_upgrade->setVisible(source.upgradeVisible());
    m_version->setText(source.versionLine());
    m_message1->setText(m_settings.dataSourceMessage1());
    m_message2->setText(m_settings.dataSourceMessage2());

    // OK and restore follow the data source's state, and Apply follows the controls.
    m_ok->setEnabled(source.settingsButtonsEnabled());
    m_restore->setEnabled(source.settingsButtonsEnabled());
    m_apply->setEnabled(c.applyEnabled);
    m_cancel->setEnabled(source.cancelEnabled());
    m_refreshing = false;
}

// Catches only Error and its subclasses, ConversionError included; other exceptions pass through.
// On failure the message is shown, the controls are redrawn from the model, and false keeps OK
// from closing and Apply from greying out.
bool TForm10::run(const std::function<void()> &step)
{
    try {
        step();
        return true;
    } catch (const Error &e) {
        dialogs().message(this, tr("错误"), e.message(), Buttons::Ok, Icon::Critical);
        refresh();
        return false;
    }
}

void TForm10::FormShow()
{
    run([this] { m_settings.prepareShow(); });
}

// prepareShow runs first so the controls are current. The dialog is then centred on the available
// area of its screen before it opens modally.
int TForm10::showModal()
{
    FormShow();
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    return dialogs().exec(*this);
}

// An empty path from the file dialog is a cancel, which chooseDataSource ignores. The result tells
// whether a file was chosen.
bool TForm10::Button5Click()
{
    const QString path = dialogs().openFileName(this, tr("打开"), fileFilter());
    m_settings.chooseDataSource(path);
    return !path.isEmpty();
}

void TForm10::Button6Click()
{
    m_settings.testDataSource();
}

void TForm10::Button10Click()
{
    m_settings.upgradeDataSource();
}

void TForm10::Button1Click()
{
    // The dialog closes only when every field converted and the save ran without an Error.
    if (run([this] { m_settings.SetConfig(); }))
        accept();
}

void TForm10::Button2Click()
{
    reject();
}

void TForm10::Button3Click()
{
    if (run([this] { m_settings.SetConfig(); }))
        m_settings.disableApply();
}

void TForm10::Button4Click()
{
    // Only resets the controls; OK or Apply must follow for anything to be saved.
    m_settings.restoreDefaults();
}

void TForm10::Button7Click()
{
    run([this] { m_settings.SaveDocFont(); });
}

void TForm10::Button8Click()
{
    // -1 applies the title font to every section of the open document.
    run([this] { m_settings.SaveFontToArticle(-1); });
}

} // namespace zuva
