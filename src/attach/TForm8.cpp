/*
 * Builds and runs the dialog that edits or shows the body of one text attachment, with a toolbar,
 * a format bar, a ruler, the rich text editor and a status label. Callers bind a row with
 * setAffix, load it with OpenAffix and then call showModal; SaveAffix writes the whole document
 * back as RTF. writable() combines the edit mode with the damage flag set while loading, and
 * applyMode pushes that one answer onto the editor's colour, its read-only state and every editing
 * action. The status label's text is the only record of unsaved changes: text changes set it,
 * while loading and saving clear it, and both the save command and the close question read it.
 * Every way of closing passes through done, which lets FormClose ask about saving first.
 */
#include "TForm8.h"

#include "AffixEdit.h"
#include "AffixRuler.h"
#include "EditorDialogs.h"
#include "EditorIcons.h"
#include "TextFormat.h"
#include "common/Dialogs.h"
#include "common/Error.h"
#include "common/LinkPrompt.h"
#include "common/Named.h"
#include "common/PubFuns.h"
#include "rtf/PictureToRtf.h"
#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QFontComboBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace zuva {
namespace {

// Shown in the status label and also compared against its text as the change flag, so this one
// string decides both what the user sees and whether save and the close question apply.
const QString modifiedText = QStringLiteral("Modified");

// The read-only editor's grey.
const QColor readOnlyColor(208, 214, 217);

// Caption and pattern pairs separated by bars, handed unchanged to the dialog layer's file chooser
// by the insert-picture command.
QString pictureFilter()
{
    return QCoreApplication::translate(
        "TForm8",
        "所有图片|*.bmp;*.dib;*.ico;*.jpg;*.jpeg;*.gif;*.png;*.tif;*.tiff;*.svg|"
        "位图|*.bmp;*.dib|JPEG 图片|*.jpg;*.jpeg|GIF 图片|*.gif|PNG 图片|*.png|"
        "图标|*.ico|所有文件|*.*");
}

} // namespace

