#include "TForm1.h"

#include "DocumentSource.h"
#include "Session.h"
#include "common/Dialogs.h"
#include "common/PubFuns.h"
#include "common/Shell.h"
#include "store/TForm10.h"
#include "view/RichEdit.h"
#include "view/SectionPane.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace zuva {
namespace {

template<typename T> T *named(T *object, const char *name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

// A toolbar image made of one character, for the dictionary commands.
QIcon letterIcon(const QString &letter)
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QFont font = painter.font();
    font.setPixelSize(18);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 128));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, letter);
    return QIcon(pixmap);
}

// The tree tells the window when it draws its selected node: from then on the section is shown
// and the commands that act on it are usable.
class SelectedNodeDelegate : public QStyledItemDelegate
{
public:
    SelectedNodeDelegate(TForm1 *form, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_form(form)
    { }
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        if (option.state & QStyle::State_Selected)
            m_form->treeShowsSelectedNode();
    }

private:
    TForm1 *m_form;
};

constexpr int statusWidths[] = {150, 500, 150, 50, 150};

} // namespace

TForm1::TForm1(Session &session, QWidget *parent)
    : QMainWindow(parent)
    , m_session(session)
    , m_programFolder(QCoreApplication::applicationDirPath() + u'/')
    , m_workingCopy(workingCopyPath())
{
    setObjectName(QStringLiteral("TForm1"));
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    setFont(font);
    build();

    // FormCreate
    m_browser->clear();
    setWindowState(windowState() | Qt::WindowMaximized);
    setWindowTitle(titlePrefix());

    m_sections = std::make_unique<SectionPane>(*this, m_session);
    connect(&m_commands, &CommandState::changed, this, &TForm1::applyCommandState);
    Settings &settings = m_session.settings();
    connect(&settings, &Settings::editorApplied, this,
            [this](const QString &editor, bool rowLoaded) {
                if (rowLoaded) {
                    m_commands.loadEditorRow(editor);
                    if (editor == u"1")
                        SetRichEditSize();
                } else if (editor == u"1") {
                    SetRELayout();
                } else {
                    SetWordLayout();
                }
            });
    connect(&settings, &Settings::bodyPageRequested, this, &TForm1::showBodyPage);
    connect(&settings, &Settings::defaultBodyFontChanged, this, &TForm1::SetDocFont);
    connect(&settings, &Settings::bodyBackgroundChanged, this, [this](const QColor &color) {
        QPalette palette = m_richEdit->palette();
        palette.setColor(QPalette::Base, color);
        m_richEdit->setPalette(palette);
    });
    connect(&settings, &Settings::titleFontsSaved, this,
            [this](const QString &name, int size, const QColor &color) {
                if (m_titleFontsChanged)
                    m_titleFontsChanged(name, size, color);
            });
    applyCommandState();
}

TForm1::~TForm1()
{
    // The pane works on this window's widgets: it goes first.
    m_sections.reset();
}

void TForm1::beginArticle(const QString &name, int folderId)
{
    m_session.pendingChange = false;
    m_session.articleName = name;
    m_session.folderId = folderId;
    m_tree->setEnabled(true);
    setWindowTitle(titlePrefix() + tr("    文件名称：") + name);
}

int TForm1::loadArticleTree(const QString &name, int folderId)
{
    return m_sections->LoadTree(name, folderId);
}

void TForm1::finishArticle(int rootId)
{
    m_session.rootId = rootId;
    SetBtn();
    m_sections->CheckTreeView();
}

QString TForm1::titlePrefix()
{
    return tr("  ZUVA 文档阅读器 - ");
}

QString TForm1::closedCaption()
{
    return tr("计算机辅助写作系统   ");
}

void TForm1::setSettingsDialog(TForm10 *form)
{
    m_form10 = form;
}

void TForm1::setProgramFolder(const QString &folder)
{
    m_programFolder = folder.endsWith(u'/') ? folder : folder + u'/';
}

