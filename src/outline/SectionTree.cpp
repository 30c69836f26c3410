#include "SectionTree.h"

#include "common/Limits.h"

#include <QCoreApplication>

namespace zuva {
namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("SectionTree", text);
}

bool isWithin(const QModelIndex &node, const QModelIndex &ancestor)
{
    for (QModelIndex at = node; at.isValid(); at = at.parent()) {
        if (at == ancestor)
            return true;
    }
    return false;
}

int depthOf(const QModelIndex &node)
{
    int depth = 0;
    for (QModelIndex at = node.parent(); at.isValid(); at = at.parent())
        ++depth;
    return depth;
}

// Levels below the node, walked without recursion.
int heightOf(const QModelIndex &node)
{
    int height = 0;
    QList<std::pair<QModelIndex, int>> pending {{node, 0}};
    while (!pending.isEmpty()) {
        const auto [at, level] = pending.takeLast();
        height = qMax(height, level);
        const QAbstractItemModel *model = at.model();
        for (int row = 0; row < model->rowCount(at); ++row)
            pending.append({model->index(row, 0, at), level + 1});
    }
    return height;
}

} // namespace

QString SectionTree::positionErrorText()
{
    return QStringLiteral("#%位置错误，请选择修复或删除。%#");
}

SectionTree::SectionTree(Connection &db)
    : m_db(db)
    , m_query(db)
{ }

void SectionTree::clear()
{
    m_query.close();
    m_model.clear();
    m_idList.clear();
    m_nodeById.clear();
    m_depth.clear();
    m_withAttachment.clear();
}

QString SectionTree::statementFor(const QString &table, qint64 folder, QVariantList &params) const
{
    // The table goes into the SQL text, so only the two tree tables are accepted.
    QString name;
    for (const char *known : {"Article", "ArticleFolder"}) {
        if (table.compare(QLatin1StringView(known), Qt::CaseInsensitive) == 0)
            name = QLatin1StringView(known);
    }
    if (name.isEmpty())
        throw Error(tr("不能从表 %1 载入目录树").arg(table));
    QString sql = QStringLiteral("SELECT * FROM ") + name;
    if (folder == ByNameOnly) {
        sql += QStringLiteral(" WHERE Name1=?");
        params = {m_name};
    } else if (folder >= 0) {
        sql += QStringLiteral(" WHERE Name1=? AND vFolder=?");
        params = {m_name, folder};
    }
    return sql + QStringLiteral(" ORDER BY Order1,PID,ID");
}

QModelIndex SectionTree::LoadTree(const QString &table, qint64 folder, const QString &name,
                                  const std::function<void(qint64)> &onFirstRow)
{
    clear();
    m_folder = folder;
    m_name = name;
    QVariantList params;
    const QString sql = statementFor(table, folder, params);
    const bool sections = folder >= 1;
    if (sections) {
        // One statement for the attachment facts of the whole document, instead of one per node.
        Query attached(m_db);
        attached.open(QStringLiteral("SELECT DISTINCT Affix.ArticleID FROM Affix INNER JOIN "
                                     "Article ON Affix.ArticleID = Article.ID WHERE "
                                     "Article.Name1=? AND Article.vFolder=? AND Affix.ID > 0"),
                      {name, folder});
        for (attached.first(); !attached.eof(); attached.next())
            m_withAttachment.insert(attached.field(0).asLargeInt());
    }
    // Bodies are read by ID when shown; the tree's rows need not hold them.
    m_query.open(sql, params, {QStringLiteral("Content")});
    m_query.first();
    if (folder >= 0 && !m_query.eof()) {
        addTreeNode();
        if (onFirstRow)
            onFirstRow(m_query.field(QStringLiteral("ID")).asLargeInt());
        m_query.next();
    }
    for (; !m_query.eof(); m_query.next())
        addTreeNode();
    return firstNode();
}

