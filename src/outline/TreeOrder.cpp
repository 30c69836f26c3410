#include "TreeOrder.h"

#include "SectionTree.h"
#include "store/Database.h"

#include <QStandardItemModel>

namespace zuva {

QList<int> idsInTreeOrder(const QStandardItemModel &tree)
{
    QList<int> ids;
    // Depth first without recursion: outlines can be deep.
    QList<QModelIndex> pending;
    for (int row = tree.rowCount() - 1; row >= 0; --row)
        pending.append(tree.index(row, 0));
    while (!pending.isEmpty()) {
        const QModelIndex node = pending.takeLast();
        ids.append(SectionTree::idOf(node));
        for (int row = tree.rowCount(node) - 1; row >= 0; --row)
            pending.append(tree.index(row, 0, node));
    }
    return ids;
}

void storeSectionOrder(Connection &db, const QList<int> &idsInTreeOrder)
{
    Transaction transaction(db);
    for (int i = 0; i < idsInTreeOrder.size(); ++i)
        db.execute(QStringLiteral("UPDATE Article SET Order1=? WHERE ID=?"),
                   {i, idsInTreeOrder.at(i)});
    transaction.commit();
}

} // namespace zuva
