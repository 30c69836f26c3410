/*
 * Shows the library's folder tree beside the documents of the current folder, and opens a chosen
 * document through ArticleHost. Folder rows come from the SectionTree, pass through TreeIconModel
 * and then FolderTreeModel, which sorts them by caption, so indices are mapped through both
 * proxies in either direction. Changing the tree's current node lists that folder's documents, and
 * selecting a row sets m_rowChosen, which opening requires. A document row or a folder node
 * dropped on the tree is handled by an event filter on the tree's viewport, which checks it with
 * acceptsDocumentDrop or acceptsFolderDrop and carries it out with moveDocument or moveFolder.
 */
#include "TForm2.h"

#include "ArticleHost.h"
#include "DocumentList.h"
#include "LibraryMoves.h"
#include "common/Dialogs.h"
#include "common/PubFuns.h"
#include "common/SortableList.h"
#include "outline/TreeImages.h"
#include "session/Session.h"
#include "store/Schema.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <optional>

namespace zuva {
namespace {

// Cell order of each document row. FolderColumn is hidden and holds the folder ID as decimal text,
// which drags and opening read back.
enum ListColumn { NameColumn, CaptionColumn, TypeColumn, DateColumn, FormatColumn, FolderColumn };

// What a drag carries: a document (its name and folder) or a folder (its ID).
const QString documentMime = QStringLiteral("application/x-zuva-document");
const QString folderMime = QStringLiteral("application/x-zuva-folder");

struct DraggedDocument
{
    QString name;
    qint64 folder = 0;
};

// Parses a document drag: the UTF-8 name, a newline, then the folder ID in decimal. The split is
// at the last newline, so "a\nb\n12" yields the name "a\nb" and folder 12.
std::optional<DraggedDocument> draggedDocument(const QMimeData *data)
{
    if (!data || !data->hasFormat(documentMime))
        return std::nullopt;
    const QByteArray bytes = data->data(documentMime);
    const qsizetype cut = bytes.lastIndexOf('\n');
    bool ok = false;
    const qint64 folder = bytes.mid(cut + 1).toLongLong(&ok);
    // cut is tested after the parse because, with no newline, cut is -1 and mid(0) parses the
    // whole payload, which must still be refused.
    if (cut < 0 || !ok)
        return std::nullopt;
    return DraggedDocument {QString::fromUtf8(bytes.left(cut)), folder};
}

std::optional<qint64> draggedFolder(const QMimeData *data)
{
    if (!data || !data->hasFormat(folderMime))
        return std::nullopt;
    bool ok = false;
    const qint64 folder = data->data(folderMime).toLongLong(&ok);
    // The payload is only the folder ID in decimal; any other text is refused.
    return ok ? std::optional<qint64>(folder) : std::nullopt;
}

// The document list: a dragged row carries its document.
class DocumentListWidget : public QTreeWidget
{
public:
    using QTreeWidget::QTreeWidget;

protected:
    QStringList mimeTypes() const override { return {documentMime}; }
    // Only the first item travels, written in the same name, newline, folder form that
    // draggedDocument reads.
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override
    {
        if (items.isEmpty())
            return nullptr;
        auto *data = new QMimeData;
        data->setData(documentMime,
                      items.first()->text(NameColumn).toUtf8() + '\n'
                          + items.first()->text(FolderColumn).toUtf8());
        return data;
    }
};

// The folder tree: captions in order, the top level in bold.
class FolderTreeModel : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Only FontRole on rows without a parent, the top level, is answered here; every other
        // role and row comes from the source model.
        if (role == Qt::FontRole && !index.parent().isValid()) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return QSortFilterProxyModel::data(index, role);
    }

    QStringList mimeTypes() const override { return {folderMime}; }
    QMimeData *mimeData(const QModelIndexList &indexes) const override
    {
        if (indexes.isEmpty())
            return nullptr;
        auto *data = new QMimeData;
        // Only the first index is sent, as the decimal ID that SectionTree::idOf gives for it.
        data->setData(folderMime, QByteArray::number(SectionTree::idOf(indexes.first())));
        return data;
    }

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override
    {
        // Rows compare by their display text, using captionLess.
        return captionLess(left.data().toString(), right.data().toString());
    }
};

} // namespace

