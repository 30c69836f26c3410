#include "SectionPane.h"

#include "AttributesTab.h"
#include "RichEdit.h"
#include "SectionContent.h"
#include "app/Session.h"
#include "app/TForm1.h"
#include "common/Dialogs.h"
#include "common/PubFuns.h"
#include "common/Shell.h"
#include "outline/FindBar.h"
#include "outline/TreeImages.h"
#include "word/WordApplication.h"

#include <QCoreApplication>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace zuva {
namespace {

const QString modifiedMarker = QStringLiteral("Modified");

// Ends the hourglass on every way out.
struct WaitCursor
{
    WaitCursor() { BeginWait(); }
    ~WaitCursor() { EndWait(); }
};

} // namespace

SectionPane::SectionPane(TForm1 &form, Session &session)
    : QObject(&form)
    , m_form(form)
    , m_session(session)
    , m_tree(session.connection())
    , m_view(form.treeView())
    , m_richEdit(form.richEdit())
{
    m_icons = new TreeIconModel(this);
    m_icons->setSourceModel(m_tree.model());
    m_view->setModel(m_icons);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { TreeView1Change(modelIndex(current)); });

    // The find bar docks under the tree.
    m_findBar = new FindBar(form.treePanel());
    form.treePanel()->layout()->addWidget(m_findBar);
    connect(m_findBar, &FindBar::findRequested, this, [this](const QString &text, bool forward) {
        if (FindTreeNode(text, forward) == -1)
            dialogs().inform(&m_form, QCoreApplication::applicationName(), tr("查找完毕"));
    });
    if (auto *expand = form.treePanel()->findChild<QToolButton *>(QStringLiteral("SpeedButton1")))
        connect(expand, &QToolButton::clicked, this, [this] {
            if (m_tree.model()->rowCount() > 0 && m_view->currentIndex().isValid())
                m_view->expandRecursively(m_view->currentIndex());
        });
    if (auto *find = form.treePanel()->findChild<QToolButton *>(QStringLiteral("SpeedButton7")))
        connect(find, &QToolButton::clicked, m_findBar, &FindBar::showAndFocus);

    auto *popupMenu5 = new QMenu(m_view);
    popupMenu5->setObjectName(QStringLiteral("PopupMenu5"));
    QAction *pointer = popupMenu5->addAction(tr("如需编辑，请用《ZUVA计算机辅助写作系统》"));
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this,
            [this, popupMenu5, pointer](const QPoint &at) {
                pointer->setEnabled(m_tree.model()->rowCount() > 0);
                popupMenu5->popup(m_view->viewport()->mapToGlobal(at));
            });

    // The attribute tab.
    QWidget *tab4 = form.attachmentPages()->findChild<QWidget *>(QStringLiteral("TabSheet4"));
    m_attributes = new AttributesTab(tab4);
    auto *tabLayout = new QVBoxLayout(tab4);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    tabLayout->addWidget(m_attributes);
    connect(m_attributes, &AttributesTab::outflagClicked, this, &SectionPane::CheckBox5Click);
    connect(m_attributes, &AttributesTab::wrapClicked, this, [this](bool ticked) {
        m_richEdit->setLineWrapMode(ticked ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    });
    connect(m_attributes, &AttributesTab::storeRequested, this, &SectionPane::Button5Click);

    // The Word page shows the hosted document in a text view of its own.
    m_wordView = new QTextEdit(form.wordPage());
    m_wordView->setObjectName(QStringLiteral("WordView"));
    auto *wordLayout = new QVBoxLayout(form.wordPage());
    wordLayout->setContentsMargins(0, 0, 0, 0);
    wordLayout->addWidget(m_wordView);

    connect(m_richEdit, &QTextEdit::textChanged, this, &SectionPane::REChange);
    connect(form.titleEdit(), &QLineEdit::textChanged, this, &SectionPane::showModified);
    connect(m_richEdit, &RichEdit::linkActivated, this,
            [](const QString &url) { ShellOpenFile(url); });
}

SectionPane::~SectionPane() = default;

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
    dialogs().message(&m_form, tr("错误"), text, Buttons::Ok, Icon::Critical);
}

void SectionPane::select(const QModelIndex &node)
{
    const QModelIndex at = viewIndex(node);
    m_view->setCurrentIndex(at);
    m_view->scrollTo(at);
}

int SectionPane::LoadTree(const QString &name, int folderId)
{
    m_sectionId = 0;
    const QModelIndex first
        = m_tree.LoadTree(QStringLiteral("Article"), folderId, name,
                          [this](int rootId) { m_session.settings().GetConfig(rootId); });
    if (!first.isValid())
        return 0;
    // Word needs a moment after the settings switched the body page over to it.
    if (folderId > 0 && m_session.settings().editorChoice() == u"2")
        Delay(100);
    select(first);
    m_view->setFocus();
    return SectionTree::idOf(first);
}

void SectionPane::clear()
{
    m_tree.clear();
    m_sectionId = 0;
    if (m_hosted) {
        m_hosted->selectAll();
        m_hosted->deleteSelection();
        m_hosted->setSaved(true);
    }
}

