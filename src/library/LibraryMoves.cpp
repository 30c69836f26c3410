#include "LibraryMoves.h"

#include "outline/SectionTree.h"
#include "store/Database.h"
#include "store/Schema.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

namespace zuva {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("LibraryMoves", text);
}

// The folder tree is read in Order1 order and a folder read before its parent is misplaced, so
// after a move the folders are numbered again in tree order: parents first, siblings as they were.
void numberFoldersInTreeOrder(Connection &db)
{
    Query q(db);
    q.open(QStringLiteral("SELECT ID, PID, Order1 FROM ArticleFolder WHERE Name1=? "
                          "ORDER BY Order1, PID, ID"),
           {QString::fromUtf8(Schema::folderTreeName)});
    QList<qint64> ids;
    QHash<qint64, qint64> parent;
    QHash<qint64, int> order;
    for (q.first(); !q.eof(); q.next()) {
        const qint64 id = q.field(QStringLiteral("ID")).asLargeInt();
        ids.append(id);
        parent.insert(id, q.field(QStringLiteral("PID")).asLargeInt());
        order.insert(id, q.field(QStringLiteral("Order1")).asInteger());
    }
    QHash<qint64, QList<qint64>> children;
    QList<qint64> roots;
    for (qint64 id : ids) {
        if (parent.contains(parent.value(id)))
            children[parent.value(id)].append(id);
        else
            roots.append(id);
    }
    // An explicit stack, reversed so that siblings come out in their order.
    QList<qint64> stack(roots.rbegin(), roots.rend());
    QSet<qint64> done;
    int next = 0;
    while (!stack.isEmpty()) {
        const qint64 id = stack.takeLast();
        if (done.contains(id))
            continue;
        done.insert(id);
        if (order.value(id) != next)
            db.execute(QStringLiteral("UPDATE ArticleFolder SET Order1=? WHERE ID=?"), {next, id});
        ++next;
        const QList<qint64> &kids = children.value(id);
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.append(*it);
    }
}

} // namespace

bool acceptsDocumentDrop(qint64 documentFolder, qint64 targetFolder)
{
    return documentFolder != targetFolder;
}

bool acceptsFolderDrop(qint64 draggedFolder, const QModelIndex &target)
{
    if (!target.isValid())
        return false;
    for (QModelIndex at = target; at.isValid(); at = at.parent()) {
        if (SectionTree::idOf(at) == draggedFolder)
            return false;
    }
    return true;
}

int documentRowCount(Connection &db, const QString &name, qint64 folder)
{
    Query q(db);
    q.open(QStringLiteral("SELECT COUNT(*) AS Total FROM Article WHERE Name1=? AND vFolder=?"),
           {name, folder});
    return q.field(QStringLiteral("Total")).asInteger();
}

int moveDocument(Connection &db, const QString &name, qint64 fromFolder, qint64 toFolder,
                 bool replace)
{
    if (fromFolder == toFolder)
        return 0;
    Transaction transaction(db);
    // Counted inside the transaction: a document that has gone takes no other one with it.
    if (documentRowCount(db, name, fromFolder) == 0)
        return 0;
    if (replace) {
        db.execute(QStringLiteral("DELETE FROM Article WHERE Name1=? AND vFolder=?"),
                   {name, toFolder});
    }
    const int moved
        = db.execute(QStringLiteral("UPDATE Article SET vFolder=? WHERE Name1=? AND vFolder=?"),
                     {toFolder, name, fromFolder});
    transaction.commit();
    return moved;
}

void moveFolder(Connection &db, qint64 folder, qint64 newParent)
{
    // Walks up from the new parent; a damaged tree may hold a loop, which the seen set ends.
    QSet<qint64> seen;
    for (qint64 at = newParent; at != 0 && !seen.contains(at);) {
        if (at == folder)
            throw Error(tr("不能把文件夹移到它自己或它的子文件夹中。"));
        seen.insert(at);
        Query q(db);
        q.open(QStringLiteral("SELECT PID FROM ArticleFolder WHERE ID=?"), {at});
        if (q.isEmpty())
            break;
        at = q.field(QStringLiteral("PID")).asLargeInt();
    }
    Transaction transaction(db);
    if (db.execute(QStringLiteral("UPDATE ArticleFolder SET PID=? WHERE ID=?"), {newParent, folder})
        != 1)
        throw Error(tr("要移动的文件夹已不存在。"));
    numberFoldersInTreeOrder(db);
    transaction.commit();
}

} // namespace zuva