TForm2::TForm2(Session &session, ArticleHost &host, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_host(host)
    , m_folders(session.connection())
{
    build();
}

void TForm2::build()
{
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(tr("打开文档"));
    resize(760, 480);

    m_treeView1 = new QTreeView;
    m_treeView1->setObjectName(QStringLiteral("TreeView1"));
    m_treeView1->setToolTip(tr("文件夹浏览区"));
    m_treeView1->setHeaderHidden(true);
    m_treeView1->setIndentation(21);
    m_treeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_treeView1->setDragEnabled(true);
    m_treeView1->setAcceptDrops(true);
    m_treeView1->setDropIndicatorShown(true);
    // Drag and drop events reach the viewport rather than the view, so the filter is installed
    // there.
    m_treeView1->viewport()->installEventFilter(this);
    QPalette pale = m_treeView1->palette();
    pale.setColor(QPalette::Base, pale.color(QPalette::ToolTipBase));
    m_treeView1->setPalette(pale);
    // Proxy chain: the SectionTree model, then TreeIconModel, then FolderTreeModel, which the view
    // shows; viewIndex and TreeView1Change depend on this order.
    auto *icons = new TreeIconModel(this);
    icons->setSourceModel(m_folders.model());
    m_sorted = new FolderTreeModel(this);
    m_sorted->setSourceModel(icons);
    m_treeView1->setModel(m_sorted);
    connect(m_treeView1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { TreeView1Change(current); });

    m_speedButton4 = new QToolButton;
    m_speedButton4->setObjectName(QStringLiteral("SpeedButton4"));
    m_speedButton4->setToolTip(tr("文件查找"));
    m_speedButton4->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    connect(m_speedButton4, &QToolButton::clicked, this, [this] {
        // Does nothing until m_findDocument has been set.
        if (m_findDocument)
            m_findDocument();
    });

    m_listView1 = new DocumentListWidget;
    m_listView1->setObjectName(QStringLiteral("ListView1"));
    m_listView1->setToolTip(
        tr("文档列表区，可选择：\n1.双击文档名，打开文档；\n2.点击鼠标右键，管理文档"));
    m_listView1->setRootIsDecorated(false);
    m_listView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_listView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows can be dragged out, but the list takes no drops; drops land only on the folder tree.
    m_listView1->setDragEnabled(true);
    m_listView1->viewport()->setCursor(Qt::PointingHandCursor);
    m_listView1->setHeaderLabels(
        {tr("文档名称"), tr("文档标题"), tr("所属类别"), tr("生成时间"), tr("格式"), QString()});
    const int widths[] = {125, 150, 95, 100, 58};
    for (int column = 0; column < 5; ++column)
        m_listView1->setColumnWidth(column, widths[column]);
    // A date takes what the font needs, at any size or scale; the others may be cut and widened.
    const int dateWidth
        = m_listView1->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 00:00:00"))
        + 2 * m_listView1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 12;
    m_listView1->setColumnWidth(3, qMax(widths[3], dateWidth));
    m_listView1->setColumnHidden(FolderColumn, true);
    makeColumnSortable(m_listView1);
    m_listView1->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *popupMenu1 = new QMenu(m_listView1);
    popupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    popupMenu1->addAction(tr("如需编辑，请用《ZUVA计算机辅助写作系统》"));
    connect(m_listView1, &QWidget::customContextMenuRequested, this,
            [this, popupMenu1](const QPoint &at) {
                popupMenu1->popup(m_listView1->viewport()->mapToGlobal(at));
            });
    connect(m_listView1, &QTreeWidget::itemSelectionChanged, this, &TForm2::ListView1SelectItem);
    connect(m_listView1, &QTreeWidget::itemClicked, this, &TForm2::ListView1Click);
    // A double-click opens the document like the Open button, under the same checks.
    connect(m_listView1, &QTreeWidget::itemDoubleClicked, this, &TForm2::Button1Click);

    auto *label1 = new QLabel(tr("文档名称"));
    label1->setObjectName(QStringLiteral("Label1"));
    m_edit1 = new QLineEdit;
    m_edit1->setObjectName(QStringLiteral("Edit1"));
    m_edit1->setReadOnly(true);
    auto *label2 = new QLabel(tr("所属类别"));
    label2->setObjectName(QStringLiteral("Label2"));
    m_comboBox1 = new QComboBox;
    m_comboBox1->setObjectName(QStringLiteral("ComboBox1"));
    m_comboBox1->setEditable(true);
    // The combo box is disabled and only shows the type of a clicked row.
    m_comboBox1->setEnabled(false);
    m_button1 = new QPushButton(tr("打开"));
    m_button1->setObjectName(QStringLiteral("Button1"));
    m_button1->setToolTip(tr("打开文件"));
    m_button1->setDefault(true);
    connect(m_button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    m_button2 = new QPushButton(tr("返回"));
    m_button2->setObjectName(QStringLiteral("Button2"));
    connect(m_button2, &QPushButton::clicked, this, &QDialog::reject);
    m_panel4 = new QLabel;
    m_panel4->setObjectName(QStringLiteral("Panel4"));
    m_panel4->setFrameShape(QFrame::StyledPanel);

    auto *left = new QWidget;
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(m_speedButton4);
    leftLayout->addLayout(bar);
    leftLayout->addWidget(m_treeView1);
    auto *splitter = new QSplitter;
    splitter->addWidget(left);
    splitter->addWidget(m_listView1);
    splitter->setStretchFactor(1, 1);

    auto *fields = new QGridLayout;
    fields->addWidget(label1, 0, 0);
    fields->addWidget(m_edit1, 0, 1);
    fields->addWidget(m_button1, 0, 2);
    fields->addWidget(label2, 1, 0);
    fields->addWidget(m_comboBox1, 1, 1);
    fields->addWidget(m_button2, 1, 2);
    fields->setColumnStretch(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(fields);
    layout->addWidget(m_panel4);
    // Called last, once every column width and the layout margins are known.
    fitColumns(*splitter);
}

// Opens wide enough for every column of the list, as far as the screen allows; on a narrow screen
// the folder tree gives up some of its width first.
void TForm2::fitColumns(QSplitter &splitter)
{
    // The list's width is both frame edges, a vertical scrollbar and each visible column; the
    // hidden folder column adds nothing.
    int listWidth = 2 * m_listView1->frameWidth()
        + m_listView1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_listView1);
    for (int column = 0; column < m_listView1->columnCount(); ++column)
        listWidth += m_listView1->isColumnHidden(column) ? 0 : m_listView1->columnWidth(column);
    const QMargins margins = layout()->contentsMargins();
    const int chrome = margins.left() + margins.right() + splitter.handleWidth();
    // Suppose the date column stays at 100, the frame is 1 and the scrollbar 16: the columns give
    // 125+150+95+100+58 = 528, so the list needs 546. With margins of 9+9 and a 5-pixel handle,
    // chrome is 23, so width is max(760, 789) = 789 and the tree gets 789-23-546 = 220. On a
    // screen 700 pixels wide, width becomes 700 and the tree's 131 is raised to 160, leaving the
    // list 517.
    int width = qMax(760, chrome + 220 + listWidth);
    if (const QScreen *s = screen())
        width = qMin(width, s->availableGeometry().width());
    const int treeWidth = qBound(160, width - chrome - listWidth, 220);
    splitter.setSizes({treeWidth, width - chrome - treeWidth});
    resize(width, 480);
}

void TForm2::showError(const QString &text)
{
    dialogs().message(this, windowTitle(), text, Buttons::Ok, Icon::Critical);
}

void TForm2::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TForm2::closeEvent(QCloseEvent *event)
{
    // Stops the sort proxy from resorting while the dialog is closed; loadFolders turns it back on
    // after its own sort.
    m_sorted->setDynamicSortFilter(false);
    QDialog::closeEvent(event);
}

void TForm2::FormShow()
{
    // Opening needs a row picked during this showing.
    m_rowChosen = false;
    const QModelIndex shown = loadFolders();
    m_treeView1->setFocus();
    // The list and status are cleared before the tree's current index is set, so the listing this
    // triggers starts from empty.
    m_listView1->clear();
    m_panel4->clear();
    m_treeView1->setCurrentIndex(shown); // lists the top folder's documents
}

QModelIndex TForm2::loadFolders()
{
    // Resorting is off while the tree reloads, and the rows are sorted once by column 0
    // afterwards. On an error, first stays invalid, so the returned index is invalid and no folder
    // gets listed.
    m_sorted->setDynamicSortFilter(false);
    QModelIndex first;
    try {
        first = m_folders.LoadTree(QStringLiteral("ArticleFolder"), SectionTree::ByNameOnly,
                                   QString::fromUtf8(Schema::folderTreeName));
    } catch (const Error &e) {
        showError(e.message());
    }
    m_sorted->sort(0);
    m_sorted->setDynamicSortFilter(true);
    m_treeView1->expandAll();
    return viewIndex(first);
}

QModelIndex TForm2::viewIndex(const QModelIndex &node) const
{
    // A SectionTree index is mapped into TreeIconModel first, then into the sorted proxy the view
    // uses.
    return m_sorted->mapFromSource(
        static_cast<QAbstractProxyModel *>(m_sorted->sourceModel())->mapFromSource(node));
}

void TForm2::locateFolder(qint64 folderId)
{
    // nodeWithId returns a SectionTree index; an ID with no node maps to an invalid index, and
    // nothing changes.
    const QModelIndex node = viewIndex(m_folders.nodeWithId(folderId));
    if (!node.isValid())
        return;
    m_treeView1->setCurrentIndex(node);
    m_treeView1->scrollTo(node);
    m_treeView1->setFocus();
}

void TForm2::TreeView1Change(const QModelIndex &current)
{
    if (!current.isValid())
        return;
    const auto *icons = static_cast<QAbstractProxyModel *>(m_sorted->sourceModel());
    // The view index is mapped back through both proxies to the SectionTree node. GotoNodeRow then
    // positions the tree's query on that node's row, from which the folder ID is read.
    const QModelIndex node = icons->mapToSource(m_sorted->mapToSource(current));
    if (!m_folders.GotoNodeRow(node))
        return;
    const qint64 folderId = m_folders.query().field(QStringLiteral("ID")).asLargeInt();
    m_listView1->clear();
    QList<DocumentRow> rows;
    try {
        // On an error the message is shown, rows stays empty and the status reports zero files.
        rows = documentsInFolder(m_session.connection(), folderId);
    } catch (const Error &e) {
        showError(e.message());
    }
    m_panel4->setText(tr(" 该文件夹文件数：") + QString::number(rows.size()));
    for (const DocumentRow &row : rows) {
        auto *item = new QTreeWidgetItem(
            m_listView1,
            {row.name, row.caption, row.type, row.date, row.format, QString::number(row.folder)});
        // The type is also kept in the name cell's user data.
        item->setData(NameColumn, Qt::UserRole, row.type);
    }
}

void TForm2::ListView1SelectItem()
{
    const QList<QTreeWidgetItem *> selected = m_listView1->selectedItems();
    // m_rowChosen follows the selection: it is true only while the list has rows and one of them
    // is selected.
    if (m_listView1->topLevelItemCount() > 0 && !selected.isEmpty()) {
        m_edit1->setText(selected.first()->text(NameColumn));
        m_rowChosen = true;
    } else {
        m_rowChosen = false;
    }
}

void TForm2::ListView1Click()
{
    QTreeWidgetItem *item = m_listView1->currentItem();
    // Acts only after a selection; the current item's name and type fill the two fields.
    if (m_listView1->topLevelItemCount() == 0 || !m_rowChosen || !item)
        return;
    m_edit1->setText(item->text(NameColumn));
    m_comboBox1->setEditText(item->text(TypeColumn));
}

void TForm2::Button1Click()
{
    const QList<QTreeWidgetItem *> selected = m_listView1->selectedItems();
    // Opens the first selected row, with its folder ID taken from the hidden column.
    if (m_listView1->topLevelItemCount() == 0 || !m_rowChosen || selected.isEmpty())
        return;
    OpenArticleFile(selected.first()->text(NameColumn),
                    selected.first()->text(FolderColumn).toLongLong());
}

void TForm2::OpenArticleFile(const QString &name, qint64 folderId)
{
    qint64 rootId = 0;
    try {
        // The wait cursor lives inside the try block, so it is gone before an error dialog
        // appears. On an error the dialog stays open and finishArticle is not called.
        WaitCursor wait;
        m_host.beginArticle(name, folderId);
        rootId = m_host.loadArticleTree(name, folderId);
    } catch (const Error &e) {
        showError(e.message());
        return;
    }
    m_host.finishArticle(rootId);
    // Closes the dialog with an Accepted result once the article is finished.
    accept();
}

// ---- moving documents and folders by drag and drop

bool TForm2::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_treeView1->viewport())
        return QDialog::eventFilter(watched, event);
    // Drags from other windows of the program are refused; one from the list or the tree says
    // what it carries.
    const auto fromElsewhere = [this](const QDropEvent *drop) {
        // source() is the widget that started the drag within this program.
        const QObject *source = drop->source();
        return source && source != m_listView1 && source != m_treeView1;
    };
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto *enter = static_cast<QDragEnterEvent *>(event);
        const QMimeData *data = enter->mimeData();
        // Entering checks only what kind of payload this is; the target is judged on each move.
        if (!fromElsewhere(enter) && (draggedDocument(data) || draggedFolder(data))) {
            enter->setDropAction(Qt::CopyAction);
            enter->accept();
        } else {
            enter->ignore();
        }
        // Returning true consumes the event, so QTreeView's own drop handling never runs.
        return true;
    }
    case QEvent::DragMove: {
        auto *move = static_cast<QDragMoveEvent *>(event);
        // indexAt gives an invalid index over empty space, which TreeView1DragOver refuses.
        const QModelIndex target = m_treeView1->indexAt(move->position().toPoint());
        // Copy, not move: the views would otherwise remove the dragged rows themselves.
        move->setDropAction(Qt::CopyAction);
        move->setAccepted(!fromElsewhere(move) && TreeView1DragOver(move->mimeData(), target));
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QModelIndex target = m_treeView1->indexAt(drop->position().toPoint());
        // The drop is checked again at its final position before anything moves.
        if (!fromElsewhere(drop) && TreeView1DragOver(drop->mimeData(), target)) {
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            TreeView1DragDrop(drop->mimeData(), target);
        } else {
            drop->ignore();
        }
        return true;
    }
    default:
        return QDialog::eventFilter(watched, event);
    }
}

