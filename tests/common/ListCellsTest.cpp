/*
 * GoogleTest cases for CompareListCells, which compares two rows at one cell position, and for
 * SortDirections, which holds the ascending or descending direction per position. The directions
 * are shared state that every comparison reads, so each test clears them first.
 */
#include "common/ListCells.h"

#include <gtest/gtest.h>

using namespace zuva;

namespace {

int sign(int value)
{
    // Only the sign of a comparison is specified, so results are reduced to -1, 0 or 1.
    return (value > 0) - (value < 0);
}

struct Case
{
    QStringList a;
    QStringList b;
    int position;
    int expected;
};

} // namespace

TEST(ListCells, ComparesCellsAsTextAscendingAtStart)
{
    SortDirections::clear();
    // A cell past the end of a row counts as empty; at position 5 both cells are empty, so the
    // rows are equal.
    const Case cases[] = {
        {{u"b"_qs}, {u"a"_qs}, 0, 1},
        {{u"a"_qs}, {u"B"_qs}, 0, -1}, // letters first, case only between equals
        {{u"a"_qs}, {u"A"_qs}, 0, -1},
        {{u"同名"_qs}, {u"同名"_qs}, 0, 0},
        {{u"北京"_qs}, {u"上海"_qs}, 0, -1}, // bei before shang
        {{u"x"_qs, u"2005-03-07 09:05:02"_qs}, {u"y"_qs, u"2005-11-01 00:00:00"_qs}, 1, -1},
        {{u"x"_qs}, {u"y"_qs, u"有"_qs}, 1, -1}, // a missing cell is empty
        {{u"x"_qs}, {u"y"_qs}, 5, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sign(CompareListCells(&c.a, &c.b, c.position)), c.expected)
            << c.a.join(u'|').toStdString() << " vs " << c.b.join(u'|').toStdString();
    const QStringList row {u"a"_qs};
    // A null row makes the comparison return 0 on either side.
    EXPECT_EQ(CompareListCells(nullptr, &row, 0), 0);
    EXPECT_EQ(CompareListCells(&row, nullptr, 0), 0);
}

TEST(ListCells, DirectionIsSharedPerPositionAndFlips)
{
    SortDirections::clear();
    const QStringList a {u"a"_qs, u"2"_qs};
    const QStringList b {u"b"_qs, u"1"_qs};
    SortDirections::invert(0);
    EXPECT_GT(CompareListCells(&a, &b, 0), 0); // descending at 0
    EXPECT_GT(CompareListCells(&a, &b, 1), 0); // position 1 untouched: still ascending
    SortDirections::invert(0);
    EXPECT_LT(CompareListCells(&a, &b, 0), 0);
    // Positions outside the table, such as -1 or 1000, are ignored and read back as ascending.
    SortDirections::invert(-1); // out of range: ignored
    SortDirections::invert(1000);
    EXPECT_FALSE(SortDirections::descending(1000));
    // Cleared again, so later tests start with ascending directions.
    SortDirections::clear();
}
