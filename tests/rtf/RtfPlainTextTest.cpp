#include "RtfTestSupport.h"
#include "rtf/RtfReader.h"

#include <gtest/gtest.h>

using zuva::RtfReader;

namespace {

struct Case
{
    const char *name;
    QByteArray rtf;
    QString text;
};

void expectCases(const std::vector<Case> &cases)
{
    for (const Case &c : cases)
        EXPECT_EQ(RtfReader::toPlainText(c.rtf), c.text) << c.name;
}

} // namespace

TEST(RtfPlainText, DecodesCodePagesAndEscapes)
{
    expectCases({
        {"gbk pairs", "{\\rtf1\\ansi\\ansicpg936 \\'d6\\'d0\\'ce\\'c4}", u"中文"_qs},
        {"pair split by a line end", "{\\rtf1\\ansicpg936 \\'d6\r\n\\'d0}", u"中"_qs},
        {"escaped lead, literal trail", "{\\rtf1\\ansicpg936 \\'81@}", u"丂"_qs},
        {"raw GBK bytes", "{\\rtf1\\ansicpg936 \xd6\xd0}", u"中"_qs},
        {"euro in 936", "{\\rtf1\\ansicpg936 \\'80}", u"€"_qs},
        {"lone lead at the end", "{\\rtf1\\ansicpg936 a\\'d6}", u"a\uFFFD"_qs},
        {"no code page: 1252", "{\\rtf1\\ansi Caf\\'e9 \\'93q\\'94}", u"Café “q”"_qs},
        {"1251", "{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8}", u"При"_qs},
        {"mac", "{\\rtf1\\mac \\'8e}", u"é"_qs},
        {"font charset 134 over 1252",
         "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset134 SimSun;}}\\f1\\'d6\\'d0\\f0\\'e9}",
         u"中é"_qs},
        {"font charset 0 over 936",
         "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset134 "
         "\\'cb\\'ce;}}\\f0 Caf\\'e9\\f1\\'d6\\'d0}",
         u"Café中"_qs},
        {"font charset 1 uses the document's",
         "{\\rtf1\\ansicpg936{\\fonttbl{\\f0\\fcharset1 X;}}\\f0\\'d6\\'d0}", u"中"_qs},
        {"deff font", "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f1\\fcharset134 X;}}\\'d6\\'d0}", u"中"_qs},
        {"big5", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset136 X;}}\\f0\\'a4\\'a4}", u"中"_qs},
        {"symbol bullet", "{\\rtf1{\\fonttbl{\\f2\\fcharset2 Symbol;}}{\\f2\\'b7} x}", u"• x"_qs},
        {"escaped specials", "{\\rtf1 a\\\\b\\{c\\}}", u"a\\b{c}"_qs},
        {"utf-8 code page", "{\\rtf1\\ansicpg65001 \\'e4\\'b8\\'ad}", u"中"_qs},
    });
}

TEST(RtfPlainText, ReadsUnicodeWithFallbacks)
{
    expectCases({
        {"uc1 default", "{\\rtf1 \\u20013?\\u25991?}", u"中文"_qs},
        {"uc2 GBK fallback", "{\\rtf1\\ansicpg936\\uc2 \\u20013\\'d6\\'d0x}", u"中x"_qs},
        {"uc0", "{\\rtf1\\uc0 \\u20013 x}", u"中x"_qs},
        {"negative", "{\\rtf1 \\u-3913?}", QString(QChar(0xF0B7))},
        {"surrogate pair", "{\\rtf1 \\u-10179?\\u-8704?}", u"😀"_qs},
        {"fallback ends at a group", "{\\rtf1\\uc2 {\\u20013?}b}", u"中b"_qs},
        {"uc is scoped", "{\\rtf1 {\\uc2 \\u20013??}\\u25991?x}", u"中文x"_qs},
        {"fallback control word", "{\\rtf1 \\u8220\\ldblquote x}", u"“x"_qs},
        {"fallback hex then text", "{\\rtf1 \\u233\\'e9t}", u"ét"_qs},
        {"upr takes the unicode half", "{\\rtf1{\\upr{ansi}{\\*\\ud{uni\\u8212?}}}}", u"uni—"_qs},
    });
}

TEST(RtfPlainText, ShowsSymbolsAndBreaks)
{
    expectCases({
        {"symbol words", "{\\rtf1 \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}",
         u"—–•‘’“”"_qs},
        {"control symbols", "{\\rtf1 a\\~b\\-c\\_d}", u"a\u00A0b\u00ADc\u2011d"_qs},
        {"tab and line", "{\\rtf1 a\\tab b\\line c}", u"a\tb\nc"_qs},
        {"par, no trailing line", "{\\rtf1 a\\par b\\par}", u"a\nb"_qs},
        {"empty paragraphs kept", "{\\rtf1 a\\par\\par b}", u"a\n\nb"_qs},
        {"backslash-newline is a par", "{\\rtf1 a\\\nb}", u"a\nb"_qs},
        {"page and sect", "{\\rtf1 a\\page b\\sect c}", u"a\nb\nc"_qs},
        {"line ends in source ignored", "{\\rtf1 ab\r\ncd}", u"abcd"_qs},
        {"control word eats one space", "{\\rtf1\\b  x}", u" x"_qs},
        {"hidden text", "{\\rtf1 a\\v b\\v0 c}", u"ac"_qs},
    });
}

