#include "SectionPane.h"

#include "AttributesTab.h"
#include "PageLayout.h"
#include "RichEdit.h"
#include "SectionContent.h"
#include "common/Dialogs.h"
#include "common/LinkPrompt.h"
#include "common/Named.h"
#include "common/PubFuns.h"
#include "outline/FindBar.h"
#include "outline/TreeImages.h"
#include "outline/TreeOrder.h"
#include "rtf/RtfWriter.h"
#include "session/Session.h"
#include "word/WordApplication.h"
#include "word/WordDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace zuva {
namespace {

// The tree tells the pane when it draws its selected node.
class SelectedNodeDelegate : public QStyledItemDelegate
{
public:
    SelectedNodeDelegate(SectionPane *pane, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_pane(pane)
    { }
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        if (option.state & QStyle::State_Selected)
            emit m_pane->selectedNodeShown();
    }

private:
    SectionPane *m_pane;
};

QWidget *pageOf(QWidget *content, const char *name)
{
    auto *page = named(new QWidget, name);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    content->setParent(page);
    layout->addWidget(content);
    return page;
}

} // namespace

SectionPane::SectionPane(Session &session, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_tree(session.connection())
    , m_lineWidthPx(int((210 - 20 - 20) * Layout::pixelsPerMm))
{
    m_treePanel = buildTreePanel();
    m_titleRow = buildTitleRow();
    m_bodyPages = buildBodyPages();
    m_attributes = named(new AttributesTab, "AttributesTab");
    connect(m_attributes, &AttributesTab::outflagClicked, this, &SectionPane::CheckBox5Click);
    connect(m_attributes, &AttributesTab::wrapClicked, this, [this](bool ticked) {
        m_richEdit->setLineWrapMode(ticked ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    });
    connect(m_attributes, &AttributesTab::storeRequested, this, &SectionPane::Button5Click);
    m_linesTimer.setSingleShot(true);
    m_linesTimer.setInterval(200);
    connect(&m_linesTimer, &QTimer::timeout, this, [this] {
        if (m_session.settings().editorChoice() == Editor::BuiltIn)
            m_attributes->showLines(displayLines(*m_richEdit->document()));
    });
    connect(m_attributes, &AttributesTab::statisticsRequested, this, [this] {
        try {
            ActCounter();
        } catch (const Error &e) {
            showError(e.message());
        }
    });
    connectSettings();
}

SectionPane::~SectionPane() = default;

QWidget *SectionPane::buildTreePanel()
{
    auto *panel = named(new QWidget, "Panel2");
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *treeBar = named(new QWidget(panel), "Panel3");
    auto *treeBarLayout = new QHBoxLayout(treeBar);
    treeBarLayout->setContentsMargins(2, 2, 2, 2);
    auto button = [treeBar, treeBarLayout](const char *name, const QString &text) {
        auto *b = named(new QToolButton(treeBar), name);
        b->setText(text);
        b->setToolTip(text);
        b->setAutoRaise(true);
        treeBarLayout->addWidget(b);
        return b;
    };
    m_expandButton = button("SpeedButton1", tr("展开目录树"));
    m_findButton = button("SpeedButton7", tr("栏目查找"));
    treeBarLayout->addStretch();

    m_view = named(new QTreeView(panel), "TreeView1");
    m_view->setToolTip(tr("目录显示浏览区"));
    m_view->setHeaderHidden(true);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setDragEnabled(true);
    m_view->setItemDelegate(new SelectedNodeDelegate(this, m_view));
    QPalette treePalette = m_view->palette();
    treePalette.setColor(QPalette::Base, treePalette.color(QPalette::ToolTipBase));
    m_view->setPalette(treePalette);
    m_icons = new TreeIconModel(this);
    m_icons->setSourceModel(m_tree.model());
    m_view->setModel(m_icons);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { TreeView1Change(modelIndex(current)); });

    m_findBar = new FindBar(panel);
    connect(m_findBar, &FindBar::findRequested, this, [this](const QString &text, bool forward) {
        if (FindTreeNode(text, forward) == -1)
            dialogs().inform(dialogParent(), QCoreApplication::applicationName(), tr("查找完毕"));
    });
    connect(m_expandButton, &QToolButton::clicked, this, [this] {
        if (m_tree.model()->rowCount() > 0 && m_view->currentIndex().isValid())
            m_view->expandRecursively(m_view->currentIndex());
    });
    connect(m_findButton, &QToolButton::clicked, m_findBar, &FindBar::showAndFocus);

    auto *popupMenu5 = named(new QMenu(m_view), "PopupMenu5");
    QAction *pointer = popupMenu5->addAction(tr("如需编辑，请用《ZUVA计算机辅助写作系统》"));
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this,
            [this, popupMenu5, pointer](const QPoint &at) {
                pointer->setEnabled(m_tree.model()->rowCount() > 0);
                popupMenu5->popup(m_view->viewport()->mapToGlobal(at));
            });

    layout->addWidget(treeBar);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_findBar);
    return panel;
}