bool TForm2::TreeView1DragOver(const QMimeData *data, const QModelIndex &target) const
{
    // Empty space is refused. Otherwise the payload's kind decides: a document may not go to its
    // own folder, and a folder may not go onto itself or into its subtree.
    if (!target.isValid())
        return false;
    if (const auto document = draggedDocument(data))
        return acceptsDocumentDrop(document->folder, SectionTree::idOf(target));
    if (const auto folder = draggedFolder(data))
        return acceptsFolderDrop(*folder, target);
    return false;
}

void TForm2::TreeView1DragDrop(const QMimeData *data, const QModelIndex &target)
{
    // Checks again because this is public and can be called without a preceding DragMove.
    if (!TreeView1DragOver(data, target))
        return;
    // The target folder's ID is read with SectionTree::idOf, as for dragged folders.
    const qint64 toFolder = SectionTree::idOf(target);
    if (const auto document = draggedDocument(data))
        dropDocument(document->name, document->folder, toFolder);
    else if (const auto folder = draggedFolder(data))
        dropFolder(*folder, toFolder);
}

void TForm2::dropDocument(const QString &name, qint64 fromFolder, qint64 toFolder)
{
    Connection &db = m_session.connection();
    const OpenDocument &open = m_session.document();
    int moved = 0;
    try {
        bool replace = false;
        // If a same-named document is already in the target, replacing it needs a Yes; No returns
        // with nothing moved.
        if (documentRowCount(db, name, toFolder) > 0) {
            if (dialogs().message(this, tr("提示"),
                                  tr("该文件夹中已有此文件。选择“Yes”替换；“No”返回。"),
                                  Buttons::YesNo, Icon::Question)
                != Answer::Yes)
                return;
            // Replacing deletes the target's copy, so the drop is refused when that copy is the
            // document now open.
            if (open.isOpen() && open.name == name && open.folderId == toFolder) {
                dialogs().message(this, tr("错误"), tr("该文件已被打开，不能删除。"), Buttons::Ok,
                                  Icon::Information);
                return;
            }
            replace = true;
        }
        // The wait cursor starts only after the questions, covering the move itself.
        WaitCursor wait;
        moved = moveDocument(db, name, fromFolder, toFolder, replace);
    } catch (const Error &e) {
        showError(tr("文档没有移动：") + e.message());
        return;
    }
    // A document without rows moves nothing, so the list and the session stay as they are.
    if (moved == 0)
        return;
    // When the moved document is the one open, the session is given its new folder.
    if (open.isOpen() && open.name == name && open.folderId == fromFolder)
        m_session.setDocumentFolder(toFolder);
    // Rows are removed from the end backwards so the indices of rows still to check don't shift.
    // takeTopLevelItem hands the item over to the caller, hence the delete.
    for (int row = m_listView1->topLevelItemCount() - 1; row >= 0; --row) {
        QTreeWidgetItem *item = m_listView1->topLevelItem(row);
        if (item->text(NameColumn) == name && item->text(FolderColumn).toLongLong() == fromFolder)
            delete m_listView1->takeTopLevelItem(row);
    }
}

void TForm2::dropFolder(qint64 folder, qint64 toFolder)
{
    try {
        moveFolder(m_session.connection(), folder, toFolder);
    } catch (const Error &e) {
        showError(tr("文件夹没有移动：") + e.message());
        return;
    }
    // The tree is reloaded to show the folder under its new parent, and that parent is then
    // selected.
    loadFolders();
    locateFolder(toFolder); // lists its documents
}

} // namespace zuva
