#include "TForm1.h"

#include "attach/AttachmentLists.h"
#include "attach/AttachmentPane.h"
#include "attach/TForm16.h"
#include "attach/TForm8.h"
#include "attach/TRecForm.h"
#include "common/DataFolder.h"
#include "common/Dialogs.h"
#include "common/Named.h"
#include "common/PaintedIcon.h"
#include "common/PubFuns.h"
#include "common/Shell.h"
#include "common/TextPrint.h"
#include "help/HelpWindow.h"
#include "search/TFondForm2.h"
#include "search/TForm14.h"
#include "session/DocumentSaver.h"
#include "session/Session.h"
#include "session/WorkingCopies.h"
#include "settings/TForm10.h"
#include "store/Attachments.h"
#include "view/AttributesTab.h"
#include "view/PageLayout.h"
#include "view/RichEdit.h"
#include "view/SectionPane.h"
#include "word/WordDocument.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>
#include <functional>

namespace zuva {
namespace {

// The style has these two only at 16 pixels.
QIcon openFolderIcon()
{
    return paintedIcon([](QPainter &painter) {
        painter.setPen(QPen(QColor(150, 105, 20), 1));
        painter.setBrush(QColor(226, 178, 70));
        painter.drawRoundedRect(QRectF(2.5, 4.5, 8, 4), 1, 1);
        painter.drawRoundedRect(QRectF(2.5, 6.5, 17, 13), 1, 1);
        painter.setBrush(QColor(246, 210, 110));
        painter.drawPolygon(QPolygonF({{6.5, 10.5}, {22.5, 10.5}, {18.5, 19.5}, {2.5, 19.5}}));
    });
}

QIcon computerIcon()
{
    return paintedIcon([](QPainter &painter) {
        painter.setPen(QPen(QColor(40, 50, 70), 1));
        painter.setBrush(QColor(70, 90, 120));
        painter.drawRoundedRect(QRectF(2.5, 3.5, 19, 13), 1.5, 1.5);
        painter.setBrush(QColor(150, 195, 235));
        painter.drawRect(QRectF(4.5, 5.5, 15, 9));
        painter.setBrush(QColor(120, 125, 135));
        painter.drawRect(QRectF(10.5, 16.5, 3, 3));
        painter.drawRoundedRect(QRectF(6.5, 19.5, 11, 2), 1, 1);
    });
}

QIcon commandIcon(const CommandEntry &entry, const QStyle *style)
{
    static const std::pair<CommandIcon, QStyle::StandardPixmap> standard[] = {
        {CommandIcon::FileOpen, QStyle::SP_DialogOpenButton},
        {CommandIcon::Close, QStyle::SP_DialogCloseButton},
        {CommandIcon::DetailedList, QStyle::SP_FileDialogDetailedView},
        {CommandIcon::Preview, QStyle::SP_FileDialogContentsView},
        {CommandIcon::Info, QStyle::SP_FileDialogInfoView},
        {CommandIcon::List, QStyle::SP_FileDialogListView},
        {CommandIcon::Save, QStyle::SP_DialogSaveButton},
    };
    if (entry.icon == CommandIcon::Letter)
        return letterIcon(QString::fromUtf8(entry.letter));
    if (entry.icon == CommandIcon::FolderOpen)
        return openFolderIcon();
    if (entry.icon == CommandIcon::Computer)
        return computerIcon();
    for (const auto &[icon, pixmap] : standard) {
        if (icon == entry.icon)
            return style->standardIcon(pixmap);
    }
    return {};
}

QString translated(const char *text)
{
    return QCoreApplication::translate("TForm1", text);
}

constexpr int statusWidths[] = {150, 500, 150, 50, 150};

} // namespace

TForm1::TForm1(Session &session, QWidget *parent)
    : QMainWindow(parent)
    , m_session(session)
    , m_controller(session, workingCopyPath())
    , m_programFolder(dataFolder())
    , m_dictionaries(m_programFolder)
    , m_sections(std::make_unique<SectionPane>(session))
    , m_attachments(std::make_unique<AttachmentPane>(session.connection()))
{
    setObjectName(QStringLiteral("TForm1"));
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    setFont(font);
    m_sections->setProgramFolder(m_programFolder);

    buildActions();
    buildMenus();
    buildToolBar();
    buildPanels();
    m_form14 = new TForm14(this);
    m_form14->setRichBody(m_sections->richEdit());
    m_form14->setWordBody(m_sections->wordView(), [this] { return m_sections->hostedDocument(); });
    m_form14->setSectionTree(m_sections->treeView());
    connectCommands();
    connectPane();
    connectAttachments();
    connectSettings();

    // FormCreate
    setWindowState(windowState() | Qt::WindowMaximized);
    setWindowTitle(DocumentController::titlePrefix());
    applyCommandState();
}

TForm1::~TForm1()
{
    // The pane's Word document is shown by one of its widgets, which this window deletes later.
    m_sections.reset();
}

void TForm1::setSettingsDialog(TForm10 *form)
{
    m_form10 = form;
}

void TForm1::setProgramFolder(const QString &folder)
{
    m_programFolder = folder.endsWith(u'/') ? folder : folder + u'/';
    m_sections->setProgramFolder(m_programFolder);
    m_dictionaries.setProgramFolder(m_programFolder);
}

QAction *TForm1::action(Command command) const
{
    return qobject_cast<QAction *>(m_commandTargets[size_t(command)]);
}

// ---- building

void TForm1::buildActions()
{
    for (const CommandEntry &entry : commandTable()) {
        if (entry.kind != CommandKind::Action)
            continue;
        auto *action = named(new QAction(translated(entry.caption), this), entry.name);
        action->setToolTip(translated(entry.hint));
        action->setStatusTip(translated(entry.hint));
        action->setIcon(commandIcon(entry, style()));
        if (entry.shortcut != QKeyCombination())
            action->setShortcut(entry.shortcut);
        addAction(action);
        m_commandTargets[size_t(entry.command)] = action;
    }
}

void TForm1::buildMenus()
{
    for (const MenuEntry &entry : menuLayout()) {
        QMenu *menu = named(menuBar()->addMenu(translated(entry.title)), entry.name);
        for (const CommandSlot &slot : entry.items) {
            if (slot)
                menu->addAction(action(*slot));
            else
                menu->addSeparator();
        }
    }
}

void TForm1::buildToolBar()
{
    m_toolBar = named(addToolBar(tr("工具栏")), "ToolBar1");
    m_toolBar->setMovable(false);
    m_toolBar->setFixedHeight(30);
    m_toolBar->setIconSize(QSize(20, 20));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const CommandSlot &slot : toolBarLayout()) {
        if (!slot) {
            m_toolBar->addSeparator();
            continue;
        }
        const CommandEntry &entry = commandEntry(*slot);
        if (entry.kind == CommandKind::Separator) {
            QAction *separator = named(m_toolBar->addSeparator(), entry.name);
            m_commandTargets[size_t(entry.command)] = separator;
            continue;
        }
        m_toolBar->addAction(action(*slot));
        if (entry.toolButton)
            named(m_toolBar->widgetForAction(action(*slot)), entry.toolButton);
    }
}