void TForm1::buildActions()
{
    struct Command
    {
        const char *name;
        const char *text;
        const char *hint;
        QStyle::StandardPixmap icon;
    };
    constexpr auto none = QStyle::SP_CustomBase;
    const Command commands[] = {
        {"actLoad", "打开...", "打开文档文件...", QStyle::SP_DialogOpenButton},
        {"actOpen", "选择文档资料...", "选择文档资料...", QStyle::SP_DirOpenIcon},
        {"actClose", "关闭当前文档", "关闭当前文档", QStyle::SP_DialogCloseButton},
        {"actAffixList", "文档资料附件列表", "显示文档资料附件列表",
         QStyle::SP_FileDialogDetailedView},
        {"actPageSet", "页面设置", "页面设置", none},
        {"actPreview", "当前栏目预览/打印...", "打印预览...", QStyle::SP_FileDialogContentsView},
        {"actPrint", "打印当前栏目...", "打印当前栏目...", QStyle::SP_DriveFDIcon},
        {"actFindText", "在正文中查找...", "在正文中查找...", QStyle::SP_FileDialogInfoView},
        {"actFindNext", "再查找", "再查找", none},
        {"actSearch", "本地搜索", "本地搜索", QStyle::SP_FileDialogListView},
        {"actSetup", "系统缺省参数", "系统缺省参数", QStyle::SP_ComputerIcon},
        {"actShowAffix", "显示附件窗口", "显示附件窗口", none},
        {"actHelp", "操作手册", "提示", QStyle::SP_DialogHelpButton},
        {"actAbout", "关于...", "关于...", none},
        {"actExit", "结束程序", "结束程序", none},
        {"actCYCX", "成语释义", "成语释义", none},
        {"actCYFC", "持意反查", "持意反查", none},
        {"actHANQ", "汉字字典", "汉字字典", none},
        {"actSave", "保存", "保存文档", none},
        {"actCut", "剪切", "剪切", none},
        {"actCopy", "复制", "复制", none},
        {"actPaste", "粘贴", "粘贴", none},
        {"actUndo", "撤消", "撤消", none},
        {"actRedo", "重做", "重做", none},
        {"actInsertDateTime", "插入日期时间", "插入日期时间", none},
        {"actInsertChar", "插入特殊字符", "插入特殊字符", none},
        {"actInsertImage", "插入图片", "插入图片", none},
        {"actInsertObject", "插入对象", "插入对象", none},
        {"actPrintDialog", "打印...", "打印...", none},
    };
    for (const Command &command : commands) {
        auto *action = named(new QAction(tr(command.text), this), command.name);
        action->setToolTip(tr(command.hint));
        action->setStatusTip(tr(command.hint));
        if (command.icon != none)
            action->setIcon(style()->standardIcon(command.icon));
        addAction(action);
    }
    findChild<QAction *>(QStringLiteral("actCYCX"))->setIcon(letterIcon(tr("成")));
    findChild<QAction *>(QStringLiteral("actCYFC"))->setIcon(letterIcon(tr("反")));
    findChild<QAction *>(QStringLiteral("actHANQ"))->setIcon(letterIcon(tr("字")));
    findChild<QAction *>(QStringLiteral("actPrint"))->setIcon(letterIcon(tr("印")));
    findChild<QAction *>(QStringLiteral("actHelp"))->setIcon(letterIcon(QStringLiteral("?")));
    findChild<QAction *>(QStringLiteral("actFindNext"))->setShortcut(Qt::Key_F3);
}

