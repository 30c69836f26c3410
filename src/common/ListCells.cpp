#include "ListCells.h"

#include <QCollator>
#include <QMutex>
#include <bitset>

namespace zuva {

namespace {

// Lists have a handful of columns; positions past this sort ascending and never flip.
constexpr int kPositions = 64;

std::bitset<kPositions> &directions()
{
    static std::bitset<kPositions> flags;
    return flags;
}

bool inRange(int position)
{
    return position >= 0 && position < kPositions;
}

} // namespace

int compareCaptions(const QString &left, const QString &right)
{
    // QCollator is not safe to share between threads.
    thread_local const QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    return collator.compare(left, right);
}

bool SortDirections::descending(int position)
{
    return inRange(position) && directions().test(std::size_t(position));
}

void SortDirections::invert(int position)
{
    if (inRange(position))
        directions().flip(std::size_t(position));
}

void SortDirections::clear()
{
    directions().reset();
}

QString cellText(const QStringList &row, int position)
{
    return position >= 0 && position < row.size() ? row.at(position) : QString();
}

int CompareListCells(const QStringList *a, const QStringList *b, int position)
{
    if (!a || !b)
        return 0;
    const int order = compareCaptions(cellText(*a, position), cellText(*b, position));
    return SortDirections::descending(position) ? -order : order;
}

} // namespace zuva
