#include "WordTestFiles.h"
#include "word/WordLists.h"
#include "word/WordReader.h"

#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace zuva;
using namespace zuva::test;
using zuva::word::listNumberText;

namespace {

// Texts of all blocks, table cells included.
QStringList blockTexts(const QByteArray &file)
{
    QTextDocument document;
    readWordDocument(file, document);
    QStringList texts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        texts.append(block.text());
    return texts;
}

// Test failures show text, not UTF-16 code units.
std::string utf8(const QString &text)
{
    return text.toStdString();
}

TestLevel level(const QString &text, quint8 format = 0, qint32 start = 1)
{
    return TestLevel {start, format, text, 1};
}

} // namespace

TEST(WordLists, LabelsOfFixtures)
{
    struct Case
    {
        const char *file;
        QString text;
    };
    const Case cases[] = {
        {"lists.doc",
         QStringLiteral(
             "编号列表\n1.\t第一项\n2.\t第二项\n3.\t第三项\n项目符号\n•\t要点甲\n•\t要点乙\n"
             "Nested\n1.\tFruit\na.\tApple\nb.\tPear\n2.\tVegetables\na.\tLeek\n"
             "3.\tGrain\nIII.\tThird roman\nIV.\tFourth roman\ni.\tsmall roman\n"
             "A.\tUpper letter\n1.\tin a cell\tplain cell\nAfter lists\n")},
        // Chinese counting from nine, the legal form from ten, circled and stem numbers; these
        // levels have nothing between label and text.
        {"chinese-lists.doc",
         QStringLiteral(
             "中文编号\n九、第九条\n十、第十条\n十一、第十一条\n壹拾.大写拾\n①圈一\n②圈二\n"
             "甲、天干一\n乙、天干二\n")},
    };
    for (const Case &c : cases) {
        const QByteArray file = wordFixture(QString::fromLatin1(c.file));
        EXPECT_EQ(utf8(wordPlainText(file)), utf8(c.text)) << c.file;
        // The document has the same labels; its table cells are paragraphs of their own.
        QString blocks = c.text;
        blocks.replace(QStringLiteral("\n1.\tin a cell\tplain cell"),
                       QStringLiteral("\n\n1.\tin a cell\nplain cell"));
        EXPECT_EQ(utf8(blockTexts(file).join(u'\n') + u'\n'), utf8(blocks)) << c.file;
    }
}

