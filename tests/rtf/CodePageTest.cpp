#include "rtf/CodePage.h"

#include "RtfTestSupport.h"

#include <gtest/gtest.h>

using zuva::rtf::CodePage;

TEST(RtfCodePage, DecodesAndEncodesGbk)
{
    const CodePage &gbk = CodePage::get(936);
    EXPECT_TRUE(gbk.isDoubleByte());
    struct Case
    {
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        {"\xd6\xd0\xce\xc4", u"中文"_qs},
        {"a\xa3\xac", u"a，"_qs},
        {"\x81\x40", u"丂"_qs}, // GBK beyond GB2312
        {"\xa1\xaa", u"—"_qs}, // as Windows maps it, not as GB2312 does
        {"\xd6", u"\uFFFD"_qs}, // lead byte alone
        {"\xd6\x0a", u"\uFFFD\n"_qs}, // lead byte before a control: the control survives
        {"\xff", u"\uFFFD"_qs},
        {"\x80", u"€"_qs},
    };
    for (const Case &c : cases) {
        QString out;
        gbk.decode(c.bytes.constData(), c.bytes.size(), out);
        EXPECT_EQ(out, c.text) << c.bytes.toHex().constData();
    }
    EXPECT_EQ(gbk.encode(u'中'), QByteArray("\xd6\xd0"));
    EXPECT_EQ(gbk.encode(u'a'), QByteArray("a"));
    EXPECT_TRUE(gbk.encode(0xD83D).isEmpty());
}

TEST(RtfCodePage, MapsCharsetsAndUnknownPages)
{
    EXPECT_EQ(CodePage::forCharset(134), 936);
    EXPECT_EQ(CodePage::forCharset(0), 1252);
    EXPECT_EQ(CodePage::forCharset(1), 0);
    EXPECT_EQ(CodePage::forCharset(2), CodePage::Symbol);
    QString out;
    CodePage::get(99999).decode("a\xe9", 2, out); // unknown: read as 1252
    EXPECT_EQ(out, u"aé"_qs);
    EXPECT_FALSE(CodePage::get(1252).isDoubleByte());
}
