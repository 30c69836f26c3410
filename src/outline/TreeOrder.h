#pragma once

#include <QList>

class QStandardItemModel;

namespace zuva {

class Connection;

// The section IDs of a tree in tree order: every node followed by its subtree.
QList<int> idsInTreeOrder(const QStandardItemModel &tree);

// Numbers the sections' Order1 in the given order, in one transaction, so that the next load
// shows the tree as it was shown: every parent before its children, siblings in their order.
void storeSectionOrder(Connection &db, const QList<int> &idsInTreeOrder);

} // namespace zuva
