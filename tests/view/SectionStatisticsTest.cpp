#include "view/SectionStatistics.h"

#include <QTextDocument>
#include <gtest/gtest.h>

using namespace zuva;

TEST(SectionStatistics, RichTextFigures)
{
    struct Case
    {
        QString title, body;
        int lines;
        SectionStatistics expected; // total, chinese, characters, title, body, lines
    };
    const Case cases[] = {
        {"汉1字 abc", "", 0, {6, 2, 4, 6, 0, 0}},
        {"", "，。", 1, {2, 2, 0, 0, 2, 1}},
        {"", "", 0, {0, 0, 0, 0, 0, 0}},
        {"第一章", "Alpha 雨\n巷 😀", 2, {11, 6, 5, 3, 8, 2}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(richTextStatistics(c.title, c.body, c.lines), c.expected)
            << c.title.toStdString() << " / " << c.body.toStdString();
}

TEST(SectionStatistics, WordFiguresTakeTheBodyFromTheWordCount)
{
    // Title 2 + 1; body 10 characters, 4 of them double-byte, 3 lines.
    EXPECT_EQ(wordStatistics(u"雨巷1", 10, 4, 3), (SectionStatistics {13, 6, 7, 3, 10, 3}));
}

TEST(SectionStatistics, DisplayLinesOfALaidOutDocument)
{
    QTextDocument document;
    document.setPlainText("one\ntwo\n");
    document.setTextWidth(400);
    document.size(); // lays the document out
    EXPECT_EQ(displayLines(document), 2) << "the empty last line does not count";

    document.setPlainText(QString("word ").repeated(200));
    document.setTextWidth(100);
    document.size();
    EXPECT_GT(displayLines(document), 10) << "a wrapped paragraph counts its lines";
}