// Every widget and action is built here, once; no attachment is bound until setAffix is called.
TForm8::TForm8(Connection &db, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
{
    build();
}

// An empty hint makes the tooltip fall back to the caption while the status tip stays empty. The
// action is parented to and added to the dialog, so its shortcut works anywhere in the window and
// action(name) can find it as a direct child.
QAction *TForm8::makeAction(const char *name, const QString &caption, const QString &hint,
                            const QKeySequence &shortcut)
{
    auto *action = named(new QAction(caption, this), name);
    action->setToolTip(hint.isEmpty() ? caption : hint);
    action->setStatusTip(hint);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    addAction(action);
    return action;
}

void TForm8::build()
{
    setObjectName(QStringLiteral("TForm8"));
    setWindowTitle(tr("信息编辑"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    setSizeGripEnabled(true);

    // The 15-pixel font goes on both the widget and the document default, so text that carries no
    // font of its own uses the same face and size.
    m_richEdit1 = named(new AffixEdit, "LMDRichEdit1");
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(15);
    m_richEdit1->setFont(font);
    m_richEdit1->document()->setDefaultFont(font);
    m_richEdit1->setLineWrapMode(QTextEdit::WidgetWidth);

    auto *actSave = makeAction("actSave", tr("保存"), tr("保存文档"), QKeySequence(tr("Ctrl+S")));
    auto *actQuit = makeAction("actQuit", tr("退出"));
    auto *actReplace = makeAction("actReplace", tr("查找/替换..."));
    auto *actCut = makeAction("actCut", tr("剪切"), {}, QKeySequence(tr("Ctrl+X")));
    auto *actCopy = makeAction("actCopy", tr("复制"), {}, QKeySequence(tr("Ctrl+C")));
    auto *actPaste = makeAction("actPaste", tr("粘贴"), {}, QKeySequence(tr("Ctrl+V")));
    auto *actUndo = makeAction("actUndo", tr("撤消"), {}, QKeySequence(tr("Ctrl+Z")));
    auto *actRedo = makeAction("actRedo", tr("恢复"), {}, QKeySequence(tr("Ctrl+Shift+Z")));
    auto *actSelectAll = makeAction("actSelectAll", tr("全选"), {}, QKeySequence(tr("Ctrl+A")));
    auto *actInsertDateTime = makeAction("actInsertDateTime", tr("插入日期/时间..."));
    auto *actInsertChar = makeAction("actInsertChar", tr("Insert char..."));
    auto *actInsertImage = makeAction("actInsertImage", tr("插入图片..."));
    auto *actInsertObject = makeAction("actInsertObject", tr("插入对象..."));
    auto *actMenuColors = makeAction("actMenuColors", tr("字体颜色..."));
    auto *actTextAttributes = makeAction("actTextAttributes", tr("字体..."), tr("字体描述..."));
    auto *actParagraph = makeAction("actParagraph", tr("段落..."), tr("章节段落属性选择"));
    auto *actTextBold = makeAction("actTextBold", tr("粗体"));
    auto *actTextItalic = makeAction("actTextItalic", tr("斜体"));
    auto *actTextUnderline = makeAction("actTextUnderline", tr("下划线"));
    auto *actTextSubscript = makeAction("actTextSubscript", tr("下标"));
    auto *actTextSuperscript = makeAction("actTextSuperscript", tr("上标"));
    auto *actParaAlign1 = makeAction("actParaAlign1", tr("左对齐"));
    auto *actParaAlign2 = makeAction("actParaAlign2", tr("居中"));
    auto *actParaAlign3 = makeAction("actParaAlign3", tr("右对齐"));
    auto *actNumbering1 = makeAction("actNumbering1", tr("点标分段"));
    auto *actNumbering2 = makeAction("actNumbering2", tr("数标分段"));
    auto *actIndent = makeAction("actIndent", tr("增加缩进"));
    auto *actUnindent = makeAction("actUnindent", tr("减少缩进"));
    // Finding inside the text has no handler in this window; find and replace does both.
    auto *actFindText
        = makeAction("actFindText", tr("在正文中查找..."), {}, QKeySequence(tr("Ctrl+F")));
    auto *actFindNext = makeAction("actFindNext", tr("再查找"), {}, QKeySequence(tr("F3")));
    // Neither find action is in m_editing, so applyMode never turns them on and they stay disabled
    // for the life of the window.
    actFindText->setEnabled(false);
    actFindNext->setEnabled(false);

    // Checkable, so triggered(bool) carries the new checked state that the format lambdas below
    // apply.
    for (QAction *a :
         {actTextBold, actTextItalic, actTextUnderline, actTextSubscript, actTextSuperscript,
          actParaAlign1, actParaAlign2, actParaAlign3, actNumbering1, actNumbering2})
        a->setCheckable(true);
    // The group keeps the three alignments exclusive. The two numbering actions are not grouped,
    // so both can be off at once.
    auto *alignments = new QActionGroup(this);
    for (QAction *a : {actParaAlign1, actParaAlign2, actParaAlign3})
        alignments->addAction(a);

    // The actions applyMode enables or disables as a block. Copy, select all, save, replace and
    // quit are left out; copy and save follow their own rules.
    m_editing = {actCut,
                 actPaste,
                 actUndo,
                 actRedo,
                 actInsertDateTime,
                 actInsertChar,
                 actInsertImage,
                 actInsertObject,
                 actMenuColors,
                 actTextAttributes,
                 actParagraph,
                 actTextBold,
                 actTextItalic,
                 actTextUnderline,
                 actTextSubscript,
                 actTextSuperscript,
                 actParaAlign1,
                 actParaAlign2,
                 actParaAlign3,
                 actNumbering1,
                 actNumbering2,
                 actIndent,
                 actUnindent};
    // Save starts off and is turned on by the first text change, through LMDRichEdit1Change.
    actSave->setEnabled(false);

    const std::pair<QAction *, EditorIcon> pictures[] = {
        {actSave, EditorIcon::Save},
        {actQuit, EditorIcon::Quit},
        {actReplace, EditorIcon::Replace},
        {actCut, EditorIcon::Cut},
        {actCopy, EditorIcon::Copy},
        {actPaste, EditorIcon::Paste},
        {actUndo, EditorIcon::Undo},
        {actRedo, EditorIcon::Redo},
        {actInsertDateTime, EditorIcon::DateTime},
        {actInsertChar, EditorIcon::Character},
        {actInsertImage, EditorIcon::Image},
        {actInsertObject, EditorIcon::Object},
        {actTextBold, EditorIcon::Bold},
        {actTextItalic, EditorIcon::Italic},
        {actTextUnderline, EditorIcon::Underline},
        {actMenuColors, EditorIcon::Colour},
        {actTextAttributes, EditorIcon::Font},
        {actParaAlign1, EditorIcon::AlignLeft},
        {actParaAlign2, EditorIcon::AlignCentre},
        {actParaAlign3, EditorIcon::AlignRight},
        {actNumbering1, EditorIcon::Bullets},
        {actNumbering2, EditorIcon::Numbers},
        {actTextSubscript, EditorIcon::Subscript},
        {actTextSuperscript, EditorIcon::Superscript},
        {actIndent, EditorIcon::Indent},
        {actUnindent, EditorIcon::Unindent},
    };
    // Icons come from the shared editor icon set, one per listed action; the remaining actions
    // have none.
    for (const auto &[action, picture] : pictures)
        action->setIcon(editorIcon(picture));

    // Each bar is built in display order, and these widths also set the window's first width
    // below.
    m_toolbar = named(new QToolBar, "Toolbar");
    m_toolbar->setIconSize(QSize(20, 20));
    m_toolbar->addAction(actSave);
    m_toolbar->addAction(actReplace);
    m_toolbar->addSeparator();
    m_toolbar->addAction(actCut);
    m_toolbar->addAction(actCopy);
    m_toolbar->addAction(actPaste);
    m_toolbar->addSeparator();
    m_toolbar->addAction(actUndo);
    m_toolbar->addAction(actRedo);
    m_toolbar->addSeparator();
    m_toolbar->addAction(actInsertDateTime);
    m_toolbar->addAction(actInsertChar);
    m_toolbar->addAction(actInsertImage);
    m_toolbar->addAction(actInsertObject);
    m_toolbar->addSeparator();
    m_toolbar->addAction(actQuit);

    m_font1 = named(new QFontComboBox, "Font1");
    m_font1->setToolTip(tr("字体"));
    m_font1->setEnabled(false);
    m_fontSize1 = named(new QComboBox, "FontSize1");
    m_fontSize1->setToolTip(tr("字号"));
    m_fontSize1->setEditable(true);
    m_fontSize1->setEnabled(false);
    // A fixed list of preset sizes. The field is editable, so any value can be typed, and
    // applySize checks it before use.
    for (const char *size : {"8", "9", "10", "10.5", "11", "12", "14", "16", "18", "20", "22", "24",
                             "26", "28", "36", "48", "72"})
        m_fontSize1->addItem(QString::fromLatin1(size));
    m_formatBar = named(new QToolBar, "FormatBar");
    m_formatBar->setIconSize(QSize(20, 20));
    m_formatBar->addWidget(m_font1);
    m_formatBar->addWidget(m_fontSize1);
    m_formatBar->addSeparator();
    m_formatBar->addAction(actTextBold);
    m_formatBar->addAction(actTextItalic);
    m_formatBar->addAction(actTextUnderline);
    m_formatBar->addAction(actMenuColors);
    m_formatBar->addAction(actTextAttributes);
    m_formatBar->addSeparator();
    m_formatBar->addAction(actParaAlign1);
    m_formatBar->addAction(actParaAlign2);
    m_formatBar->addAction(actParaAlign3);
    m_formatBar->addSeparator();
    m_formatBar->addAction(actNumbering1);
    m_formatBar->addAction(actNumbering2);
    m_formatBar->addAction(actTextSubscript);
    m_formatBar->addAction(actTextSuperscript);
    m_formatBar->addAction(actUnindent);
    m_formatBar->addAction(actIndent);

    // Context menu for the editor; the disabled find actions still appear in it, greyed.
    m_popupMenu1 = named(new QMenu(this), "PopupMenu1");
    QMenu *edit = m_popupMenu1->addMenu(tr("编辑"));
    for (QAction *a : {actUndo, actRedo})
        edit->addAction(a);
    edit->addSeparator();
    for (QAction *a : {actCut, actCopy, actPaste, actSelectAll})
        edit->addAction(a);
    edit->addSeparator();
    for (QAction *a : {actFindText, actFindNext})
        edit->addAction(a);
    edit->addSeparator();
    for (QAction *a : {actInsertDateTime, actInsertImage, actInsertObject})
        edit->addAction(a);
    QMenu *format = m_popupMenu1->addMenu(tr("格式"));
    for (QAction *a : {actTextAttributes, actParagraph})
        format->addAction(a);
    format->addSeparator();
    for (QAction *a :
         {actTextBold, actTextItalic, actTextUnderline, actTextSuperscript, actTextSubscript})
        format->addAction(a);
    format->addSeparator();
    for (QAction *a : {actParaAlign1, actParaAlign2, actParaAlign3})
        format->addAction(a);
    format->addSeparator();
    for (QAction *a : {actNumbering1, actNumbering2})
        format->addAction(a);
    m_richEdit1->setContextMenu(m_popupMenu1);

    m_panel1 = named(new QLabel, "Panel1");
    m_panel1->setFrameShape(QFrame::StyledPanel);
    m_panel1->setFrameShadow(QFrame::Sunken);
    // High enough for one line of text plus the sunken frame.
    m_panel1->setMinimumHeight(m_panel1->fontMetrics().height() + 6);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolbar);
    layout->addWidget(m_formatBar);
    layout->addWidget(named(new AffixRuler(m_richEdit1), "Ruler1"));
    layout->addWidget(m_richEdit1, 1);
    layout->addWidget(m_panel1);
    // Every command of both bars in view, as far as the screen allows.
    int width = std::max({650, m_toolbar->sizeHint().width(), m_formatBar->sizeHint().width()});
    if (const QScreen *screen = this->screen())
        width = qMin(width, screen->availableGeometry().width());
    resize(width, 476);

    connect(actSave, &QAction::triggered, this, &TForm8::actSaveExecute);
    connect(actQuit, &QAction::triggered, this, &TForm8::actQuitExecute);
    connect(actReplace, &QAction::triggered, this, &TForm8::actReplaceExecute);
    connect(actCopy, &QAction::triggered, this, &TForm8::actCopyExecute);
    connect(actCut, &QAction::triggered, m_richEdit1, &QTextEdit::cut);
    connect(actPaste, &QAction::triggered, m_richEdit1, &QTextEdit::paste);
    connect(actUndo, &QAction::triggered, m_richEdit1, &QTextEdit::undo);
    connect(actRedo, &QAction::triggered, m_richEdit1, &QTextEdit::redo);
    connect(actSelectAll, &QAction::triggered, m_richEdit1, &QTextEdit::selectAll);
    connect(actInsertDateTime, &QAction::triggered, this, &TForm8::actInsertDateTimeExecute);
    connect(actInsertChar, &QAction::triggered, this, &TForm8::actInsertCharExecute);
    connect(actInsertImage, &QAction::triggered, this, &TForm8::actInsertImageExecute);
    connect(actInsertObject, &QAction::triggered, this, &TForm8::actInsertObjectExecute);
    connect(actMenuColors, &QAction::triggered, this, &TForm8::actMenuColorsExecute);
    connect(actTextAttributes, &QAction::triggered, this, &TForm8::actTextAttributesExecute);
    connect(actParagraph, &QAction::triggered, this, &TForm8::actParagraphExecute);
    // Applies the action's new checked state rather than reading the text. mergeFormat drops it
    // when the window is not writable.
    connect(actTextBold, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontWeight(on ? QFont::Bold : QFont::Normal);
        mergeFormat(f);
    });
    connect(actTextItalic, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontItalic(on);
        mergeFormat(f);
    });
    connect(actTextUnderline, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontUnderline(on);
        mergeFormat(f);
    });
    connect(actTextSubscript, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat f;
        f.setVerticalAlignment(on ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal);
        mergeFormat(f);
    });
    connect(actTextSuperscript, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat f;
        f.setVerticalAlignment(on ? QTextCharFormat::AlignSuperScript
                                  : QTextCharFormat::AlignNormal);
        mergeFormat(f);
    });
    // AlignAbsolute keeps left and right from swapping in right-to-left text.
    connect(actParaAlign1, &QAction::triggered, this,
            [this] { m_richEdit1->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute); });
    connect(actParaAlign2, &QAction::triggered, this,
            [this] { m_richEdit1->setAlignment(Qt::AlignHCenter); });
    connect(actParaAlign3, &QAction::triggered, this,
            [this] { m_richEdit1->setAlignment(Qt::AlignRight | Qt::AlignAbsolute); });
    // The checks are refreshed straight after the list change so the two numbering buttons match
    // the caret's new list style.
    connect(actNumbering1, &QAction::triggered, this, [this] {
        QTextCursor cursor = m_richEdit1->textCursor();
        toggleList(cursor, QTextListFormat::ListDisc);
        updateFormatActions();
    });
    connect(actNumbering2, &QAction::triggered, this, [this] {
        QTextCursor cursor = m_richEdit1->textCursor();
        toggleList(cursor, QTextListFormat::ListDecimal);
        updateFormatActions();
    });
    connect(actIndent, &QAction::triggered, this, [this] {
        QTextCursor cursor = m_richEdit1->textCursor();
        changeIndent(cursor, 1);
    });
    connect(actUnindent, &QAction::triggered, this, [this] {
        QTextCursor cursor = m_richEdit1->textCursor();
        changeIndent(cursor, -1);
    });

    // textChanged also fires while a body is loaded, which is why OpenAffix clears the mark after
    // its load.
    connect(m_richEdit1, &QTextEdit::textChanged, this, &TForm8::LMDRichEdit1Change);
    connect(m_richEdit1, &QTextEdit::cursorPositionChanged, this,
            &TForm8::LMDRichEdit1SelectionChange);
    connect(m_richEdit1, &QTextEdit::selectionChanged, this, &TForm8::LMDRichEdit1SelectionChange);
    connect(m_richEdit1, &QTextEdit::currentCharFormatChanged, this,
            &TForm8::LMDRichEdit1SelectionChange);
    connect(m_richEdit1, &AffixEdit::linkClicked, this, &TForm8::LMDRichEdit1URLClick);
    // Copy follows the selection alone; cut also needs a writable window. Undo and redo below use
    // the same rule.
    connect(m_richEdit1, &QTextEdit::copyAvailable, this, [this, actCopy, actCut](bool yes) {
        actCopy->setEnabled(yes);
        actCut->setEnabled(yes && writable());
    });
    connect(m_richEdit1, &QTextEdit::undoAvailable, this,
            [this, actUndo](bool yes) { actUndo->setEnabled(yes && writable()); });
    connect(m_richEdit1, &QTextEdit::redoAvailable, this,
            [this, actRedo](bool yes) { actRedo->setEnabled(yes && writable()); });
    // textActivated fires only on a user's choice, and the boxes are filled with signals blocked
    // anyway, so syncing them to the caret never writes a font back into the text.
    connect(m_font1, &QComboBox::textActivated, this, [this](const QString &family) {
        QTextCharFormat f;
        f.setFontFamilies(QStringList {family});
        mergeFormat(f);
        m_richEdit1->setFocus();
    });
    // For example "10.5" applies 10.5 points, while "abc", "0" or "2000" are ignored. It runs both
    // on a list pick and on Enter in the edit field.
    const auto applySize = [this] {
        bool ok = false;
        const double points = m_fontSize1->currentText().toDouble(&ok);
        if (!ok || points <= 0 || points > 1638)
            return;
        QTextCharFormat f;
        f.setFontPointSize(points);
        mergeFormat(f);
    };
    connect(m_fontSize1, &QComboBox::textActivated, this, applySize);
    connect(m_fontSize1->lineEdit(), &QLineEdit::returnPressed, this, applySize);
    // With the defaults (mode Editable, not damaged), this leaves the editor writable and save off
    // before any attachment is bound.
    applyMode();
}