void TForm1::build()
{
    buildActions();
    auto act = [this](const char *name) {
        return findChild<QAction *>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    };

    QMenu *file = named(menuBar()->addMenu(tr("文件")), "N1");
    file->addAction(act("actLoad"));
    file->addSeparator();
    file->addAction(act("actClose"));
    file->addSeparator();
    file->addAction(act("actAffixList"));
    file->addSeparator();
    file->addAction(act("actPageSet"));
    file->addAction(act("actPreview"));
    file->addAction(act("actPrint"));
    file->addSeparator();
    file->addAction(act("actExit"));
    named(menuBar()->addMenu(tr("搜索")), "N2")->addAction(act("actSearch"));
    QMenu *tools = named(menuBar()->addMenu(tr("设置和工具")), "N3");
    tools->addAction(act("actSetup"));
    tools->addSeparator();
    tools->addAction(act("actShowAffix"));
    QMenu *help = named(menuBar()->addMenu(tr("提示")), "N4");
    help->addAction(act("actHelp"));
    help->addSeparator();
    help->addAction(act("actAbout"));

    QToolBar *bar = m_toolBar = named(addToolBar(tr("工具栏")), "ToolBar1");
    bar->setMovable(false);
    bar->setFixedHeight(30);
    bar->setIconSize(QSize(20, 20));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->addAction(act("actLoad"));
    bar->addAction(act("actOpen"));
    bar->addSeparator();
    bar->addAction(act("actSearch"));
    bar->addAction(act("actAffixList"));
    bar->addSeparator();
    bar->addAction(act("actPrint"));
    bar->addAction(act("actPreview"));
    bar->addAction(act("actFindText"));
    bar->addSeparator()->setObjectName(QStringLiteral("Separator6"));
    bar->addAction(act("actCYCX"));
    bar->addAction(act("actCYFC"));
    bar->addAction(act("actHANQ"));
    bar->addSeparator();
    bar->addAction(act("actSetup"));
    bar->addAction(act("actHelp"));
    named(bar->widgetForAction(act("actCYCX")), "tbtCYCX");
    named(bar->widgetForAction(act("actCYFC")), "tbtCYFC");
    named(bar->widgetForAction(act("actHANQ")), "ToolButton1");
    named(bar->widgetForAction(act("actPrint")), "btnPrint1");
    named(bar->widgetForAction(act("actPreview")), "btnPreview1");

    // Everything below the toolbar, the status bar included.
    auto *main = named(new QWidget(this), "Panel1");
    auto *mainLayout = new QVBoxLayout(main);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);
    setCentralWidget(main);

    auto *split = named(new QSplitter(Qt::Horizontal, main), "Splitter1");
    mainLayout->addWidget(split, 1);

    m_treePanel = named(new QWidget(split), "Panel2");
    auto *treeLayout = new QVBoxLayout(m_treePanel);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->setSpacing(0);
    auto *treeBar = named(new QWidget(m_treePanel), "Panel3");
    auto *treeBarLayout = new QHBoxLayout(treeBar);
    treeBarLayout->setContentsMargins(2, 2, 2, 2);
    for (const auto &[name, text] :
         {std::pair {"SpeedButton1", "展开目录树"}, std::pair {"SpeedButton7", "栏目查找"}}) {
        auto *button = named(new QToolButton(treeBar), name);
        button->setText(tr(text));
        button->setToolTip(tr(text));
        button->setAutoRaise(true);
        treeBarLayout->addWidget(button);
    }
    treeBarLayout->addStretch();
    m_tree = named(new QTreeView(m_treePanel), "TreeView1");
    m_tree->setToolTip(tr("目录显示浏览区"));
    m_tree->setHeaderHidden(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setDragEnabled(true);
    m_tree->setItemDelegate(new SelectedNodeDelegate(this, m_tree));
    QPalette treePalette = m_tree->palette();
    treePalette.setColor(QPalette::Base, treePalette.color(QPalette::ToolTipBase));
    m_tree->setPalette(treePalette);
    treeLayout->addWidget(treeBar);
    treeLayout->addWidget(m_tree, 1);

    auto *right = named(new QSplitter(Qt::Vertical, split), "Splitter2");
    auto *upper = named(new QWidget(right), "Panel8");
    auto *upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    upperLayout->setSpacing(0);

    auto *titleRow = named(new QWidget(upper), "Panel4");
    auto *titleLayout = new QHBoxLayout(titleRow);
    titleLayout->setContentsMargins(4, 2, 4, 2);
    titleLayout->addWidget(new QLabel(tr("标题："), titleRow));
    m_title = named(new QLineEdit(titleRow), "Edit2");
    m_title->setReadOnly(true);
    m_title->setToolTip(tr("正文标题区：在此输入本栏目正文的\n标题。该标题将实际参与文章的合成"));
    titleLayout->addWidget(m_title, 1);
    titleLayout->addWidget(new QLabel(tr("附件合计"), titleRow));
    m_affixTotal = named(new QLineEdit(titleRow), "Edit1");
    m_affixTotal->setReadOnly(true);
    m_affixTotal->setFixedWidth(40);
    titleLayout->addWidget(m_affixTotal);
    upperLayout->addWidget(titleRow);

    m_bodyPages = named(new QStackedWidget(upper), "PageControl2");
    upperLayout->addWidget(m_bodyPages, 1);

    auto *richPage = named(new QWidget, "TabSheet5");
    auto *richLayout = new QVBoxLayout(richPage);
    richLayout->setContentsMargins(0, 0, 0, 0);
    m_scrollBox = named(new QScrollArea(richPage), "ScrollBox1");
    m_scrollBox->setFrameShape(QFrame::NoFrame);
    m_scrollBox->setWidgetResizable(false);
    m_scrollBox->setBackgroundRole(QPalette::Dark);
    m_scrollContent = new QWidget;
    m_scrollBox->setWidget(m_scrollContent);
    m_pagePanel = named(new QWidget(m_scrollContent), "Panel7");
    m_pagePanel->setAutoFillBackground(true);
    auto *pageLayout = new QVBoxLayout(m_pagePanel);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    m_richEdit = named(new RichEdit(m_pagePanel), "RE");
    m_richEdit->setReadOnly(true);
    m_richEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_richEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont bodyFont(QStringLiteral("宋体"));
    bodyFont.setPixelSize(15);
    m_richEdit->setFont(bodyFont);
    pageLayout->addWidget(m_richEdit);
    richLayout->addWidget(m_scrollBox);
    m_scrollBox->installEventFilter(this);
    m_bodyPages->addWidget(richPage);

    auto *browserPage = named(new QWidget, "TabSheet6");
    auto *browserLayout = new QVBoxLayout(browserPage);
    browserLayout->setContentsMargins(0, 0, 0, 0);
    m_browser = named(new QTextBrowser(browserPage), "WebBrowser1");
    browserLayout->addWidget(m_browser);
    m_bodyPages->addWidget(browserPage);

    auto *wordPage = named(new QWidget, "TabSheet7");
    auto *wordLayout = new QVBoxLayout(wordPage);
    wordLayout->setContentsMargins(0, 0, 0, 0);
    m_wordPage = named(new QWidget(wordPage), "OleContainerAC1");
    wordLayout->addWidget(m_wordPage);
    m_bodyPages->addWidget(wordPage);
    m_bodyPages->setCurrentIndex(1);

    m_affixPanel = named(new QWidget(right), "Panel6");
    auto *affixLayout = new QVBoxLayout(m_affixPanel);
    affixLayout->setContentsMargins(0, 0, 0, 0);
    m_affixPages = named(new QTabWidget(m_affixPanel), "PageControl1");
    m_affixPages->setToolTip(tr("附件管理区"));
    for (const auto &[name, caption] :
         {std::pair {"TabSheet1", "笔记卡片"}, std::pair {"TabSheet2", "相关资料"},
          std::pair {"TabSheet3", "写作指南"}, std::pair {"TabSheet4", "属性"}})
        m_affixPages->addTab(named(new QWidget, name), tr(caption));
    affixLayout->addWidget(m_affixPages);
    m_affixPanel->setEnabled(false);
    m_affixPanel->installEventFilter(this);
    m_hideAffix = named(new QToolButton(m_affixPanel), "SpeedButton27");
    m_hideAffix->setToolTip(tr("隐藏附件窗口"));
    m_hideAffix->setText(QStringLiteral("×"));
    m_hideAffix->setAutoRaise(true);
    m_hideAffix->setFixedSize(16, 16);
    connect(m_hideAffix, &QToolButton::clicked, this, [this] { setAttachmentPanelShown(false); });

    right->addWidget(upper);
    right->addWidget(m_affixPanel);
    right->setStretchFactor(0, 1);
    right->setSizes({600, 203});
    split->addWidget(m_treePanel);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({209, 1000});

    m_statusBar = named(new QStatusBar(main), "StatusBar1");
    for (int i = 0; i < 5; ++i) {
        auto *panel = new QLabel(m_statusBar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFixedWidth(statusWidths[i]);
        panel->setAlignment(i >= 2 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        m_statusBar->addWidget(panel);
        m_statusPanels.append(panel);
    }
    mainLayout->addWidget(m_statusBar);

    connect(act("actLoad"), &QAction::triggered, this, &TForm1::actLoadExecute);
    connect(act("actOpen"), &QAction::triggered, this, &TForm1::actOpenExecute);
    connect(act("actClose"), &QAction::triggered, this, &TForm1::actCloseExecute);
    connect(act("actHelp"), &QAction::triggered, this, &TForm1::actHelpExecute);
    connect(act("actSetup"), &QAction::triggered, this, &TForm1::actSetupExecute);
    connect(act("actShowAffix"), &QAction::triggered, this,
            [this] { setAttachmentPanelShown(true); });
    connect(act("actAbout"), &QAction::triggered, this, [this] {
        if (m_showAbout)
            m_showAbout();
    });
    connect(act("actExit"), &QAction::triggered, this, &QWidget::close);
    connect(act("actCopy"), &QAction::triggered, m_richEdit, &QTextEdit::copy);
    connect(act("actCut"), &QAction::triggered, m_richEdit, &QTextEdit::cut);
    connect(act("actPaste"), &QAction::triggered, m_richEdit, &QTextEdit::paste);
    connect(act("actUndo"), &QAction::triggered, m_richEdit, &QTextEdit::undo);
    connect(act("actRedo"), &QAction::triggered, m_richEdit, &QTextEdit::redo);

    // The window sees F1 before any of its controls.
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    f1->setContext(Qt::WindowShortcut);
    connect(f1, &QShortcut::activated, this, [this] { FormKeyDown(Qt::Key_F1); });
}

void TForm1::applyCommandState()
{
    for (int i = 0; i < commandCount; ++i) {
        const auto command = Command(i);
        const QString name = CommandState::objectName(command);
        // Only this window's own commands and controls: other windows may reuse the names.
        QAction *action = findChild<QAction *>(name, Qt::FindDirectChildrenOnly);
        if (!action)
            action = m_toolBar->findChild<QAction *>(name, Qt::FindDirectChildrenOnly);
        if (action) {
            action->setEnabled(m_commands.enabled(command));
            action->setVisible(m_commands.visible(command));
        } else if (auto *widget = centralWidget()->findChild<QWidget *>(name)) {
            widget->setEnabled(m_commands.enabled(command));
            widget->setVisible(m_commands.visible(command));
        }
    }
}

QString TForm1::statusText(int panel) const
{
    return m_statusPanels.value(panel) ? m_statusPanels.at(panel)->text() : QString();
}

void TForm1::setStatusText(int panel, const QString &text)
{
    if (QLabel *label = m_statusPanels.value(panel))
        label->setText(text);
}

void TForm1::showError(const QString &text)
{
    dialogs().message(this, tr("错误"), text, Buttons::Ok, Icon::Critical);
}

// ---- session

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_started || !m_runSessionOnShow)
        return;
    m_started = true;
    // After the window is on screen: the start opens modal dialogs of its own.
    QTimer::singleShot(0, this, &TForm1::FormShow);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // The document is not closed and nothing is asked: the working copy stays as it is.
    event->accept();
    emit closed();
}

