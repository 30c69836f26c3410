#pragma once

#include "store/Database.h"

#include <QStandardItemModel>
#include <QStringList>
#include <functional>

namespace zuva {

// One loaded outline: the rows of a document (or the folder tree), the query that holds them for
// as long as the tree is in use, the nodes with their bookmarks, and the ID list. The windows
// show model() in a QTreeView and act on the indexes this class hands back.
class SectionTree
{
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        BookmarkRole,
        ImageRole, // index into the tree image list
        SelectedImageRole,
        PositionErrorRole, // a row that could not be hung under its parent
    };

    static QString positionErrorText(); // "#%位置错误，请选择修复或删除。%#"

    // Folder arguments of LoadTree.
    static constexpr int AllRows = -2;
    static constexpr int ByNameOnly = -1;

    explicit SectionTree(Connection &db);

    // Loads the rows of `table` ("Article" or "ArticleFolder") for a folder argument and name.
    // `onFirstRow` runs with the ID of a document's first row before the rest is added (the
    // document's settings are loaded there). A database error is thrown; the nodes added before
    // it stay. Returns the index of the first node, invalid when there is none. A row that would
    // sit deeper than Limits::maxTreeDepth is marked as misplaced, like a row without a parent.
    QModelIndex LoadTree(const QString &table, qint64 folder, const QString &name,
                         const std::function<void(qint64 firstId)> &onFirstRow = {});
    void clear(); // closes the query and drops the nodes

    QStandardItemModel *model() { return &m_model; }
    Query &query() { return m_query; }
    const QStringList &idList() const { return m_idList; }
    qint64 folderArgument() const { return m_folder; }

    // Moves the query to the node's row; false (and no move) when that fails.
    bool GotoNodeRow(const QModelIndex &node);

    // The image of a section: whether it has an attachment and whether it takes part in
    // composing the article.
    static int imageFor(bool hasAttachment, bool outflag);
    int NodeImageIndex(qint64 sectionId);

    static qint64 idOf(const QModelIndex &node) { return node.data(IdRole).toLongLong(); }

    // Every node in tree order: each node followed by its subtree, collapsed ones included.
    // Walks without recursion, as every walk of a tree here does.
    QList<QModelIndex> treeOrder() const;
    QModelIndex firstNode() const;
    QModelIndex nodeWithId(qint64 id) const; // first in tree order; invalid when none

    // The next (or previous) node after `from` whose text holds `text`; never `from` itself,
    // no wrap-around; an empty text matches nothing.
    QModelIndex findNode(const QModelIndex &from, const QString &text, bool forward) const;

    // Repairs one position-error node in the shown tree: when a node at positions 1 and up
    // carries its row's PID, the node takes its caption and moves, with its subtree, to be that
    // node's first child. Returns the moved node, or an invalid index when no parent was found
    // or the move would make the tree deeper than the bound.
    QModelIndex repairNode(const QModelIndex &node);

private:
    void addTreeNode(); // the node of the query's current row
    QString statementFor(const QString &table, qint64 folder, QVariantList &params) const;

    Connection &m_db;
    Query m_query;
    QStandardItemModel m_model;
    QStringList m_idList;
    QHash<QString, QStandardItem *> m_nodeById; // ID list entries and their nodes
    QHash<const QStandardItem *, int> m_depth; // top-level nodes are at depth 0
    QSet<qint64> m_withAttachment;
    qint64 m_folder = AllRows;
    QString m_name;
};

} // namespace zuva