TEST(RtfPlainText, SkipsWhatIsNotBodyText)
{
    expectCases({
        {"font and colour tables",
         "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}x}", u"x"_qs},
        {"unknown starred destination", "{\\rtf1 a{\\*\\foo b{c}}d}", u"ad"_qs},
        {"known destinations",
         "{\\rtf1{\\info{\\title t}}{\\stylesheet{s;}}{\\header h}{\\footer f}{\\footnote n}x}",
         u"x"_qs},
        {"footnote reference marks",
         "{\\rtf1 a{\\super\\chftn}{\\footnote\\chftn n}b{\\super\\chftn{\\*\\footnote\\chftn m}}}",
         u"a1b2"_qs},
        {"binary with braces in a skipped group", "{\\rtf1{\\*\\blob\\bin3 }}{}a}", u"a"_qs},
        {"binary outside a picture", "{\\rtf1 a\\bin2 xyb}", u"ab"_qs},
        {"pictures give no text", "{\\rtf1 a{\\pict\\pngblip 89504e47}b}", u"ab"_qs},
        {"old bullet definition", "{\\rtf1{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}x}", u"x"_qs},
        {"field result only",
         "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"http://a/\"}{\\fldrslt link}} x}", u"link x"_qs},
        {"field instruction not starred", "{\\rtf1{\\field{\\fldinst PAGE}{\\fldrslt 3}}}",
         u"3"_qs},
        {"shape fallback", "{\\rtf1{\\*\\shppict{\\pict\\pngblip 00}}{\\nonshppict{\\pict 00}}x}",
         u"x"_qs},
        {"list text", "{\\rtf1{\\pntext\\'b7\\tab}a\\par{\\listtext 2.\\tab}b}", u"·\ta\n2.\tb"_qs},
    });
}

TEST(RtfPlainText, WritesTablesAsTabSeparatedLines)
{
    expectCases({
        {"one row", "{\\rtf1\\trowd\\cellx1\\cellx2\\pard\\intbl a\\cell b\\cell\\row}",
         u"a\tb"_qs},
        {"text around",
         "{\\rtf1 x\\par\\trowd\\cellx1\\cellx2\\pard\\intbl a\\cell b\\cell\\row\\pard y}",
         u"x\na\tb\ny"_qs},
        {"empty cells", "{\\rtf1\\trowd\\pard\\intbl\\cell\\cell c\\cell\\row\\intbl d\\cell\\row}",
         u"\t\tc\nd"_qs},
        {"paragraphs in a cell stay on the row's line",
         "{\\rtf1\\pard\\intbl a\\par b\\cell c\\cell\\row}", u"a b\tc"_qs},
        {"nested table stays in its row",
         "{\\rtf1\\pard\\intbl A\\par\\pard\\intbl\\itap2 n1\\nestcell n2\\nestcell"
         "{\\*\\nesttableprops\\trowd\\cellx1\\cellx2\\nestrow}{\\nonesttables\\par}"
         "\\pard\\intbl\\itap1 \\cell B\\cell\\row}",
         u"A n1\tn2\t\tB"_qs},
        {"cell without intbl", "{\\rtf1 a\\cell b\\cell\\row}", u"a\tb"_qs},
    });
}

TEST(RtfPlainText, ReadsTextWithoutHeaderAsUtf8OrGbk)
{
    expectCases({
        {"utf-8", "\xe4\xb8\xad\xe6\x96\x87\r\nline", u"中文\nline"_qs},
        {"utf-8 with mark", "\xef\xbb\xbfx", u"x"_qs},
        {"gbk", "\xd6\xd0\xce\xc4\rx", u"中文\nx"_qs},
        {"empty", "", QString()},
        {"not quite rtf", "{\\rt x}", u"{\\rt x}"_qs},
    });
    EXPECT_TRUE(zuva::looksLikeRtf("  \r\n{\\rtf1 x}"));
    EXPECT_TRUE(zuva::looksLikeRtf("\xef\xbb\xbf{\\rtf1}"));
    EXPECT_FALSE(zuva::looksLikeRtf("{\\rt"));
}

TEST(RtfPlainText, ReadsFixtures)
{
    EXPECT_EQ(RtfReader::toPlainText(zuva::test::readRtfFixture("richedit_gbk.rtf")),
              u"第一章\n这是红色 Café ，下划线高亮H2O x2\n一百€😀删除\n•\t要点\n链接"_qs);
    EXPECT_EQ(RtfReader::toPlainText(zuva::test::readRtfFixture("word_gbk.rtf")),
              u"正文开始Word文档\n•\t第一项\n•\t第二项\nUnicode “ud” Go—\u00A0end."_qs);
    EXPECT_EQ(RtfReader::toPlainText(zuva::test::readRtfFixture("tables.rtf")),
              u"表前\n甲\t乙\t丙\n1 two\t\t3\n表后\nouter A n1\tn2\tn3\tn4\t\touter B\nend"_qs);
    EXPECT_EQ(RtfReader::toPlainText(zuva::test::readRtfFixture("pictures.rtf")),
              u"png \ndib \nwmf \nshape \nbin  after"_qs);
}