void TForm1::FormShow()
{
    m_started = true;
    m_session.pendingChange = false;
    QClipboard *clipboard = QGuiApplication::clipboard();
    const DocumentSource source = chooseDocumentSource(m_arguments, clipboard->text());
    if (source.clearClipboard)
        clipboard->clear();

    QString path = source.path;
    if (source.kind == DocumentSource::Ask && m_form10 && m_form10->Button5Click())
        path = m_session.dataSource().path();
    if (path.isEmpty()) {
        m_sessionEnded = true;
        close();
        return;
    }
    m_session.dataSource().setPath(path);
    openDocumentFile(path, true);
}

void TForm1::openDocumentFile(const QString &path, bool clearReadOnly)
{
    try {
        m_session.openDocumentFile(path, m_workingCopy);
        setStatusText(1, tr("  文档文件：") + path);
        if (clearReadOnly)
            SetFileAttribute(m_session.workingCopyPath, int(FileAttribute::ReadOnly), 0);
        setStatusText(0, tr(" 按 F1 帮助."));
        InitProg();
    } catch (const Error &e) {
        showError(e.message());
        return;
    }
    activateWindow();
    setRichEditPage(2, m_lineWidthPx);
    actOpenExecute();
}

void TForm1::InitProg()
{
    showBodyPage(BodyPage::Browser);
    m_session.settings().GetVersion();
    m_session.settings().GetConfig(Settings::defaultRow);
    const QString startPage = m_programFolder + QStringLiteral("zuva_html/zuva_reader.htm");
    if (QFileInfo::exists(startPage))
        m_browser->setSource(QUrl::fromLocalFile(startPage));
}