// Everything below the tool bar, the status bar included: the pane's widgets and the
// attachment panel, in splitters.
void TForm1::buildPanels()
{
    auto *main = named(new QWidget(this), "Panel1");
    auto *mainLayout = new QVBoxLayout(main);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);
    setCentralWidget(main);

    auto *split = named(new QSplitter(Qt::Horizontal, main), "Splitter1");
    mainLayout->addWidget(split, 1);

    auto *right = named(new QSplitter(Qt::Vertical, split), "Splitter2");
    auto *upper = named(new QWidget(right), "Panel8");
    auto *upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    upperLayout->setSpacing(0);
    upperLayout->addWidget(m_sections->titleRow());
    upperLayout->addWidget(m_sections->bodyPages(), 1);

    right->addWidget(upper);
    right->addWidget(buildAttachmentPanel(right));
    right->setStretchFactor(0, 1);
    right->setSizes({600, 203});
    split->addWidget(m_sections->treePanel());
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({209, 1000});

    buildStatusBar(main);
    mainLayout->addWidget(m_statusBar);
}

QWidget *TForm1::buildAttachmentPanel(QWidget *parent)
{
    m_affixPanel = named(new QWidget(parent), "Panel6");
    auto *layout = new QVBoxLayout(m_affixPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    m_affixPages = named(new QTabWidget(m_affixPanel), "PageControl1");
    m_affixPages->setToolTip(tr("附件管理区"));
    m_affixPages->addTab(m_attachments->notePage(), tr("笔记卡片"));
    m_affixPages->addTab(m_attachments->materialPage(), tr("相关资料"));
    m_affixPages->addTab(m_attachments->guidePage(), tr("写作指南"));
    // The attributes of the shown section are the pane's.
    auto *attributes = named(new QWidget, "TabSheet4");
    auto *attributesLayout = new QVBoxLayout(attributes);
    attributesLayout->setContentsMargins(0, 0, 0, 0);
    // Scrolled rather than squeezed: its three groups would hold a small window wider than
    // the screen.
    auto *attributesScroll = new QScrollArea(attributes);
    attributesScroll->setFrameShape(QFrame::NoFrame);
    attributesScroll->setWidgetResizable(true);
    attributesScroll->setWidget(m_sections->attributesTab());
    attributesLayout->addWidget(attributesScroll);
    m_affixPages->addTab(attributes, tr("属性"));
    layout->addWidget(m_affixPages);
    m_affixPanel->setEnabled(false);
    m_affixPanel->installEventFilter(this);

    m_hideAffix = named(new QToolButton(m_affixPanel), "SpeedButton27");
    m_hideAffix->setToolTip(tr("隐藏附件窗口"));
    m_hideAffix->setText(QStringLiteral("×"));
    m_hideAffix->setAutoRaise(true);
    m_hideAffix->setFixedSize(16, 16);
    connect(m_hideAffix, &QToolButton::clicked, this, [this] { setAttachmentPanelShown(false); });
    return m_affixPanel;
}

void TForm1::buildStatusBar(QWidget *parent)
{
    m_statusBar = named(new QStatusBar(parent), "StatusBar1");
    for (int i = 0; i < 5; ++i) {
        auto *panel = new QLabel(m_statusBar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        // Each panel has its width where the window has room and gives way in a small window,
        // which would otherwise be held 1,000 pixels wide by the status bar alone.
        panel->setMinimumWidth(0);
        panel->setMaximumWidth(statusWidths[i]);
        panel->resize(statusWidths[i], panel->height());
        panel->setAlignment(i >= 2 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        m_statusBar->addWidget(panel, statusWidths[i]);
        m_statusPanels.append(panel);
    }
}

void TForm1::connectCommands()
{
    m_commandTargets[size_t(Command::ExpandTree)] = m_sections->expandButton();
    m_commandTargets[size_t(Command::FindSection)] = m_sections->findButton();
    connect(&m_commands, &CommandState::changed, this, &TForm1::applyCommandState);

    auto on = [this](Command command, auto &&handler) {
        connect(action(command), &QAction::triggered, this, handler);
    };
    on(Command::Load, [this] { actLoadExecute(); });
    on(Command::Open, [this] { actOpenExecute(); });
    on(Command::Close, [this] { actCloseExecute(); });
    on(Command::Save, [this] { actSaveExecute(); });
    on(Command::SaveAs, [this] { actSaveAsExecute(); });
    on(Command::Help, [this] { actHelpExecute(); });
    on(Command::Setup, [this] { actSetupExecute(); });
    on(Command::Print, [this] { actPrintExecute(); });
    on(Command::Preview, [this] { actPreviewExecute(); });
    on(Command::PageSet, [this] { actPageSetExecute(); });
    on(Command::CYCX, [this] { actCYCXExecute(); });
    on(Command::CYFC, [this] { actCYFCExecute(); });
    on(Command::HANQ, [this] { actHANQExecute(); });
    on(Command::FindText, [this] { actFindTextExecute(); });
    on(Command::FindNext, [this] { actFindNextExecute(); });
    on(Command::ShowAffix, [this] { setAttachmentPanelShown(true); });
    on(Command::AffixList, [this] { actAffixListExecute(); });
    on(Command::About, [this] {
        if (m_showAbout)
            m_showAbout();
    });
    on(Command::Search, [this] {
        if (m_showSearch)
            m_showSearch();
    });
    on(Command::Exit, [this] { close(); });
    RichEdit *editor = m_sections->richEdit();
    on(Command::Copy, [editor] { editor->copy(); });
    on(Command::Cut, [editor] { editor->cut(); });
    on(Command::Paste, [editor] { editor->paste(); });
    on(Command::Undo, [editor] { editor->undo(); });
    on(Command::Redo, [editor] { editor->redo(); });

    // The window sees F1 before any of its controls.
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    f1->setContext(Qt::WindowShortcut);
    connect(f1, &QShortcut::activated, this, [this] { FormKeyDown(Qt::Key_F1); });
}

void TForm1::connectPane()
{
    SectionPane *pane = m_sections.get();
    connect(pane, &SectionPane::sectionSelected, &m_commands, &CommandState::sectionSelected);
    connect(pane, &SectionPane::selectedNodeShown, this, &TForm1::treeShowsSelectedNode);
    connect(pane, &SectionPane::sectionShown, this, [this] { m_affixPanel->setEnabled(true); });
    connect(pane, &SectionPane::saveRequested, this, &TForm1::actSaveExecute);
    connect(pane, &SectionPane::modifiedChanged, this, [this](bool modified) {
        setStatusText(2, modified ? QStringLiteral("Modified") : QString());
    });
    connect(&m_controller, &DocumentController::captionChanged, this, &QWidget::setWindowTitle);
    connect(&m_controller, &DocumentController::stateChanged, this,
            [this](DocumentController::State state) {
                m_commands.setFileOpen(state != DocumentController::State::NoFile);
            });
    connect(&m_controller, &DocumentController::documentFileOpened, this,
            [this](const QString &path) { setStatusText(1, tr("  文档文件：") + path); });
}

// The attachment panel follows the shown section; the list window finds sections through the
// tree. The editor and the recorder connect to the pane's and the list window's requests.
void TForm1::connectAttachments()
{
    m_form16 = new TForm16(m_session.connection(), this);
    AttachmentPane *pane = m_attachments.get();
    m_clearAttachments = [pane] {
        pane->clear();
    };
    connect(m_sections.get(), &SectionPane::sectionLoaded, pane,
            [pane](qint64 sectionId) { pane->DisplayAffixNum(sectionId); });
    connect(pane, &AttachmentPane::tabCaptionChanged, this,
            [this](int page, const QString &caption) { m_affixPages->setTabText(page, caption); });
    connect(pane, &AttachmentPane::totalChanged, m_sections.get(),
            &SectionPane::showAttachmentTotal);
    connect(m_form16, &TForm16::locateSectionRequested, this, &TForm1::locateAttachmentSection);

    m_form8 = new TForm8(m_session.connection(), this);
    m_fondForm2 = new TFondForm2(m_form8);
    connect(pane, &AttachmentPane::openTextAttachmentRequested, this, &TForm1::openTextAttachment);
    connect(m_form16, &TForm16::openTextAttachmentRequested, this, &TForm1::openTextAttachment);
    connect(m_form8, &TForm8::findReplaceRequested, this, [this](QTextEdit *body) {
        m_fondForm2->setEditor(body);
        body->setFocus();
        dialogs().exec(*m_fondForm2);
    });
    connect(m_form8, &TForm8::affixSaved, pane, [pane] { pane->DisplayAffixNum(); });

    m_recForm = new TRecForm(m_session, this);
    m_recForm->setCurrentSection([this] { return m_sections->currentSectionId(); });
    connect(pane, &AttachmentPane::recorderRequested, this, [this] {
        m_recForm->show();
        m_recForm->raise();
        m_recForm->activateWindow();
    });
    connect(m_recForm, &TRecForm::recordingStored, pane, [pane] { pane->DisplayAffixNum(); });
}

void TForm1::openTextAttachment(qint64 sectionId, const QString &kind, const QString &name,
                                int mode)
{
    m_form8->setAffix(sectionId, kind, name, mode, true);
    m_form8->OpenAffix();
    m_form8->showModal();
}

void TForm1::openFileAttachmentAndWait(qint64 attachmentId)
{
    try {
        const std::optional<AttachmentRow> row
            = attachmentById(m_session.connection(), attachmentId);
        if (!row) {
            showError(tr("附件已不在文档中。"));
            return;
        }
        if (!openAttachmentFile(m_session.connection(), *row, true))
            dialogs().message(this, tr("提示"), noProgramText(row->name), Buttons::Ok,
                              Icon::Warning);
    } catch (const Error &e) {
        showError(e.message());
    }
}

void TForm1::actAffixListExecute()
{
    const OpenDocument &document = m_session.document();
    if (!document.isOpen())
        return;
    m_form16->FillAffixList(document.name, document.folderId);
}

void TForm1::locateAttachmentSection(qint64 sectionId, int page)
{
    if (m_sections->LocateTreeNode(sectionId) < 0)
        return;
    m_affixPages->setCurrentIndex(page);
}

void TForm1::connectSettings()
{
    Settings &settings = m_session.settings();
    connect(&settings, &Settings::editorApplied, this, [this](Editor editor, bool rowLoaded) {
        if (rowLoaded) {
            m_commands.loadEditorRow(editor);
            if (editor == Editor::BuiltIn)
                m_sections->SetRichEditSize();
        } else if (editor == Editor::BuiltIn) {
            SetRELayout();
        } else {
            SetWordLayout();
        }
    });
    connect(&settings, &Settings::titleFontsSaved, this,
            [this](const QString &name, int size, const QColor &color) {
                if (m_titleFontsChanged)
                    m_titleFontsChanged(name, size, color);
            });
}

void TForm1::applyCommandState()
{
    for (int i = 0; i < commandCount; ++i) {
        const auto command = Command(i);
        QObject *target = m_commandTargets[size_t(i)];
        if (auto *action = qobject_cast<QAction *>(target)) {
            action->setEnabled(m_commands.enabled(command));
            action->setVisible(m_commands.visible(command));
        } else if (auto *widget = qobject_cast<QWidget *>(target)) {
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

// ---- find and replace in the body

void TForm1::actFindTextExecute()
{
    const bool word = m_session.settings().editorChoice() == Editor::Word;
    m_form14->setBodyMode(word ? TForm14::BodyMode::Word : TForm14::BodyMode::RichText);
    if (!word)
        m_sections->richEdit()->setFocus();
    dialogs().exec(*m_form14);
}

void TForm1::actFindNextExecute()
{
    const bool word = m_session.settings().editorChoice() == Editor::Word;
    m_form14->setBodyMode(word ? TForm14::BodyMode::Word : TForm14::BodyMode::RichText);
    m_form14->Button1Click();
}

// ---- opening a document, as the library asks it

void TForm1::beginArticle(const QString &name, qint64 folderId)
{
    m_controller.beginArticle(name, folderId);
    m_sections->treeView()->setEnabled(true);
}

qint64 TForm1::loadArticleTree(const QString &name, qint64 folderId)
{
    return m_sections->LoadTree(name, folderId);
}

void TForm1::finishArticle(qint64 rootId)
{
    m_controller.finishArticle(rootId);
    SetBtn();
    m_sections->CheckTreeView();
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
    // Nothing the user did is dropped without a word; the working copy goes with the run.
    if (!confirmUnsaved()) {
        event->ignore();
        return;
    }
    m_controller.endSession();
    event->accept();
    emit closed();
}

void TForm1::FormShow()
{
    m_started = true;
    offerLeftoverCopies();
    QClipboard *clipboard = QGuiApplication::clipboard();
    const DocumentSource source = m_controller.start(m_arguments, clipboard->text());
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
        // What is open closes only once the new file is known to open.
        const bool opened = m_controller.openDocumentFile(path, clearReadOnly, [this] {
            if (m_controller.state() == DocumentController::State::NoFile)
                return true;
            if (!confirmUnsaved())
                return false;
            CloseArticle();
            return true;
        });
        if (!opened)
            return;
        setStatusText(0, tr(" 按 F1 帮助."));
        InitProg();
    } catch (const Error &e) {
        showError(e.message());
        return;
    }
    activateWindow();
    m_sections->setRichEditPage(2, m_sections->richEditLineWidth());
    actOpenExecute();
}

void TForm1::InitProg()
{
    m_sections->showBodyPage(BodyPage::Browser);
    m_controller.loadSettings();
    const QString startPage = m_programFolder + QStringLiteral("zuva_html/zuva_reader.htm");
    if (QFileInfo::exists(startPage))
        m_sections->showStartPage(QUrl::fromLocalFile(startPage));
}

void TForm1::actLoadExecute()
{
    // A cancelled choice keeps the open document and everything about it.
    if (!m_form10 || !m_form10->Button5Click())
        return;
    const QString path = m_session.dataSource().path();
    if (m_sections->bodyPage() == BodyPage::RichText)
        m_sections->richEdit()->setFocus();
    openDocumentFile(path, false);
}

void TForm1::actOpenExecute()
{
    if (m_controller.state() == DocumentController::State::NoFile) {
        dialogs().inform(this, tr("提示"),
                         tr("没有打开的文档文件。请先用“打开...”选择一个文档文件。"));
        return;
    }
    openWithAutoExpand([this] {
        if (m_openLibrary)
            m_openLibrary();
    });
}

void TForm1::openWithAutoExpand(const std::function<void()> &open)
{
    QTreeView *tree = m_sections->treeView();
    tree->setProperty("autoExpand", true);
    open();
    tree->setProperty("autoExpand", false);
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
    m_sections->setModified(false);
}

void TForm1::actCloseExecute()
{
    if (m_sections->bodyPage() == BodyPage::RichText)
        m_sections->richEdit()->setFocus();
    CloseArticle();
}

// ---- printing

QString TForm1::printJobTitle() const
{
    const QString title = m_sections->titleEdit()->text();
    if (!title.isEmpty())
        return title;
    return QFileInfo(
               m_sections->richEdit()->document()->metaInformation(QTextDocument::DocumentTitle))
        .fileName();
}

void TForm1::preparePrinter(QPrinter &printer) const
{
    printer.setDocName(printJobTitle());
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(m_sections->pageMarginsMm(), QPageLayout::Millimeter);
}

void TForm1::actPrintExecute()
{
    if (m_session.settings().editorChoice() == Editor::Word) {
        if (WordDocument *document = m_sections->hostedDocument())
            document->printOut();
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!aimPrinter(printer, m_printTarget)) {
        dialogs().message(this, tr("打印"), noPrinterMessage(), Buttons::Ok, Icon::Warning);
        return;
    }
    preparePrinter(printer);
    printCopy(*m_sections->richEdit()->document(), printer, this);
}

void TForm1::actPreviewExecute()
{
    const QString title = m_sections->titleEdit()->text();
    if (m_session.settings().editorChoice() == Editor::Word) {
        WordDocument *embedded = m_sections->hostedDocument();
        if (!embedded)
            return;
        m_form13.ConnectWord(title);
        try {
            m_form13.compose(*embedded);
        } catch (const Error &e) {
            showError(e.message());
            return;
        }
        m_form13.DisplayWord();
        return;
    }
    RichEdit *editor = m_sections->richEdit();
    editor->document()->setMetaInformation(QTextDocument::DocumentTitle, title);
    QPrinter printer(QPrinter::HighResolution);
    aimPrinter(printer, m_printTarget);
    preparePrinter(printer);
    QPrintPreviewDialog preview(&printer, this);
    preview.setObjectName(QStringLiteral("PreviewDialog"));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [editor](QPrinter *target) { printTextDocument(*editor->document(), *target); });
    dialogs().exec(preview);
}

void TForm1::actPageSetExecute()
{
    m_sections->richEdit()->document()->setMetaInformation(QTextDocument::DocumentTitle,
                                                           m_sections->titleEdit()->text());
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer);
    QPageSetupDialog setup(&printer, this);
    setup.setObjectName(QStringLiteral("PageSetupDialog"));
    if (dialogs().exec(setup) == QDialog::Accepted) {
        const QPageLayout page = printer.pageLayout();
        const QMarginsF margins = page.margins(QPageLayout::Millimeter);
        const double paper = page.fullRect(QPageLayout::Millimeter).width();
        const double text = paper - margins.left() - margins.right();
        m_sections->setRichEditPage(margins.left(), int(text * Layout::pixelsPerMm));
    }
    // Cancelled or not, the page panel is laid out again.
    m_sections->SetRichEditSize();
}

// ---- the dictionaries

void TForm1::actCYCXExecute()
{
    lookUp(DictionaryBridge::Dictionary::Idioms, QStringLiteral("1"));
}

void TForm1::actCYFCExecute()
{
    lookUp(DictionaryBridge::Dictionary::Idioms, QStringLiteral("2"));
}

void TForm1::actHANQExecute()
{
    lookUp(DictionaryBridge::Dictionary::Characters, QString());
}

void TForm1::lookUp(DictionaryBridge::Dictionary dictionary, const QString &modeLine)
{
    const QString missing = m_dictionaries.missingMessage(dictionary);
    if (!missing.isEmpty()) {
        dialogs().message(this, tr("提示"), missing, Buttons::Ok, Icon::Information);
        return;
    }
    // The selection travels through the clipboard into the memo; with nothing selected the
    // clipboard's earlier text is what goes.
    QPlainTextEdit *memo = m_sections->attributesTab()->memo();
    memo->clear();
    if (m_session.settings().editorChoice() == Editor::BuiltIn)
        m_sections->richEdit()->copy();
    else if (WordDocument *word = m_sections->hostedDocument())
        word->copySelection();
    memo->paste();
    memo->setPlainText(DictionaryBridge::memoText(dictionary, memo->toPlainText(), modeLine));
    m_dictionaries.lookUp(dictionary, memo->toPlainText());
}

// ---- keeping the user's work

bool TForm1::actSaveExecute()
{
    return saveTo(m_session.documentFilePath());
}

bool TForm1::actSaveAsExecute()
{
    if (m_controller.state() == DocumentController::State::NoFile)
        return false;
    QString path = dialogs().saveFileName(this, tr("另存为"), TForm10::fileFilter(),
                                          m_session.documentFilePath());
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".zvd");
    return saveTo(path);
}

bool TForm1::saveTo(const QString &target)
{
    if (m_controller.state() == DocumentController::State::NoFile || target.isEmpty())
        return false;
    bool wordBodyLeftOut = false;
    try {
        wordBodyLeftOut = !m_sections->storeEdits();
        // Packing a large library takes a while: its progress shows after a second, and the
        // window keeps painting meanwhile.
        QProgressDialog progress(tr("正在保存文档文件..."), QString(), 0, 1000, this);
        progress.setObjectName(QStringLiteral("SaveProgress"));
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(1000);
        progress.setAutoClose(false);
        m_controller.saveDocumentFile(target, [&progress](qint64 done, qint64 total) {
            progress.setValue(int(done * 1000 / qMax<qint64>(total, 1)));
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (const Error &e) {
        showError(tr("文档文件没有保存。\n%1").arg(e.message()));
        return false;
    }
    m_sections->setModified(false);
    if (wordBodyLeftOut)
        dialogs().message(this, tr("提示"), SectionPane::wordBodyNotStored(), Buttons::Ok,
                          Icon::Warning);
    setStatusText(0, tr(" 已保存。"));
    return true;
}

bool TForm1::hasUnsavedWork() const
{
    return m_controller.state() != DocumentController::State::NoFile
        && (m_session.hasUnsavedChanges() || m_sections->isModified() || m_sections->sectionEdited()
            || m_session.pendingChange);
}

bool TForm1::confirmUnsaved()
{
    if (!hasUnsavedWork())
        return true;
    switch (dialogs().message(
        this, tr("提示"),
        tr("文档文件 %1 有尚未保存的修改，保存吗？").arg(m_session.documentFilePath()),
        Buttons::YesNoCancel, Icon::Question)) {
    case Answer::Yes:
        return actSaveExecute();
    case Answer::No:
        // Dropped on purpose: closing the document asks no second time.
        m_sections->setModified(false);
        m_session.pendingChange = false;
        return true;
    default:
        return false;
    }
}

void TForm1::offerLeftoverCopies()
{
    const QString folder = QFileInfo(m_controller.workingCopy()).absolutePath();
    for (const LeftoverCopy &copy :
         findLeftoverCopies(folder, QCoreApplication::applicationPid())) {
        if (!copy.unsaved) {
            removeWorkingCopy(copy.workingCopy);
            continue;
        }
        const Answer answer = dialogs().message(
            this, tr("提示"),
            tr("上次运行没有正常结束，文档文件 %1 的修改没有保存。\n现在保存到该文档文件吗？"
               "（原文件保留为 %2）")
                .arg(copy.documentFile, backupPathFor(copy.documentFile)),
            Buttons::YesNoCancel, Icon::Question);
        if (answer == Answer::Cancel)
            continue; // asked again at the next start
        try {
            if (answer == Answer::Yes)
                saveLeftoverCopy(copy);
            removeWorkingCopy(copy.workingCopy);
        } catch (const Error &e) {
            showError(tr("文档文件没有保存。\n%1").arg(e.message()));
        }
    }
}

void TForm1::actHelpExecute()
{
    helpWindow()->showBook(m_programFolder, HelpBook::Manual);
}

void TForm1::FormKeyDown(int key)
{
    if (key == Qt::Key_F1)
        helpWindow()->showBook(m_programFolder, HelpBook::Reader);
}

HelpWindow *TForm1::helpWindow()
{
    if (!m_help)
        m_help = std::make_unique<HelpWindow>(this);
    return m_help.get();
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
    m_controller.closeArticle();
    if (m_clearAttachments)
        m_clearAttachments();
    m_affixPanel->setEnabled(false);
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
    m_sections->SetRichEditSize();
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_affixPanel && event->type() == QEvent::Resize) {
        m_hideAffix->move(Layout::hideButtonLeft(m_affixPanel->width()), 2);
        m_hideAffix->raise();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::setAttachmentPanelShown(bool shown)
{
    m_affixPanel->setVisible(shown);
}

} // namespace zuva
