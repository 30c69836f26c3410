/*
 * Builds the results window and drives a SearchRunner with the request it holds. setRequest stops
 * any search and empties both lists, and showPlaced shows only the lists the request asks for.
 * beginSearch arms the 100 ms Timer2, whose RunSearch starts the runner on the session
 * connection's path. The runner's signals add rows, move the gauge and counts, and set the status
 * panel. A double click or SpeedButton1 turns a row into one of three open signals, chosen from
 * the row's hidden columns. Stopping, closing and a new request each stop both the runner and the
 * timer.
 */
#include "TForm12.h"

#include "common/Dialogs.h"
#include "common/SortableList.h"
#include "session/Session.h"
#include "store/Database.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zuva {
namespace {

// Read-only lists with one selectable row. Widths cover the first widths.size() columns, and every
// column from hiddenFrom on is hidden, holding what openRow reads.
QTreeWidget *makeList(QWidget *parent, const char *name, const QStringList &captions,
                      const QList<int> &widths, int hiddenFrom, const QString &hint)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHeaderLabels(captions);
    list->setToolTip(hint);
    list->viewport()->setCursor(Qt::PointingHandCursor);
    for (int i = 0; i < widths.size(); ++i)
        list->setColumnWidth(i, widths.at(i));
    for (int i = hiddenFrom; i < captions.size(); ++i)
        list->setColumnHidden(i, true);
    makeColumnSortable(list);
    return list;
}

QToolButton *makeButton(QWidget *parent, const char *name, const QString &hint,
                        QStyle::StandardPixmap icon)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setIcon(parent->style()->standardIcon(icon));
    return button;
}

} // namespace

// A separate top-level window that stays on top, with only a title and a close button asked for.
TForm12::TForm12(Session &session, QWidget *parent)
    : QWidget(parent,
              Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowCloseButtonHint)
    , m_session(session)
{
    setObjectName(QStringLiteral("Form12"));
    setWindowTitle(tr("搜索结果"));
    resize(720, 460);
    build();
    m_timer2.setObjectName(QStringLiteral("Timer2"));
    // beginSearch starts this timer, so RunSearch comes 100 ms later, once the window has shown.
    m_timer2.setInterval(100);
    m_timer2.setSingleShot(true);
    connect(&m_timer2, &QTimer::timeout, this, &TForm12::RunSearch);

    connect(&m_runner, &SearchRunner::documentFound, this, &TForm12::addDocument);
    connect(&m_runner, &SearchRunner::attachmentFound, this, &TForm12::addAttachment);
    connect(&m_runner, &SearchRunner::progress, this, &TForm12::showProgress);
    connect(&m_runner, &SearchRunner::placeChanged, this, &TForm12::setStatus);
    connect(&m_runner, &SearchRunner::finished, this,
            [this](const SearchOutcome &outcome) { setStatus(searchSummary(outcome)); });
    // A database error ends the search; the rows already listed stay.
    connect(&m_runner, &SearchRunner::failed, this, [this](const QString &message) {
        dialogs().message(this, tr("搜索"), message, Buttons::Ok, Icon::Critical);
    });
}

TForm12::~TForm12() = default;