QWidget *SectionPane::buildTitleRow()
{
    auto *row = named(new QWidget, "Panel4");
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(new QLabel(tr("标题："), row));
    m_title = named(new QLineEdit(row), "Edit2");
    m_title->setReadOnly(true);
    m_title->setToolTip(tr("正文标题区：在此输入本栏目正文的\n标题。该标题将实际参与文章的合成"));
    layout->addWidget(m_title, 1);
    layout->addWidget(new QLabel(tr("附件合计"), row));
    m_affixTotal = named(new QLineEdit(row), "Edit1");
    m_affixTotal->setReadOnly(true);
    m_affixTotal->setFixedWidth(40);
    layout->addWidget(m_affixTotal);
    connect(m_title, &QLineEdit::textChanged, this, [this] { setModified(true); });
    return row;
}

QStackedWidget *SectionPane::buildBodyPages()
{
    auto *pages = named(new QStackedWidget, "PageControl2");

    m_scrollBox = named(new QScrollArea, "ScrollBox1");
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
    // The page is laid out to the paper width, so the scroll box scrolls a narrow window; the
    // editor needs a bar of its own only for lines that do not wrap.
    m_richEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QFont bodyFont(QStringLiteral("宋体"));
    bodyFont.setPixelSize(15);
    m_richEdit->setFont(bodyFont);
    pageLayout->addWidget(m_richEdit);
    m_scrollBox->installEventFilter(this);
    pages->addWidget(pageOf(m_scrollBox, "TabSheet5"));

    m_browser = named(new QTextBrowser, "WebBrowser1");
    m_browser->clear();
    pages->addWidget(pageOf(m_browser, "TabSheet6"));

    // The Word page shows the hosted document in a text view of its own.
    m_wordPage = named(new QWidget, "OleContainerAC1");
    m_wordView = named(new QTextEdit(m_wordPage), "WordView");
    auto *wordLayout = new QVBoxLayout(m_wordPage);
    wordLayout->setContentsMargins(0, 0, 0, 0);
    wordLayout->addWidget(m_wordView);
    pages->addWidget(pageOf(m_wordPage, "TabSheet7"));
    pages->setCurrentIndex(1);

    connect(m_richEdit, &QTextEdit::textChanged, this, &SectionPane::REChange);
    connect(m_richEdit, &RichEdit::linkClicked, this,
            [this](const QString &url) { openBodyLink(dialogParent(), url); });
    return pages;
}

void SectionPane::connectSettings()
{
    Settings &settings = m_session.settings();
    connect(&settings, &Settings::bodyPageRequested, this, &SectionPane::showBodyPage);
    connect(&settings, &Settings::defaultBodyFontChanged, this, &SectionPane::SetDocFont);
    connect(&settings, &Settings::bodyBackgroundChanged, this, [this](const QColor &color) {
        QPalette palette = m_richEdit->palette();
        palette.setColor(QPalette::Base, color);
        m_richEdit->setPalette(palette);
    });
}

QWidget *SectionPane::dialogParent() const
{
    return m_view->window();
}

QModelIndex SectionPane::viewIndex(const QModelIndex &node) const
{
    return m_icons->mapFromSource(node);
}

QModelIndex SectionPane::modelIndex(const QModelIndex &viewIndex) const
{
    return m_icons->mapToSource(viewIndex);
}

void SectionPane::showError(const QString &text)
{
    dialogs().message(dialogParent(), tr("错误"), text, Buttons::Ok, Icon::Critical);
}

void SectionPane::select(const QModelIndex &node)
{
    const QModelIndex at = viewIndex(node);
    m_view->setCurrentIndex(at);
    m_view->scrollTo(at);
}

qint64 SectionPane::LoadTree(const QString &name, qint64 folderId)
{
    m_sectionId = 0;
    const QModelIndex first
        = m_tree.LoadTree(QStringLiteral("Article"), folderId, name,
                          [this](qint64 rootId) { m_session.settings().GetConfig(rootId); });
    if (!first.isValid())
        return 0;
    // Word needs a moment after the settings switched the body page over to it.
    if (folderId > 0 && m_session.settings().editorChoice() == Editor::Word)
        Delay(100);
    select(first);
    m_view->setFocus();
    return SectionTree::idOf(first);
}