void TForm1::actLoadExecute()
{
    m_session.pendingChange = false;
    // A cancelled choice keeps the open document and everything about it.
    if (!m_form10 || !m_form10->Button5Click())
        return;
    const QString path = m_session.dataSource().path();
    if (bodyPage() == BodyPage::RichText)
        m_richEdit->setFocus();
    CloseArticle();
    openDocumentFile(path, false);
}

void TForm1::actOpenExecute()
{
    m_tree->setProperty("autoExpand", true);
    if (m_openLibrary)
        m_openLibrary();
    m_tree->setProperty("autoExpand", false);
}

void TForm1::CheckArticleModified()
{
    m_sections->CheckArticleModified();
}

void TForm1::CloseArticle()
{
    m_session.pendingChange = false;
    CheckArticleModified();
    DisableBT();
    m_session.connection().close();
    setStatusText(2, QString());
}

void TForm1::actCloseExecute()
{
    if (bodyPage() == BodyPage::RichText)
        m_richEdit->setFocus();
    CloseArticle();
}

void TForm1::actHelpExecute()
{
    ShellOpenFile(m_programFolder + QStringLiteral("ZUVA_help.CHM"));
}

void TForm1::FormKeyDown(int key)
{
    if (key == Qt::Key_F1)
        ShellOpenFile(m_programFolder + QStringLiteral("ZUVA_ReaderHekp.CHM"));
}