void SectionTree::addTreeNode()
{
    const qint64 id = m_query.field(QStringLiteral("ID")).asLargeInt();
    const qint64 pid = m_query.field(QStringLiteral("PID")).asLargeInt();
    const QString caption = m_query.field(QStringLiteral("Caption")).asString();
    auto *item = new QStandardItem(caption);
    item->setEditable(false);
    item->setData(id, IdRole);
    item->setData(m_query.bookmark(), BookmarkRole);
    item->setData(0, ImageRole);
    item->setData(0, SelectedImageRole);

    int depth = 0;
    if (pid != 0) {
        QStandardItem *parent = m_nodeById.value(QString::number(pid));
        // A chain deeper than any outline is treated like a missing parent: the walks, the view
        // and the model's own teardown all pay for every level.
        if (parent && m_depth.value(parent) + 1 > Limits::maxTreeDepth)
            parent = nullptr;
        if (!parent) {
            // The parent sorts later or does not exist: hang the node under the first row and
            // mark it. With no first row yet it stays at the top level, marked the same way.
            parent = m_idList.isEmpty() ? m_model.invisibleRootItem()
                                        : m_nodeById.value(m_idList.first());
            item->setText(positionErrorText());
            item->setData(true, PositionErrorRole);
        }
        depth = parent == m_model.invisibleRootItem() ? 0 : m_depth.value(parent) + 1;
        const bool outflag = !m_query.hasField(QStringLiteral("Outflag"))
            || m_query.field(QStringLiteral("Outflag")).asBoolean();
        item->setData(m_folder < 1 ? 3 : imageFor(m_withAttachment.contains(id), outflag),
                      ImageRole);
        item->setData(4, SelectedImageRole);
        parent->appendRow(item);
    } else {
        m_model.appendRow(item);
    }
    m_depth.insert(item, depth);
    const QString key = QString::number(id);
    m_idList.append(key);
    if (!m_nodeById.contains(key))
        m_nodeById.insert(key, item);
}

bool SectionTree::GotoNodeRow(const QModelIndex &node)
{
    if (!node.isValid() || !m_query.isOpen())
        return false;
    try {
        m_query.gotoBookmark(node.data(BookmarkRole).toInt());
        return true;
    } catch (const Error &) {
        return false;
    }
}

int SectionTree::imageFor(bool hasAttachment, bool outflag)
{
    if (outflag)
        return hasAttachment ? 9 : 3;
    return hasAttachment ? 11 : 10;
}

int SectionTree::NodeImageIndex(qint64 sectionId)
{
    Query q(m_db);
    q.open(QStringLiteral("SELECT Article.Outflag, Affix.ID FROM Article LEFT JOIN Affix ON "
                          "Article.ID = Affix.ArticleID WHERE Article.ID=?"),
           {sectionId});
    if (q.eof())
        return imageFor(false, false);
    return imageFor(q.field(QStringLiteral("Affix.ID")).asInteger() > 0,
                    q.field(QStringLiteral("Outflag")).asBoolean());
}

QList<QModelIndex> SectionTree::treeOrder() const
{
    QList<QModelIndex> order;
    // Pending nodes, last one next: children are pushed in reverse so they come out in order.
    QList<QModelIndex> pending;
    for (int row = m_model.rowCount() - 1; row >= 0; --row)
        pending.append(m_model.index(row, 0));
    while (!pending.isEmpty()) {
        const QModelIndex node = pending.takeLast();
        order.append(node);
        for (int row = m_model.rowCount(node) - 1; row >= 0; --row)
            pending.append(m_model.index(row, 0, node));
    }
    return order;
}

QModelIndex SectionTree::firstNode() const
{
    return m_model.index(0, 0);
}

QModelIndex SectionTree::nodeWithId(qint64 id) const
{
    for (const QModelIndex &node : treeOrder()) {
        if (idOf(node) == id)
            return node;
    }
    return {};
}

QModelIndex SectionTree::findNode(const QModelIndex &from, const QString &text, bool forward) const
{
    if (!from.isValid() || text.isEmpty())
        return {};
    const QList<QModelIndex> order = treeOrder();
    const qsizetype p = order.indexOf(from);
    if (p < 0)
        return {};
    const qsizetype step = forward ? 1 : -1;
    for (qsizetype i = p + step; i >= 0 && i < order.size(); i += step) {
        if (order.at(i).data().toString().contains(text, Qt::CaseSensitive))
            return order.at(i);
    }
    return {};
}

QModelIndex SectionTree::repairNode(const QModelIndex &node)
{
    if (!GotoNodeRow(node))
        return {};
    const qint64 pid = m_query.field(QStringLiteral("PID")).asLargeInt();
    // Read now: moving the node may move a view's selection, and with it the query.
    const QString caption = m_query.field(QStringLiteral("Caption")).asString();
    const QList<QModelIndex> order = treeOrder();
    QModelIndex parent;
    for (qsizetype i = 1; i < order.size(); ++i) {
        if (idOf(order.at(i)) == pid) {
            parent = order.at(i);
            break;
        }
    }
    // A parent inside the node's own subtree would cut the branch off the tree.
    if (!parent.isValid() || isWithin(parent, node))
        return {};
    if (depthOf(parent) + 1 + heightOf(node) > Limits::maxTreeDepth)
        return {};

    const QPersistentModelIndex target(parent);
    QStandardItem *oldParent = node.parent().isValid() ? m_model.itemFromIndex(node.parent())
                                                       : m_model.invisibleRootItem();
    QList<QStandardItem *> taken = oldParent->takeRow(node.row());
    QStandardItem *moved = taken.first();
    moved->setText(caption);
    moved->setData(false, PositionErrorRole);
    m_model.itemFromIndex(target)->insertRow(0, taken);
    return moved->index();
}

} // namespace zuva