TEST(WordLists, CountingAcrossInstancesAndLevels)
{
    struct Case
    {
        const char *name;
        TestListDocument document;
        QString text;
    };
    TestLevel neverRestarts = level(QStringLiteral("\x02)"), 4);
    neverRestarts.flags = 0x08;
    TestLevel restartsBelowLevel1 = neverRestarts;
    restartsBelowLevel1.restartLimit = 1;
    TestLevel legal = level(QStringLiteral("\x00.\x01"));
    legal.flags = 0x04;
    const QList<TestLevel> outline
        = {level(QStringLiteral("\x00.")), level(QStringLiteral("\x00.\x01")), restartsBelowLevel1};
    TestLevel letterInBrackets = level(QStringLiteral("(\x00)"), 3);
    letterInBrackets.follow = 2;

    const Case cases[] = {
        {"instances of one list share a count unless they override it",
         {{{7, {level(QStringLiteral("\x00."))}}},
          {{7, {}}, {7, {}}, {7, {{0, 10, {}}}}, {7, {{0, {}, letterInBrackets}}}},
          {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 3}, {"e", 1}, {"f", 4}, {"g", 0}}},
         QStringLiteral("1. a\n2. b\n10. c\n11. d\n3. e\n(A)f\ng\n")},
        {"deeper levels restart after the levels their limit allows",
         {{{1, outline}},
          {{1, {}}},
          {{"A", 1, 0},
           {"B", 1, 1},
           {"C", 1, 2},
           {"D", 1, 1},
           {"E", 1, 2},
           {"F", 1, 0},
           {"G", 1, 2},
           {"H", 1, 1}}},
         QStringLiteral("1. A\n1.1 B\na) C\n1.2 D\nb) E\n2. F\na) G\n2.1 H\n")},
        {"a level that never restarts",
         {{{1, {level(QStringLiteral("\x00.")), level(QString()), neverRestarts}}},
          {{1, {}}},
          {{"A", 1, 2}, {"B", 1, 0}, {"C", 1, 2}}},
         QStringLiteral("a) A\n1. B\nb) C\n")},
        {"levels stand one before their start until counted",
         {{{1, outline}}, {{1, {}}}, {{"deep", 1, 1}, {"top", 1, 0}, {"deeper", 1, 2}}},
         QStringLiteral("0.1 deep\n1. top\na) deeper\n")},
        {"legal numbering writes the numbers of all levels in decimal",
         {{{1, {level(QStringLiteral("\x00."), 1, 4), legal}}},
          {{1, {}}},
          {{"A", 1, 0}, {"B", 1, 1}}},
         QStringLiteral("IV. A\n4.1 B\n")},
        {"symbol bullets become their Unicode forms",
         {{{1, {level(QStringLiteral("\uF0B7"), 23)}},
           {2, {level(QStringLiteral("\uF0A7"), 23)}},
           {3, {level(QStringLiteral("\uF0D8"), 23)}},
           {4, {level(QStringLiteral("\uF076"), 23)}},
           {5, {level(QStringLiteral("\uF0FC"), 23)}},
           {6, {level(QStringLiteral("\uF06E"), 23)}},
           {7, {level(QStringLiteral("o"), 23)}}},
          {{1, {}}, {2, {}}, {3, {}}, {4, {}}, {5, {}}, {6, {}}, {7, {}}},
          {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}, {"f", 6}, {"g", 7}}},
         QStringLiteral("• a\n▪ b\n➢ c\n❖ d\n✓ e\n• f\no g\n")},
        {"paragraphs that name no usable level show no label",
         {{{1, {level(QStringLiteral("\x00."))}}, {2, {level(QString())}}},
          {{1, {}}, {99, {}}, {2, {}}},
          {{"beyond the levels", 1, 5}, {"unknown list", 2}, {"no text", 3}, {"no instance", 9}}},
         QStringLiteral("1. beyond the levels\nunknown list\nno text\nno instance\n")},
        {"a style puts its paragraphs in a list",
         {{{1, {level(QStringLiteral("\x00."))}}},
          {{1, {}}},
          {{"styled", 0, 0, 1}, {"styled too", 0, 0, 1}, {"plain"}},
          1},
         QStringLiteral("1. styled\n2. styled too\nplain\n")},
    };
    for (const Case &c : cases) {
        const QByteArray file = buildWordFile(c.document);
        EXPECT_EQ(utf8(wordPlainText(file)), utf8(c.text)) << c.name;
        EXPECT_EQ(utf8(blockTexts(file).join(u'\n') + u'\n'), utf8(c.text)) << c.name;
    }
}

