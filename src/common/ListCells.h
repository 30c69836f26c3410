#pragma once

#include <QString>
#include <QStringList>

namespace zuva {

// Captions in the order a Chinese reader expects (by pinyin, as the desktop's own sort does on a
// Chinese system), whatever the locale the program runs in. Letters compare without regard to
// case first; only texts that differ in case alone are told apart by it.
int compareCaptions(const QString &left, const QString &right);

// One direction per column position, shared by every sortable list of the program: a click on
// the first column of one list decides the next direction of the first column of every other.
// Clear (the start) means ascending.
class SortDirections
{
public:
    static bool descending(int position);
    static void invert(int position);
    static void clear(); // for tests: the state at program start
};

// The cell of a row at a column position: the caption at 0, else the extra cell, else empty.
QString cellText(const QStringList &row, int position);

// Negative, zero or positive for a before, equal to or after b at the position, in the shared
// direction of that position. A missing row compares equal to everything.
int CompareListCells(const QStringList *a, const QStringList *b, int position);

} // namespace zuva