// Only stores the binding; nothing is read until OpenAffix. `existing` defaults to true in the
// declaration.
void TForm8::setAffix(qint64 articleId, const QString &kind, const QString &name, int editMode,
                      bool existing)
{
    m_articleId = articleId;
    m_affixType = kind;
    m_affixName = name;
    m_editMode = editMode;
    m_existing = existing;
}

// An Error from the lookup is shown to the user, and a default-constructed property is returned
// instead of letting the exception pass.
TAffixProperty TForm8::FindAffix(qint64 sectionId, const QString &name, const QString &kind)
{
    try {
        return zuva::FindAffix(m_db, sectionId, name, kind);
    } catch (const Error &e) {
        showError(e.message());
        return {};
    }
}

// m_damaged is reset on every load, and repainting is held off while the body is replaced. A new
// attachment (existing false) loads an empty body.
void TForm8::OpenAffix()
{
    WaitCursor wait;
    m_richEdit1->setUpdatesEnabled(false);
    m_damaged = false;
    QString problem;
    TextAttachmentBody body;
    if (m_existing) {
        try {
            body = loadTextAttachment(m_db, m_articleId, m_affixType, m_affixName);
        } catch (const Error &e) {
            // What could not be read must not be overwritten by an empty text.
            m_damaged = true;
            problem = e.message();
        }
        // The loader itself can report an unreadable body; this also makes writable() false, so
        // the text is shown read-only and SaveAffix refuses it.
        if (body.damaged) {
            m_damaged = true;
            problem = tr("附件“%1”的内容已损坏，无法读取：%2\n它以只读方式打开，不会被保存。")
                          .arg(m_affixName, body.damage);
        }
    }
    // After a failed read or for a new attachment, this loads the empty default body.
    m_richEdit1->loadRichText(body.rtf);
    setMark({}); // the load is no change of the user's
    // Recomputed after the load, because m_damaged may have changed and the undo and selection
    // state is new.
    applyMode();
    m_richEdit1->setUpdatesEnabled(true);
    // The message appears only after the body is in place and repainting is on again.
    if (!problem.isEmpty())
        showError(problem);
}

