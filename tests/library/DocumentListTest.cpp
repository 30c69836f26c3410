#include "library/DocumentList.h"

#include <QDateTime>
#include <algorithm>
#include <gtest/gtest.h>

using namespace zuva;

TEST(DocumentList, SortsCaptionsByPinyin)
{
    QStringList han = {u"小说"_qs, u"工作文档"_qs, u"散文随笔"_qs, u"旧稿"_qs};
    std::sort(han.begin(), han.end(), captionLess);
    EXPECT_EQ(han, QStringList({u"工作文档"_qs, u"旧稿"_qs, u"散文随笔"_qs, u"小说"_qs}))
        << qPrintable(han.join(u' '));
    EXPECT_TRUE(captionLess(u"alpha"_qs, u"Beta"_qs)); // letters without regard to case
    EXPECT_FALSE(captionLess(u"同名"_qs, u"同名"_qs));
}

TEST(DocumentList, LabelsFormatsAndDates)
{
    EXPECT_EQ(formatLabel(u" 1 "_qs), u"RTF"_qs);
    EXPECT_EQ(formatLabel(u"2"_qs), u"WORD"_qs);
    EXPECT_EQ(formatLabel(u"3"_qs), QString());
    EXPECT_EQ(formatListDate(QDateTime(QDate(2005, 3, 7), QTime(9, 5, 2))),
              u"2005-03-07 09:05:02"_qs);
    EXPECT_EQ(formatListDate(QDateTime(QDate(999, 12, 31), QTime(23, 0, 0))),
              u" 999-12-31 23:00:00"_qs);
    EXPECT_EQ(formatListDate(QDateTime()), QString());
}