void SectionPane::TreeView1Change(const QModelIndex &node)
{
    if (!node.isValid() || !m_tree.GotoNodeRow(node))
        return;
    m_sectionId = m_tree.query().field(QStringLiteral("ID")).asInteger();
    const bool isRoot = !node.parent().isValid();
    if (m_view->property("autoExpand").toBool())
        m_view->expand(viewIndex(node));
    m_form.commands().sectionSelected(isRoot);
    m_attributes->prepareFor(isRoot);
    m_richEdit->setEnabled(true);
    m_richEdit->setReadOnly(false);
    m_form.titleEdit()->setReadOnly(false);
    m_form.attachmentPanel()->setEnabled(true);

    WaitCursor wait;
    m_loading = true;
    m_richEdit->clearContent();
    m_form.SetDocFont();
    m_richEdit->setTextLimit(m_session.settings().textLimit());
    try {
        Connection &db = m_session.connection();
        const SectionContent content = readSectionContent(db, m_sectionId);
        m_form.titleEdit()->setText(content.tital);
        // A body that cannot be shown leaves what the editor holds, without a message.
        try {
            if (m_session.settings().editorChoice() == u"2")
                loadWordBody(content.body);
            else
                loadBody(content.body);
        } catch (const Error &) { }
        m_form.attachmentTotal()->setText(QString::number(countAttachments(db, m_sectionId)));
        m_attributes->showAttributes(SectionAttributes::read(db, m_sectionId));
    } catch (const Error &e) {
        m_loading = false;
        showError(e.message());
        return;
    }
    m_loading = false;
    m_richEdit->document()->setModified(false);
    if (m_hosted && m_session.settings().editorChoice() == u"2")
        m_hosted->setSaved(true);
    // The load raised the marker through its own change events; only a repair keeps it.
    if (!m_session.pendingChange)
        m_form.setStatusText(2, QString());
}

void SectionPane::loadBody(const std::optional<QByteArray> &body)
{
    if (!body)
        return;
    m_richEdit->loadRichText(*body);
    m_richEdit->setTextLimit(bodyTextLimit(body->size(), m_session.settings().textLimit(),
                                           m_richEdit->characterCount()));
    // The print job is named after the body title.
    m_richEdit->document()->setMetaInformation(QTextDocument::DocumentTitle,
                                               m_form.titleEdit()->text());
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
        if (m_form.bodyPage() != BodyPage::Word)
            return;
        // An empty body takes the default body font.
        const Settings::Controls &c = m_session.settings().controls();
        document->selectAll();
        document->deleteSelection();
        const int color = c.fontColor >= 0 && c.fontColor <= 0xFFFFFF ? c.fontColor : 0;
        document->setFont({c.fontName, c.fontSize, color});
        document->acceptAllRevisions();
    } else {
        document->loadBodyOrEditErr(*body, m_form.programFolder());
    }
    document->setTrackRevisions(m_session.settings().controls().trackRevisions);
}

void SectionPane::showModified()
{
    m_form.setStatusText(2, modifiedMarker);
}

void SectionPane::REChange()
{
    if (m_form.isVisible() && m_session.isDocumentOpen())
        showModified();
}

void SectionPane::CheckBox5Click(bool ticked)
{
    const QModelIndex node = modelIndex(m_view->currentIndex());
    if (!node.isValid())
        return;
    const bool hasAttachment = m_form.attachmentTotal()->text() != u"0";
    m_tree.model()->setData(node, SectionTree::imageFor(hasAttachment, ticked),
                            SectionTree::ImageRole);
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
            &m_form, tr("提示"),
            tr("目录树错误，可能是由于程序异常中断造成。选“是”尝试自动修复；“否”人力修复。"),
            Buttons::YesNo, Icon::Question);
        if (answer != Answer::Yes)
            return;
        const QModelIndex moved = m_tree.repairNode(bad);
        if (moved.isValid()) {
            m_session.pendingChange = true;
            showModified();
            m_view->expand(viewIndex(moved.parent()));
        }
    }
}

int SectionPane::LocateTreeNode(int sectionId)
{
    const QModelIndex node = m_tree.nodeWithId(sectionId);
    if (!node.isValid())
        return -1;
    select(node);
    m_view->setFocus();
    return sectionId;
}

int SectionPane::FindTreeNode(const QString &text, bool forward)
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
    if (m_view->currentIndex().isValid() && m_session.settings().editorChoice() == u"2"
        && m_hosted) {
        try {
            if (!m_hosted->saved())
                showModified();
        } catch (const Error &) { }
    }
    if (m_form.statusText(2) == modifiedMarker) {
        const Answer answer = dialogs().message(&m_form, tr("提示"), tr("文件已被修改，保存？"),
                                                Buttons::YesNo, Icon::Question);
        // Saving belongs to the authoring product: the reader writes no section here.
        Q_UNUSED(answer);
    }
    Button5Click();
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

} // namespace zuva