// Refused outright for a damaged body. Otherwise the whole document is written as RTF; on an Error
// nothing changes and false is returned. The mark is left for the caller to clear.
bool TForm8::SaveAffix()
{
    if (m_damaged) {
        showError(tr("附件“%1”的内容无法读取，不能保存。").arg(m_affixName));
        return false;
    }
    WaitCursor wait;
    try {
        const QByteArray rtf = RtfWriter::write(*m_richEdit1->document());
        saveTextAttachment(m_db, m_articleId, m_affixType, m_affixName, rtf);
    } catch (const Error &e) {
        showError(e.message());
        return false;
    }
    // A later OpenAffix on this binding now loads the stored body instead of starting empty.
    m_existing = true;
    Q_EMIT affixSaved(m_articleId, m_affixType, m_affixName);
    return true;
}

// FormShow runs before the window is centred on the screen's available area; exec through the
// dialog layer returns the dialog's result code.
int TForm8::showModal()
{
    FormShow();
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    return dialogs().exec(*this);
}

// Equals modifiedText after a change and is empty after a load or a save.
QString TForm8::modifiedMark() const
{
    return m_panel1->text();
}

QTextEdit *TForm8::editor() const
{
    return m_richEdit1;
}

// Searches direct children only; the names passed here in this file must match one given to
// makeAction, since the result is used without a null check.
QAction *TForm8::action(const QString &objectName) const
{
    return findChild<QAction *>(objectName, Qt::FindDirectChildrenOnly);
}

