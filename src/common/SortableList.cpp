#include "SortableList.h"

#include "ListCells.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <algorithm>

namespace zuva {

namespace {

QStringList cellsOf(const QTreeWidgetItem *item)
{
    QStringList cells;
    cells.reserve(item->columnCount());
    for (int column = 0; column < item->columnCount(); ++column)
        cells.append(item->text(column));
    return cells;
}

} // namespace

void makeColumnSortable(QTreeWidget *list)
{
    list->header()->setSectionsClickable(true);
    QObject::connect(list->header(), &QHeaderView::sectionClicked, list,
                     [list](int position) { sortByColumn(list, position); });
}

void sortByColumn(QTreeWidget *list, int position)
{
    QTreeWidgetItem *current = list->currentItem();
    const QList<QTreeWidgetItem *> selected = list->selectedItems();

    struct Row
    {
        QStringList cells;
        QTreeWidgetItem *item;
    };
    QList<Row> rows;
    rows.reserve(list->topLevelItemCount());
    while (list->topLevelItemCount() > 0) {
        QTreeWidgetItem *item = list->takeTopLevelItem(0);
        rows.append({cellsOf(item), item});
    }
    std::stable_sort(rows.begin(), rows.end(), [position](const Row &a, const Row &b) {
        return CompareListCells(&a.cells, &b.cells, position) < 0;
    });
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (const Row &row : rows)
        items.append(row.item);
    list->addTopLevelItems(items);
    SortDirections::invert(position);

    if (current)
        list->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    for (QTreeWidgetItem *item : selected)
        item->setSelected(true);
}

void insertByCaption(QTreeWidget *list, QTreeWidgetItem *item)
{
    const QString caption = item->text(0);
    int low = 0;
    int high = list->topLevelItemCount();
    // After equal captions, so rows of one caption keep the order they came in.
    while (low < high) {
        const int middle = (low + high) / 2;
        if (compareCaptions(list->topLevelItem(middle)->text(0), caption) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    list->insertTopLevelItem(low, item);
}

} // namespace zuva
