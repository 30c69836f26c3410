#include "store/LibraryWriter.h"
#include "support/TestLibrary.h"
#include "view/SectionAttributes.h"
#include "view/SectionContent.h"

#include <gtest/gtest.h>

using namespace zuva;

TEST(SectionContent, ReadsTitleAndBodyAndSurvivesDamage)
{
    TestLibrary lib;
    LibraryWriter writer(lib.db);
    const LibraryWriter::Document doc {"书", writer.addFolder(0, "根"), "", "1", {}};
    const int withBody
        = writer.addSection(doc, {.caption = "a", .tital = "标题", .body = "{\\rtf1 x}"});
    const int nullBody = writer.addSection(doc, {.pid = withBody, .caption = "b", .tital = "空"});
    const int damaged = writer.addSection(doc, {.pid = withBody, .caption = "c", .tital = "坏"});
    lib.db.execute("UPDATE Article SET Content=? WHERE ID=?",
                   {QByteArray("\x10\0\0\0\0\0\0\0garbage", 15), damaged});

    SectionContent c = readSectionContent(lib.db, withBody);
    EXPECT_EQ(c.tital, "标题");
    EXPECT_EQ(c.body, QByteArray("{\\rtf1 x}"));
    EXPECT_FALSE(c.damaged);
    c = readSectionContent(lib.db, nullBody);
    EXPECT_EQ(c.tital, "空");
    EXPECT_FALSE(c.body.has_value());
    c = readSectionContent(lib.db, damaged);
    EXPECT_TRUE(c.damaged);
    EXPECT_TRUE(c.body && c.body->isEmpty());
    EXPECT_FALSE(readSectionContent(lib.db, 9999).body.has_value());

    // An ID past 32 bits reads its own row, not the one its low bits name.
    const qint64 big = (qint64(1) << 32) + withBody;
    lib.db.execute("INSERT INTO Article (ID, Name1, vFolder, Tital) VALUES (?, '书', 1, '远')",
                   {big});
    EXPECT_EQ(readSectionContent(lib.db, big).tital, "远");
}

TEST(SectionContent, RaisesTheTextLimitForLargeBodies)
{
    const struct
    {
        qint64 bytes;
        int held;
        int loaded;
        int limit;
    } cases[] = {
        {65000, 8000, 0, 11000}, // estimate 10000 exceeds the held limit
        {65000, 20000, 0, 20000}, // the held limit suffices
        {65000, 10000, 0, 10000}, // equal is no excess
        {1000, 100, 5000, 5000}, // a loaded body is never cut
        {0, 0, 0, 0},
    };
    EXPECT_EQ(textLimitEstimate(65000), 10000);
    EXPECT_EQ(textLimitEstimate(12), 1);
    for (const auto &c : cases)
        EXPECT_EQ(bodyTextLimit(c.bytes, c.held, c.loaded), c.limit) << c.bytes << " " << c.held;
}

TEST(SectionAttributes, ReadsAndStoresOneSection)
{
    TestLibrary lib;
    LibraryWriter writer(lib.db);
    const LibraryWriter::Document doc {"书", writer.addFolder(0, "根"), "", "1", {}};
    const int a = writer.addSection(doc,
                                    {.caption = "a",
                                     .font = "黑体",
                                     .fontSize = 14,
                                     .fontColor = 255,
                                     .deleteable = false,
                                     .outflag = false,
                                     .wrap = false});
    const int b = writer.addSection(doc, {.pid = a, .caption = "b"});

    SectionAttributes attrs = SectionAttributes::read(lib.db, a);
    EXPECT_FALSE(attrs.deleteable);
    EXPECT_FALSE(attrs.outflag);
    EXPECT_FALSE(attrs.wrap);
    EXPECT_TRUE(attrs.titalFlag);
    EXPECT_EQ(attrs.font, "黑体");
    EXPECT_EQ(attrs.fontSize, 14);
    EXPECT_EQ(attrs.fontColor, 255);

    attrs.titalFlag = false;
    attrs.font = "楷体";
    attrs.fontSize = SectionAttributes::fontSizeFromText("10.5");
    attrs.store(lib.db, a);
    const SectionAttributes back = SectionAttributes::read(lib.db, a);
    EXPECT_FALSE(back.titalFlag);
    EXPECT_EQ(back.font, "楷体");
    EXPECT_EQ(back.fontSize, 11);
    EXPECT_EQ(SectionAttributes::read(lib.db, b).font, "宋体") << "other sections untouched";
}

TEST(SectionAttributes, FontSizeText)
{
    EXPECT_EQ(SectionAttributes::fontSizeFromText("12"), 12);
    EXPECT_EQ(SectionAttributes::fontSizeFromText(" 9 "), 9);
    EXPECT_EQ(SectionAttributes::fontSizeFromText("5.5"), 6);
    for (const char *bad : {"", "abc", "12pt", "-3", "inf"})
        EXPECT_THROW(SectionAttributes::fontSizeFromText(bad), Error) << bad;
}