void TForm12::build()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);

    auto *bar = new QHBoxLayout;
    m_speedButton1
        = makeButton(this, "SpeedButton1", tr("打开选定对象"), QStyle::SP_DialogOpenButton);
    m_speedButton2 = makeButton(this, "SpeedButton2", tr("终止搜索"), QStyle::SP_BrowserStop);
    m_speedButton17 = makeButton(this, "SpeedButton17", tr("退出"), QStyle::SP_DialogCloseButton);
    connect(m_speedButton1, &QToolButton::clicked, this, &TForm12::SpeedButton1Click);
    connect(m_speedButton2, &QToolButton::clicked, this, &TForm12::SpeedButton2Click);
    connect(m_speedButton17, &QToolButton::clicked, this, &TForm12::SpeedButton17Click);
    m_gauge2 = new QProgressBar(this);
    m_gauge2->setObjectName(QStringLiteral("Gauge2"));
    // The bar ends with range 0 to 1 at value 0, which shows an empty bar; a 0 to 0 range would
    // show the busy animation instead.
    m_gauge2->setRange(0, 0);
    m_gauge2->setValue(0);
    m_gauge2->setRange(0, 1);
    m_label1 = new QLabel(QStringLiteral("0"), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_label1->setMinimumWidth(48);
    m_label3 = new QLabel(QStringLiteral("/"), this);
    m_label3->setObjectName(QStringLiteral("Label3"));
    m_label2 = new QLabel(QStringLiteral("0"), this);
    m_label2->setObjectName(QStringLiteral("Label2"));
    bar->addWidget(m_speedButton1);
    bar->addWidget(m_speedButton2);
    bar->addWidget(m_gauge2, 1);
    bar->addWidget(m_label1);
    bar->addWidget(m_label3);
    bar->addWidget(m_label2);
    bar->addWidget(m_speedButton17);
    layout->addLayout(bar);

    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setChildrenCollapsible(false);
    // Columns from DocFolderId on are hidden; that column carries the folder id that openRow
    // sends.
    m_listView1 = makeList(
        m_splitter, "ListView1",
        {tr("      文档名称"), tr("所在文件夹"), tr("文档类型"), tr("格式"), QString()},
        {200, 180, 150, 59}, DocFolderId,
        tr("文档搜索结果显示区：\n    该区域显示对本系统数据库内全部文档的搜索结果，\n范围包括："
           "文档名、文档目录区、标题区和正文区。在\n上述范围内，只要有一个符合条件，即将该文件选出"
           "加\n"
           "入列表。"));
    // The first five columns show; section id, kind, attachment id and flag stay hidden for
    // openRow.
    m_listView2
        = makeList(m_splitter, "ListView2",
                   {tr("      附件名"), tr("关联栏目"), tr("所属文档"), tr("所在文件夹"),
                    tr("附件类型"), QString(), QString(), QString(), QString()},
                   {150, 130, 130, 100, 79}, AffixSectionId,
                   tr("附件搜索结果显示区：\n    该区域显示对本系统数据库内全部文档附件的搜索结"
                      "\n果，范围包括：附件名和附件内容。在上述范围内，只\n要有一个符合条件，"
                      "即将该附件选出加入列表。"));
    m_splitter->addWidget(m_listView1);
    m_splitter->addWidget(m_listView2);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    layout->addWidget(m_splitter, 1);
    for (QTreeWidget *list : {m_listView1, m_listView2}) {
        connect(list, &QTreeWidget::itemDoubleClicked, this,
                [this](QTreeWidgetItem *item) { openRow(item); });
        // Only a non-empty selection updates m_lastList, so emptying one list does not make
        // SpeedButton1 forget the list picked last.
        connect(list, &QTreeWidget::itemSelectionChanged, this, [this, list] {
            if (!list->selectedItems().isEmpty())
                m_lastList = list;
        });
    }

    m_panel1 = new QLabel(this);
    m_panel1->setObjectName(QStringLiteral("Panel1"));
    m_panel1->setFrameShape(QFrame::StyledPanel);
    m_panel1->setTextFormat(Qt::PlainText);
    layout->addWidget(m_panel1);
}

QString TForm12::statusText() const
{
    return m_panel1->text();
}

QString TForm12::countText() const
{
    return m_label1->text() + m_label3->text() + m_label2->text();
}

void TForm12::setStatus(const QString &text)
{
    m_panel1->setText(text);
}

void TForm12::showProgress(int done, int total)
{
    // qMax keeps the range non-empty: a total of 0 gives range 0 to 1 at value 0, an empty bar
    // rather than a busy one.
    m_gauge2->setRange(0, qMax(total, 1));
    m_gauge2->setValue(done);
    m_label1->setText(QString::number(done));
    m_label2->setText(QString::number(total));
}

void TForm12::setRequest(const SearchRequest &request)
{
    // Nothing of a search still running may land in the emptied lists.
    m_runner.stop();
    // Without this, a RunSearch still pending from beginSearch would start the new request before
    // the window is shown for it.
    m_timer2.stop();
    m_listView1->clear();
    m_listView2->clear();
    m_request = request;
}