// For example mode 2 gives false, and mode 1 with a body that failed to load also gives false.
bool TForm8::writable() const
{
    return m_editMode == Editable && !m_damaged;
}

// Read-only shows a grey base. The block enable for m_editing is then refined for undo, redo and
// cut, which must also have something to undo, redo or cut. The font boxes are only switched off
// here; LMDRichEdit1SelectionChange turns them back on.
void TForm8::applyMode()
{
    const bool editable = writable();
    QPalette pale = m_richEdit1->palette();
    pale.setColor(QPalette::Base, editable ? palette().color(QPalette::Base) : readOnlyColor);
    m_richEdit1->setPalette(pale);
    m_richEdit1->setReadOnly(!editable);
    for (QAction *a : std::as_const(m_editing))
        a->setEnabled(editable);
    const QTextDocument *doc = m_richEdit1->document();
    action(QStringLiteral("actUndo"))->setEnabled(editable && doc->isUndoAvailable());
    action(QStringLiteral("actRedo"))->setEnabled(editable && doc->isRedoAvailable());
    const bool selected = m_richEdit1->textCursor().hasSelection();
    action(QStringLiteral("actCut"))->setEnabled(editable && selected);
    action(QStringLiteral("actCopy"))->setEnabled(selected);
    // Save needs both a writable window and an unsaved change.
    action(QStringLiteral("actSave"))->setEnabled(editable && modifiedMark() == modifiedText);
    if (!editable) {
        m_font1->setEnabled(false);
        m_fontSize1->setEnabled(false);
    }
}