void SectionPane::clear()
{
    m_tree.clear();
    m_sectionId = 0;
    m_title->clear();
    m_richEdit->clear();
    showBodyPage(BodyPage::Browser);
    if (m_hosted) {
        m_hosted->selectAll();
        m_hosted->deleteSelection();
        m_hosted->setSaved(true);
    }
}

void SectionPane::TreeView1Change(const QModelIndex &node)
{
    if (m_returning || !node.isValid())
        return;
    if (m_sectionId != 0 && SectionTree::idOf(node) != m_sectionId && !leaveSection()) {
        // Back to the section that was typed into, without loading it again.
        m_returning = true;
        select(m_shownNode);
        m_returning = false;
        return;
    }
    if (!m_tree.GotoNodeRow(node))
        return;
    m_shownNode = node;
    m_sectionId = m_tree.query().field(QStringLiteral("ID")).asLargeInt();
    const bool isRoot = !node.parent().isValid();
    if (m_view->property("autoExpand").toBool())
        m_view->expand(viewIndex(node));
    emit sectionSelected(isRoot);
    m_attributes->prepareFor(isRoot);
    m_richEdit->setEnabled(true);
    m_richEdit->setReadOnly(false);
    m_title->setReadOnly(false);
    emit sectionShown();

    WaitCursor wait;
    m_loading = true;
    m_richEdit->clearContent();
    SetDocFont();
    m_richEdit->setTextLimit(m_session.settings().textLimit());
    try {
        Connection &db = m_session.connection();
        const SectionContent content = readSectionContent(db, m_sectionId);
        m_title->setText(content.tital);
        // A body that cannot be shown leaves what the editor holds, without a message.
        try {
            if (m_session.settings().editorChoice() == Editor::Word)
                loadWordBody(content.body);
            else
                loadBody(content.body);
        } catch (const Error &) { }
        m_affixTotal->setText(QString::number(countAttachments(db, m_sectionId)));
        m_attributes->showAttributes(SectionAttributes::read(db, m_sectionId));
        try {
            ActCounter();
        } catch (const Error &) { }
    } catch (const Error &e) {
        m_loading = false;
        showError(e.message());
        return;
    }
    m_loading = false;
    m_richEdit->document()->setModified(false);
    if (m_hosted && m_session.settings().editorChoice() == Editor::Word)
        m_hosted->setSaved(true);
    // The load raised the marker through its own change events; only a repair keeps it.
    if (!m_session.pendingChange)
        setModified(false);
    emit sectionLoaded(m_sectionId);
}

void SectionPane::loadBody(const std::optional<QByteArray> &body)
{
    if (!body)
        return;
    m_richEdit->loadRichText(*body);
    m_richEdit->setTextLimit(bodyTextLimit(body->size(), m_session.settings().textLimit(),
                                           m_richEdit->characterCount()));
    // The print job is named after the body title.
    m_richEdit->document()->setMetaInformation(QTextDocument::DocumentTitle, m_title->text());
}

WordDocument *SectionPane::ensureHostedDocument()
{
    if (!m_word)
        m_word = std::make_unique<WordApplication>();
    if (!m_hosted) {
        m_hosted = m_word->addDocument();
        m_wordView->setDocument(m_hosted->textDocument());
    }
    if (m_wordDocName.isEmpty())
        m_wordDocName = m_hosted->name();
    return m_hosted;
}

void SectionPane::loadWordBody(const std::optional<QByteArray> &body)
{
    WordDocument *document = ensureHostedDocument();
    if (!body) {
        if (bodyPage() != BodyPage::Word)
            return;
        // An empty body takes the default body font.
        const Settings::Controls &c = m_session.settings().controls();
        document->selectAll();
        document->deleteSelection();
        const int color = c.fontColor >= 0 && c.fontColor <= 0xFFFFFF ? c.fontColor : 0;
        document->setFont({c.fontName, c.fontSize, color});
        document->acceptAllRevisions();
    } else {
        document->loadBodyOrEditErr(*body, m_programFolder);
    }
    document->setTrackRevisions(m_session.settings().controls().trackRevisions);
}

void SectionPane::setModified(bool modified)
{
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit modifiedChanged(modified);
}