void TForm1::actSetupExecute()
{
    if (!m_form10)
        return;
    m_session.settings().clearDataSourceMessages();
    m_form10->showModal();
}

// ---- command state and layout

void TForm1::SetBtn()
{
    m_commands.SetBtn();
}

void TForm1::DisableBT()
{
    m_sections->clear();
    m_commands.DisableBT();
    m_title->clear();
    m_richEdit->clear();
    showBodyPage(BodyPage::Browser);
    m_session.clearDocument();
    m_session.settings().unlockChoices();
    if (m_clearAttachments)
        m_clearAttachments();
    m_affixPanel->setEnabled(false);
    setWindowTitle(closedCaption());
}

void TForm1::treeShowsSelectedNode()
{
    for (Command c :
         {Command::CYCX, Command::CYFC, Command::HANQ, Command::ExpandTree, Command::FindSection}) {
        if (!m_commands.enabled(c)) {
            m_commands.showSelectedNode();
            return;
        }
    }
}

void TForm1::SetWordLayout()
{
    m_commands.SetWordLayout();
}

void TForm1::SetRELayout()
{
    m_commands.SetRELayout();
    SetRichEditSize();
}

void TForm1::SetDocFont()
{
    const Settings &settings = m_session.settings();
    m_richEdit->document()->setDefaultFont(settings.defaultBodyFont());
    QPalette palette = m_richEdit->palette();
    palette.setColor(QPalette::Text, settings.defaultBodyColor());
    m_richEdit->setPalette(palette);
}

void TForm1::setRichEditPage(double leftMarginMm, int lineWidthPx)
{
    m_leftMarginMm = leftMarginMm;
    m_lineWidthPx = lineWidthPx;
    m_richEdit->document()->setDocumentMargin(leftMarginMm * Layout::pixelsPerMm);
    SetRichEditSize();
}

void TForm1::placePagePanel(const QRect &rect)
{
    m_pagePanel->setGeometry(rect);
    const QSize viewport = m_scrollBox->maximumViewportSize();
    m_scrollContent->resize(qMax(rect.x() + rect.width(), viewport.width()), rect.height());
}

void TForm1::SetRichEditSize()
{
    placePagePanel(Layout::pagePanelRect(m_leftMarginMm, m_lineWidthPx, m_scrollBox->size()));
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (m_session.settings().editorChoice() == u"1")
        SetRichEditSize();
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == m_scrollBox) {
            // The box is laid out after the window's own resize: the page is placed again here,
            // once the box has its new size.
            if (m_session.settings().editorChoice() == u"1") {
                SetRichEditSize();
                return QMainWindow::eventFilter(watched, event);
            }
            QRect rect = m_pagePanel->geometry();
            rect.setHeight(Layout::pagePanelHeight(rect.width(), m_scrollBox->size()));
            placePagePanel(rect);
        } else if (watched == m_affixPanel) {
            m_hideAffix->move(Layout::hideButtonLeft(m_affixPanel->width()), 2);
            m_hideAffix->raise();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::showBodyPage(BodyPage page)
{
    m_bodyPages->setCurrentIndex(page == BodyPage::RichText      ? 0
                                     : page == BodyPage::Browser ? 1
                                                                 : 2);
}

BodyPage TForm1::bodyPage() const
{
    const int index = m_bodyPages->currentIndex();
    return index == 0 ? BodyPage::RichText : index == 1 ? BodyPage::Browser : BodyPage::Word;
}

void TForm1::setAttachmentPanelShown(bool shown)
{
    m_affixPanel->setVisible(shown);
}

} // namespace zuva