// When nothing is selected, 11 points are merged into the caret's format, so the next typed text
// uses that size while the rest of the format is kept; a selection is left as it is.
void TForm8::FormShow()
{
    applyMode();
    setWindowTitle(tr("信息编辑 - ") + m_affixName);
    // Typing at the start of an empty card uses 11 points.
    QTextCharFormat start;
    start.setFontPointSize(11);
    QTextCursor caret = m_richEdit1->textCursor();
    if (!caret.hasSelection()) {
        caret.setCharFormat(m_richEdit1->currentCharFormat());
        caret.mergeCharFormat(start);
        m_richEdit1->setCurrentCharFormat(caret.charFormat());
    }
}

// Asks only when the mark is set. No discards the text; Yes with a failed save keeps the window
// open. Clearing the editor fires textChanged and so sets the mark again; the next OpenAffix
// clears it after its load.
bool TForm8::FormClose()
{
    if (modifiedMark() == modifiedText
        && dialogs().message(this, tr("提示"), tr("文本已被修改，保存？"), Buttons::YesNo,
                             Icon::Question)
            == Answer::Yes
        && !SaveAffix())
        return false; // the text stays until it is stored or the user says No
    m_richEdit1->clear();
    return true;
}

// reject() from the quit command and from Escape, and accept(), all arrive here. m_closing ignores
// a second close request while the save question from the first is still open.
void TForm8::done(int result)
{
    if (m_closing)
        return;
    m_closing = true;
    const bool close = FormClose();
    m_closing = false;
    if (close)
        QDialog::done(result);
}