void SectionPane::REChange()
{
    if (m_richEdit->window()->isVisible() && m_session.isDocumentOpen())
        setModified(true);
}

void SectionPane::CheckBox5Click(bool ticked)
{
    const QModelIndex node = modelIndex(m_view->currentIndex());
    if (!node.isValid())
        return;
    const bool hasAttachment = m_affixTotal->text() != u"0";
    m_tree.model()->setData(node, SectionTree::imageFor(hasAttachment, ticked),
                            SectionTree::ImageRole);
}

void SectionPane::showAttachmentTotal(int total)
{
    m_affixTotal->setText(QString::number(total));
    const QModelIndex node = modelIndex(m_view->currentIndex());
    if (!node.isValid())
        return;
    const int image = node.data(SectionTree::ImageRole).toInt();
    static constexpr std::pair<int, int> pairs[] = {{3, 9}, {10, 11}};
    for (const auto &[without, with] : pairs) {
        const int wanted = total != 0 ? with : without;
        if (image == without || image == with) {
            if (image != wanted)
                m_tree.model()->setData(node, wanted, SectionTree::ImageRole);
            return;
        }
    }
}

void SectionPane::CheckTreeView()
{
    if (!m_view->currentIndex().isValid())
        return;
    const QString marker = SectionTree::positionErrorText();
    for (;;) {
        const QModelIndex first = m_tree.firstNode();
        select(first);
        const QModelIndex bad = m_tree.findNode(first, marker, true);
        if (!bad.isValid())
            return;
        select(bad);
        const Answer answer = dialogs().message(
            dialogParent(), tr("提示"),
            tr("目录树错误，可能是由于程序异常中断造成。选“是”尝试自动修复；“否”人力修复。"),
            Buttons::YesNo, Icon::Question);
        if (answer != Answer::Yes)
            return;
        const QModelIndex moved = m_tree.repairNode(bad);
        if (moved.isValid()) {
            m_session.pendingChange = true;
            setModified(true);
            m_view->expand(viewIndex(moved.parent()));
        }
    }
}

qint64 SectionPane::LocateTreeNode(qint64 sectionId)
{
    const QModelIndex node = m_tree.nodeWithId(sectionId);
    if (!node.isValid())
        return -1;
    select(node);
    m_view->setFocus();
    return sectionId;
}

qint64 SectionPane::FindTreeNode(const QString &text, bool forward)
{
    const QModelIndex node = m_tree.findNode(modelIndex(m_view->currentIndex()), text, forward);
    if (!node.isValid())
        return -1;
    select(node);
    m_view->setFocus();
    return SectionTree::idOf(node);
}

void SectionPane::CheckArticleModified()
{
    if (m_view->currentIndex().isValid() && m_session.settings().editorChoice() == Editor::Word
        && m_hosted) {
        try {
            if (!m_hosted->saved())
                setModified(true);
        } catch (const Error &) { }
    }
    const bool save = m_modified
        && dialogs().message(dialogParent(), tr("提示"), tr("文件已被修改，保存？"), Buttons::YesNo,
                             Icon::Question)
            == Answer::Yes;
    Button5Click();
    if (save) {
        WaitCursor wait;
        emit saveRequested();
    }
}

bool SectionPane::sectionEdited() const
{
    if (m_sectionId == 0)
        return false;
    if (m_title->isModified())
        return true;
    if (m_session.settings().editorChoice() == Editor::BuiltIn)
        return m_richEdit->document()->isModified();
    try {
        return m_hosted && !m_hosted->saved();
    } catch (const Error &) {
        return false;
    }
}

bool SectionPane::storeSection()
{
    if (!sectionEdited())
        return true;
    const bool richText = m_session.settings().editorChoice() == Editor::BuiltIn;
    std::optional<QByteArray> body;
    if (richText && m_richEdit->document()->isModified())
        body = RtfWriter::write(*m_richEdit->document());
    const bool wordTyped = !richText && m_hosted && !m_hosted->saved();
    storeSectionContent(m_session.connection(), m_sectionId, m_title->text(), body);
    m_title->setModified(false);
    m_richEdit->document()->setModified(false);
    return !wordTyped;
}

bool SectionPane::storeEdits()
{
    const bool stored = storeSection();
    Button5Click();
    if (m_session.pendingChange) {
        storeSectionOrder(m_session.connection(), idsInTreeOrder(*m_tree.model()));
        m_session.pendingChange = false;
    }
    return stored;
}

