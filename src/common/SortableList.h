#pragma once

class QTreeWidget;
class QTreeWidgetItem;

namespace zuva {

// A report list whose header clicks sort it through CompareListCells: the sort runs with the
// position's shared direction, then the direction flips for the next click in any list.
void makeColumnSortable(QTreeWidget *list);

// What one header click does; the selection and the current row stay where they were.
void sortByColumn(QTreeWidget *list, int position);

// Adds a row where its caption belongs among rows already in caption order (ascending, whatever
// the shared directions), so that a list filled from a query reads in caption order as it fills.
void insertByCaption(QTreeWidget *list, QTreeWidgetItem *item);

} // namespace zuva