TEST(WordLists, NumberFormats)
{
    struct Case
    {
        qint64 value;
        int format;
        QString text;
    };
    const Case cases[] = {
        {7, 0, QStringLiteral("7")},
        {1994, 1, QStringLiteral("MCMXCIV")},
        {4, 2, QStringLiteral("iv")},
        {4000, 1, QStringLiteral("4000")},
        {0, 1, QStringLiteral("0")},
        {1, 3, QStringLiteral("A")},
        {28, 3, QStringLiteral("BB")},
        {26, 4, QStringLiteral("z")},
        {781, 4, QStringLiteral("781")},
        {5, 22, QStringLiteral("05")},
        {12, 22, QStringLiteral("12")},
        {3, 23, QString()},
        {3, 255, QString()},
        {12, 14, QStringLiteral("１２")},
        {20, 18, QStringLiteral("⑳")},
        {21, 18, QStringLiteral("21")},
        {2, 26, QStringLiteral("⒉")},
        {3, 27, QStringLiteral("⑶")},
        {1, 29, QStringLiteral("㈠")},
        {10, 30, QStringLiteral("癸")},
        {11, 30, QStringLiteral("11")},
        {12, 31, QStringLiteral("亥")},
        {105, 10, QStringLiteral("一〇五")},
        {10, 37, QStringLiteral("十")},
        {15, 35, QStringLiteral("十五")},
        {20, 39, QStringLiteral("二十")},
        {101, 33, QStringLiteral("一百零一")},
        {1010, 11, QStringLiteral("一千零一十")},
        {10000, 37, QStringLiteral("10000")},
        {12, 38, QStringLiteral("壹拾贰")},
        {2003, 34, QStringLiteral("貳仟零參")},
        {-3, 37, QStringLiteral("-3")},
        {6, 200, QStringLiteral("6")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(utf8(listNumberText(c.value, c.format)), utf8(c.text))
            << c.value << " in " << c.format;
}

// A list table cut short by the end of its stream costs the labels, not the text.
TEST(WordLists, DamagedListTableLeavesTheText)
{
    const TestListDocument good {{{1, {level(QStringLiteral("\x00."))}}},
                                 {{1, {{0, 5, level(QStringLiteral("\x00)"))}}}},
                                 {{"a", 1}, {"b", 1}}};
    ASSERT_EQ(utf8(wordPlainText(buildWordFile(good))), "1) a\n2) b\n");

    // Cut in the text of the last level, and into the lists before their levels.
    for (const qsizetype cut : {3, 40}) {
        TestListDocument damaged = good;
        damaged.cutTableBy = cut;
        const QByteArray file = buildWordFile(damaged);
        EXPECT_EQ(utf8(wordPlainText(file)), "a\nb\n");
        EXPECT_EQ(blockTexts(file), QStringList({"a", "b"}));
    }
}

TEST(WordLists, SymbolFontsShowTheirUnicodeCharacters)
{
    const auto bullet = [](const QString &text, int font) {
        TestLevel label = level(text, 23);
        label.font = font;
        return label;
    };
    TestListDocument document;
    document.fonts = {QStringLiteral("Times New Roman"), QStringLiteral("Wingdings"),
                      QStringLiteral("Symbol"), QStringLiteral("Wingdings 2")};
    document.lists = {{1, {bullet(QStringLiteral("\uF06C"), 1)}},
                      {2, {bullet(QStringLiteral("\uF0A7"), 2)}},
                      {3, {bullet(QStringLiteral("\uF050"), 3)}},
                      {4, {bullet(QStringLiteral("\uF0B7"), 0)}}};
    document.instances = {{1, {}}, {2, {}}, {3, {}}, {4, {}}};
    document.paragraphs = {
        {QStringLiteral("a"), 1},
        {QStringLiteral("b"), 2},
        {QStringLiteral("c"), 3},
        {QStringLiteral("d"), 4},
        // Running text: a Wingdings code in its private-use form, a symbol the run names
        // (stored as '('), and a private-use character of an ordinary font, which stays.
        {QStringLiteral("x\uF04Ay"), 0, 0, 0, fontSprm(1)},
        {QStringLiteral("("), 0, 0, 0, symbolSprm(2, 0xF0E5)},
        {QStringLiteral("e\uF0B7f (g)"), 0, 0, 0, fontSprm(0)},
    };
    const QByteArray file = buildWordFile(document);
    // Labels by their level's font: Wingdings "l" is a black circle, Symbol 0xA7 a club (not
    // the square that Wingdings draws there), Wingdings 2 "P" a check mark; without a symbol
    // font the usual bullet codes still give bullets.
    const QString text = QStringLiteral(
        "\u25CF a\n\u2663 b\n\u2713 c\n\u2022 d\nx\u263Ay\n\u2211\ne\uF0B7f (g)\n");
    EXPECT_EQ(utf8(wordPlainText(file)), utf8(text));
    EXPECT_EQ(utf8(blockTexts(file).join(u'\n') + u'\n'), utf8(text));

    QTextDocument rich;
    readWordDocument(file, rich);
    const QTextCharFormat symbol = rich.find(QStringLiteral("x\u263Ay")).charFormat();
    EXPECT_FALSE(symbol.fontFamilies().toStringList().contains(QStringLiteral("Wingdings")));
}