void TForm8::setMark(const QString &mark)
{
    m_panel1->setText(mark);
}

// Every text change sets the mark; save is enabled by the same test that writable() makes.
void TForm8::LMDRichEdit1Change()
{
    setMark(modifiedText);
    action(QStringLiteral("actSave"))->setEnabled(m_editMode == Editable && !m_damaged);
}

// Moves the font boxes to the caret's format with their signals blocked. A size given only in
// pixels is turned into points at 96 pixels per inch, for example 16 pixels into 12 points.
void TForm8::LMDRichEdit1SelectionChange()
{
    const QTextCharFormat format = m_richEdit1->currentCharFormat();
    const QFont font = format.font();
    {
        const QSignalBlocker blockFont(m_font1);
        const QSignalBlocker blockSize(m_fontSize1);
        m_font1->setCurrentFont(font);
        double points = font.pointSizeF();
        if (points <= 0 && font.pixelSize() > 0)
            points = font.pixelSize() * 72.0 / 96.0;
        m_fontSize1->setEditText(QString::number(points, 'g', 3));
    }
    // The font boxes follow writable(), which undoes applyMode switching them off once the window
    // can be edited.
    const bool editable = writable();
    m_font1->setEnabled(editable);
    m_fontSize1->setEnabled(editable);
    updateFormatActions();
}

void TForm8::updateFormatActions()
{
    const QTextCharFormat format = m_richEdit1->currentCharFormat();
    action(QStringLiteral("actTextBold"))->setChecked(format.fontWeight() >= QFont::Bold);
    action(QStringLiteral("actTextItalic"))->setChecked(format.fontItalic());
    action(QStringLiteral("actTextUnderline"))->setChecked(format.fontUnderline());
    action(QStringLiteral("actTextSubscript"))
        ->setChecked(format.verticalAlignment() == QTextCharFormat::AlignSubScript);
    action(QStringLiteral("actTextSuperscript"))
        ->setChecked(format.verticalAlignment() == QTextCharFormat::AlignSuperScript);
    // Only the horizontal bits count. Left is checked whenever neither centre nor right is set,
    // which also covers justified paragraphs.
    const Qt::Alignment align = m_richEdit1->alignment() & Qt::AlignHorizontal_Mask;
    action(QStringLiteral("actParaAlign2"))->setChecked(align & Qt::AlignHCenter);
    action(QStringLiteral("actParaAlign3"))->setChecked(align & Qt::AlignRight);
    action(QStringLiteral("actParaAlign1"))
        ->setChecked(!(align & (Qt::AlignHCenter | Qt::AlignRight)));
    // Outside a list the style is ListStyleUndefined, so both numbering checks clear.
    const QTextList *list = m_richEdit1->textCursor().currentList();
    const auto style = list ? list->format().style() : QTextListFormat::ListStyleUndefined;
    action(QStringLiteral("actNumbering1"))->setChecked(style == QTextListFormat::ListDisc);
    action(QStringLiteral("actNumbering2"))->setChecked(style == QTextListFormat::ListDecimal);
}

// Every formatting path goes through here, so nothing is applied to a read-only or damaged body.
// The format is merged into the selection, or into the caret's format for the next typing.
void TForm8::mergeFormat(const QTextCharFormat &format)
{
    if (!writable())
        return;
    m_richEdit1->mergeCurrentCharFormat(format);
}

// A clicked link opens through the shared link prompt.
void TForm8::LMDRichEdit1URLClick(const QString &url)
{
    openBodyLink(this, url);
}

void TForm8::actSaveExecute()
{
    // The mark stays when the body could not be stored, so closing still asks.
    if (modifiedMark() == modifiedText && !SaveAffix())
        return;
    // Reached either after a successful save or when there was nothing to save.
    setMark({});
}

void TForm8::actQuitExecute()
{
    // reject() leads to done, so quitting still asks about unsaved text.
    reject();
}

// The editor gets focus before the signal, so whatever handles the request works on this editor
// with its caret in place.
void TForm8::actReplaceExecute()
{
    m_richEdit1->setFocus();
    Q_EMIT findReplaceRequested(m_richEdit1);
}

void TForm8::actCopyExecute()
{
    m_richEdit1->copy();
}