bool SectionPane::leaveSection()
{
    if (!sectionEdited())
        return true;
    const Answer answer = dialogs().message(dialogParent(), tr("提示"), tr("栏目已被修改，保存？"),
                                            Buttons::YesNoCancel, Icon::Question);
    if (answer == Answer::Cancel)
        return false;
    if (answer == Answer::Yes) {
        try {
            if (!storeSection())
                dialogs().message(dialogParent(), tr("提示"), wordBodyNotStored(), Buttons::Ok,
                                  Icon::Warning);
        } catch (const Error &e) {
            showError(e.message());
            return false;
        }
    }
    return true;
}

QString SectionPane::wordBodyNotStored()
{
    return tr("阅读器不能写入 Word 正文：标题已保存，Word 正文的修改没有保存。");
}

void SectionPane::ActCounter()
{
    if (m_session.settings().editorChoice() == Editor::BuiltIn) {
        QString body;
        if (m_richEdit->textCursor().hasSelection()) {
            // A selection is counted alone, carried through the clipboard and the memo.
            m_richEdit->copy();
            QPlainTextEdit *memo = m_attributes->memo();
            memo->clear();
            memo->paste();
            body = memo->toPlainText();
        } else {
            body = m_richEdit->toPlainText();
        }
        QTextDocument *document = m_richEdit->document();
        m_attributes->showStatistics(
            richTextStatistics(m_title->text(), body, displayLines(*document)));
        // The editor lays a long body out bit by bit after showing it: the line count follows.
        connect(document->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged,
                &m_linesTimer, qOverload<>(&QTimer::start), Qt::UniqueConnection);
    } else if (m_hosted) {
        const WordCount count = m_hosted->countWords();
        m_attributes->showStatistics(
            wordStatistics(m_title->text(), count.characters, count.dbcs, count.lines));
    }
}

void SectionPane::Button5Click()
{
    if (m_tree.model()->rowCount() == 0 || m_sectionId == 0)
        return;
    try {
        m_attributes->attributes().store(m_session.connection(), m_sectionId);
    } catch (const Error &e) {
        showError(e.message());
    }
}

// ---- the body area

void SectionPane::showBodyPage(BodyPage page)
{
    m_bodyPages->setCurrentIndex(page == BodyPage::RichText      ? 0
                                     : page == BodyPage::Browser ? 1
                                                                 : 2);
}

BodyPage SectionPane::bodyPage() const
{
    const int index = m_bodyPages->currentIndex();
    return index == 0 ? BodyPage::RichText : index == 1 ? BodyPage::Browser : BodyPage::Word;
}

void SectionPane::showStartPage(const QUrl &page)
{
    m_browser->setSource(page);
}

void SectionPane::SetDocFont()
{
    const Settings &settings = m_session.settings();
    m_richEdit->document()->setDefaultFont(settings.defaultBodyFont());
    QPalette palette = m_richEdit->palette();
    palette.setColor(QPalette::Text, settings.defaultBodyColor());
    m_richEdit->setPalette(palette);
}

void SectionPane::setRichEditPage(double leftMarginMm, int lineWidthPx)
{
    m_leftMarginMm = leftMarginMm;
    m_lineWidthPx = lineWidthPx;
    m_richEdit->document()->setDocumentMargin(leftMarginMm * Layout::pixelsPerMm);
    SetRichEditSize();
}

QMarginsF SectionPane::pageMarginsMm() const
{
    const double right = paperWidthMm - m_leftMarginMm - m_lineWidthPx / Layout::pixelsPerMm;
    return {m_leftMarginMm, 20, qMax(0.0, right), 20};
}

void SectionPane::placePagePanel(const QRect &rect)
{
    m_pagePanel->setGeometry(rect);
    const QSize viewport = m_scrollBox->maximumViewportSize();
    m_scrollContent->resize(qMax(rect.x() + rect.width(), viewport.width()), rect.height());
}

void SectionPane::SetRichEditSize()
{
    placePagePanel(Layout::pagePanelRect(m_leftMarginMm, m_lineWidthPx, m_scrollBox->size()));
}

bool SectionPane::eventFilter(QObject *watched, QEvent *event)
{
    // The box is laid out after the window's own resize: the page is placed again here, once
    // the box has its new size.
    if (watched == m_scrollBox && event->type() == QEvent::Resize) {
        if (m_session.settings().editorChoice() == Editor::BuiltIn) {
            SetRichEditSize();
        } else {
            QRect rect = m_pagePanel->geometry();
            rect.setHeight(Layout::pagePanelHeight(rect.width(), m_scrollBox->size()));
            placePagePanel(rect);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zuva