void TForm12::prepare()
{
    const bool documents = m_request.documents;
    const bool attachments = m_request.anyAttachments();
    m_listView1->setVisible(documents);
    m_listView2->setVisible(attachments);
    // With both, the attachments take a fixed strip at the bottom and the documents the rest.
    if (documents && attachments) {
        // The layout is applied first so the splitter height is current. A 400 px splitter with a
        // 5 px handle gets 214 and 181; qMax keeps the documents at 1 px or more.
        layout()->activate();
        const int total = m_splitter->height() - m_splitter->handleWidth();
        m_splitter->setSizes({qMax(total - 181, 1), 181});
    }
    setWindowTitle(tr("搜索结果  -  ") + m_request.text);
}

void TForm12::showPlaced(QWidget *mainWindow)
{
    prepare();
    if (mainWindow) {
        const QRect main = mainWindow->geometry();
        // Bottom-right of the main window's geometry, 9 and 29 px in: a 1000 by 700 main window at
        // (0, 0) puts a 720 by 460 window at (271, 211).
        move(main.left() + main.width() - width() - 9, main.top() + main.height() - height() - 29);
    }
    show();
    raise();
}

void TForm12::beginSearch()
{
    prepare();
    // A new search ends the one running, at once.
    m_runner.stop();
    m_timer2.start();
}

void TForm12::RunSearch()
{
    m_gauge2->setRange(0, 1);
    m_gauge2->setValue(0);
    m_label1->setText(QStringLiteral("0"));
    m_label2->setText(QStringLiteral("0"));
    // No place is ticked: nothing runs, and the status shows the summary of an empty outcome.
    if (!m_request.documents && !m_request.anyAttachments()) {
        m_runner.stop();
        setStatus(searchSummary({}));
        return;
    }
    // The runner opens its own connection from this path and reports back on this thread.
    m_runner.start(m_session.connection().path(), m_request);
}

void TForm12::addDocument(const DocumentHit &hit)
{
    // The cell order must follow DocumentColumn; the folder id is kept as text in the hidden last
    // column.
    auto *item = new QTreeWidgetItem(
        {hit.name, hit.folderCaption, hit.type, hit.format, QString::number(hit.folderId)});
    insertByCaption(m_listView1, item);
}

void TForm12::addAttachment(const AttachmentHit &hit)
{
    // The cell order must follow AttachmentColumn; the ids are kept as text and parsed back by
    // openRow.
    auto *item = new QTreeWidgetItem(
        {hit.name, hit.sectionCaption, hit.documentName, hit.folderCaption, hit.kindLabel,
         QString::number(hit.sectionId), hit.kind, QString::number(hit.attachmentId), hit.flag});
    insertByCaption(m_listView2, item);
}

void TForm12::SpeedButton1Click()
{
    if (!m_lastList)
        return;
    const QList<QTreeWidgetItem *> selected = m_lastList->selectedItems();
    if (!selected.isEmpty())
        openRow(selected.first());
}

void TForm12::openRow(QTreeWidgetItem *item)
{
    if (!item)
        return;
    if (item->treeWidget() == m_listView1) {
        m_lastList = m_listView1;
        // toLongLong gives 0 if the hidden cell is not a number.
        emit openDocumentRequested(item->text(DocName), item->text(DocFolderId).toLongLong());
        return;
    }
    m_lastList = m_listView2;
    // A flag of exactly "2" marks a stored file, opened by attachment id. Any other flag, empty
    // included, is a text attachment, opened by section id and kind.
    if (item->text(AffixFlag) != u'2')
        emit openTextAttachmentRequested(item->text(AffixSectionId).toLongLong(),
                                         item->text(AffixKind), item->text(AffixName));
    else
        emit openFileAttachmentRequested(item->text(AffixId).toLongLong(), item->text(AffixName));
}

void TForm12::SpeedButton2Click()
{
    m_runner.stop();
    m_timer2.stop();
    setStatus(tr(" 搜索操作被终止."));
}

void TForm12::SpeedButton17Click()
{
    close();
}

void TForm12::closeEvent(QCloseEvent *event)
{
    // Closing ends any search first; rows left in either list make the search dialog show its
    // Button3 from then on.
    m_runner.stop();
    m_timer2.stop();
    QWidget::closeEvent(event);
    if (m_listView1->topLevelItemCount() > 0 || m_listView2->topLevelItemCount() > 0)
        emit closedWithResults();
}

} // namespace zuva