// The dialog starts from the text's colour, or from the window text colour when the text has no
// foreground brush. Cancelling changes nothing.
void TForm8::actMenuColorsExecute()
{
    if (!writable())
        return;
    const QBrush brush = m_richEdit1->currentCharFormat().foreground();
    const QColor initial
        = brush.style() == Qt::NoBrush ? palette().color(QPalette::WindowText) : brush.color();
    if (const auto chosen = dialogs().color(this, initial)) {
        QTextCharFormat f;
        f.setForeground(*chosen);
        mergeFormat(f);
    }
}

// FontPropertiesSpecifiedOnly merges only what the chosen font sets, so unset properties keep
// their current values.
void TForm8::actTextAttributesExecute()
{
    if (!writable())
        return;
    if (const auto chosen = dialogs().font(this, m_richEdit1->currentCharFormat().font())) {
        QTextCharFormat f;
        f.setFont(*chosen, QTextCharFormat::FontPropertiesSpecifiedOnly);
        mergeFormat(f);
    }
}

// The dialog starts from the caret block's format, and its result is merged into that block or
// into the selected blocks; cancelling changes nothing.
void TForm8::actParagraphExecute()
{
    if (!writable())
        return;
    TParagraphDialog dialog(m_richEdit1->textCursor().blockFormat(), this);
    if (dialogs().exec(dialog) != QDialog::Accepted)
        return;
    m_richEdit1->textCursor().mergeBlockFormat(dialog.format());
    updateFormatActions();
}

// The choices are built from the time the command runs; an empty choice inserts nothing.
void TForm8::actInsertDateTimeExecute()
{
    if (!writable())
        return;
    TDateTimeDialog dialog(dateTimeChoices(QDateTime::currentDateTime()), this);
    if (dialogs().exec(dialog) == QDialog::Accepted && !dialog.chosen().isEmpty())
        m_richEdit1->textCursor().insertText(dialog.chosen());
}

void TForm8::actInsertCharExecute()
{
    if (!writable())
        return;
    TCharMapDialog dialog(this);
    if (dialogs().exec(dialog) == QDialog::Accepted && !dialog.chosen().isEmpty())
        m_richEdit1->textCursor().insertText(dialog.chosen());
}

// The picture is turned into RTF and read in at the caret. The cursor used for the insert, with
// its selection cleared, then becomes the editor's caret.
void TForm8::insertPicture(const QImage &image)
{
    QTextCursor cursor = m_richEdit1->textCursor();
    RtfReader::insert(PictureToRtf(image), cursor);
    cursor.clearSelection();
    m_richEdit1->setTextCursor(cursor);
}

void TForm8::actInsertImageExecute()
{
    if (!writable())
        return;
    const QString path = dialogs().openFileName(this, tr("插入图片"), pictureFilter());
    if (path.isEmpty())
        return;
    QImageReader reader(path);
    // Auto-transform applies the orientation stored in the file, so the picture is inserted
    // upright.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    // A file that cannot be read as an image is reported with the reader's own reason, and nothing
    // is inserted.
    if (image.isNull()) {
        showError(tr("无法载入图片“%1”：%2").arg(path, reader.errorString()));
        return;
    }
    insertPicture(image);
}

// Embedded objects have no meaning here: a picture goes in as a picture, any other file as a
// link to it, which opens through the same prompt as every link.
void TForm8::actInsertObjectExecute()
{
    if (!writable())
        return;
    const QString path = dialogs().openFileName(this, tr("插入对象"), tr("所有文件|*.*"));
    if (path.isEmpty())
        return;
    // Whether the file reads as an image decides between picture and link; a failed read is not an
    // error here.
    const QImage image = QImageReader(path).read();
    if (!image.isNull()) {
        insertPicture(image);
        return;
    }
    // The link copies the caret's format and adds an anchor to the file's absolute local URL,
    // drawn in the palette's link colour and underlined.
    QTextCharFormat link = m_richEdit1->currentCharFormat();
    link.setAnchor(true);
    link.setAnchorHref(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString());
    link.setForeground(palette().color(QPalette::Link));
    link.setFontUnderline(true);
    QTextCursor cursor = m_richEdit1->textCursor();
    cursor.insertText(QFileInfo(path).fileName(), link);
    // The space uses the editor's unchanged current format, so text typed after it does not extend
    // the link.
    cursor.insertText(QStringLiteral(" "), m_richEdit1->currentCharFormat());
}

// Every error in this window goes through the dialog layer as a modal message with a single OK
// button.
void TForm8::showError(const QString &text)
{
    dialogs().message(this, tr("错误"), text, Buttons::Ok, Icon::Critical);
}

} // namespace zuva
