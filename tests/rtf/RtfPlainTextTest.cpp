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

        {"field result only",
         "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"http://a/\"}{\\fldrslt link}} x}", u"link x"_qs},
        {"field instruction not starred", "{\\rtf1{\\field{\\fldinst PAGE}{\\fldrslt 3}}}",
         u"3"_qs},
        {"shape fallback", "{\\rtf1{\\*\\shppict{\\pict\\pngblip 00}}{\\nonshppict{\\pict 00}}x}",
         u"x"_qs},
        {"list text", "{\\rtf1{\\pntext\\'b7\\tab}a\\par{\\listtext 2.\\tab}b}", u"·\ta\n2.\tb"_qs},
    });
}

TEST(RtfPlainText, SymbolFontsGiveTheirUnicodeCharacters)
{
    const QByteArray fonts
        = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fnil\\fcharset2 Symbol;}"
          "{\\f2\\fnil Wingdings;}{\\f3 Wingdings 2;}{\\f4 Wingdings 3;}"
          "{\\f5 Webdings;}{\\f6\\fcharset2 Marlett;}}";
    expectCases({
        {"Symbol by charset and name", fonts + "\\f1 a\\'b7\\'e5\\f0 a}", u"α•∑a"_qs},
        {"Wingdings by name", fonts + "{\\f2 l\\'a7\\'fc J}x}", u"●▪✓ ☺x"_qs},
        {"Wingdings 2, 3 and Webdings", fonts + "{\\f3 PR}{\\f4 u}{\\f5 a}}", u"✓☑►✔"_qs},
        {"a character beyond the basic plane", fonts + "{\\f2 !}}", u"🖉"_qs},
        {"private-use form in a symbol font", fonts + "{\\f2\\u-3988?}{\\f1\\u61623?}}", u"●•"_qs},
        {"private-use form in another font stays", fonts + "\\f0\\u61623?}", u"\uF0B7"_qs},
        {"unknown charset-2 font reads as Symbol", fonts + "{\\f6\\'b7}}", u"•"_qs},
        {"a code the font leaves empty", fonts + "{\\f1\\'80}}", u"\uF080"_qs},
        {"list label in a symbol font",
         fonts
             + "{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}item\\par"
               "\\pard{\\listtext\\f2 \\'d8\\tab}next}",
         u"•\titem\n➢\tnext"_qs},
    });
}

TEST(RtfPlainText, ListLabelsComeFromTheirDefinitions)
{
    // Three lists: numbered with a lettered second level, a Symbol bullet, Chinese counting
    // from three with nothing after the label.
    const QByteArray header
        = "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f3\\fcharset2 Symbol;}}{\\*\\listtable"
          "{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat1\\levelfollow0"
          "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}{\\listlevel\\levelnfc4\\levelstartat1"
          "\\levelfollow1{\\leveltext\\'04\\'00.\\'01);}{\\levelnumbers\\'01\\'03;}}"
          "{\\listname ;}\\listid10}"
          "{\\list{\\listlevel\\levelnfc23\\levelfollow0{\\leveltext\\'01\\u-3913 ?;}"
          "{\\levelnumbers;}\\f3}\\listid20}"
          "{\\list{\\listlevel\\levelnfc37\\levelstartat3\\levelfollow2"
          "{\\leveltext\\'02\\'00\\u12289 ?;}}\\listid30}}"
          "{\\*\\listoverridetable{\\listoverride\\listid10\\listoverridecount0\\ls1}"
          "{\\listoverride\\listid20\\listoverridecount0\\ls2}"
          "{\\listoverride\\listid30\\listoverridecount0\\ls3}"
          "{\\listoverride\\listid10\\listoverridecount1{\\lfolevel\\listoverridestartat"
          "\\levelstartat5}\\ls4}}";
    expectCases({
        {"levels count, the list text for other readers gives way",
         header
             + "\\pard\\ls1{\\listtext 9.\\tab}one\\par\\pard\\ls1\\ilvl1{\\listtext "
               "x\\tab}sub\\par"
               "\\pard\\ls1\\ilvl1 sub2\\par\\pard\\ls1 two\\par\\pard\\ls1\\ilvl1 again\\par"
               "\\pard\\ls2{\\listtext\\f3\\'b7\\tab}dot\\par\\pard\\ls3 item\\par"
               "\\pard\\ls9{\\listtext 7)\\tab}no such list\\par\\pard plain}",
         u"1.\tone\n1.a) sub\n1.b) sub2\n2.\ttwo\n2.a) again\n\u2022\tdot\n\u4e09\u3001item\n"
         u"7)\tno such list\nplain"_qs},
        {"an override that starts anew counts on its own",
         header + "\\pard\\ls1 a\\par\\pard\\ls4 b\\par\\pard\\ls4 c\\par\\pard\\ls1 d}",
         u"1.\ta\n5.\tb\n6.\tc\n2.\td"_qs},
        {"old-style numbers count while they follow one another",
         "{\\rtf1\\pard{\\pntext iv)\\tab}{\\*\\pn\\pnlvlbody\\pnlcrm\\pnstart4{\\pntxta )}}A\\par"
         "{\\*\\pn\\pnlvlbody\\pnlcrm\\pnstart4{\\pntxta )}}B\\par\\pard C\\par"
         "\\pard{\\*\\pn\\pnlvlbody\\pndec{\\pntxtb (}{\\pntxta )}}D\\par"
         "\\pard{\\*\\pn\\pnlvlcont}E\\par\\pard{\\*\\pn\\pnlvlblt}F}",
         u"iv)\tA\nv)\tB\nC\n(1)\tD\nE\n\u2022\tF"_qs},
    });
}

TEST(RtfPlainText, NoteMarksCountInTheDocumentsFormats)
{
    // Footnotes and endnotes count apart; an endnote's group says \ftnalt.
    const QByteArray notes = "a{\\super\\chftn}{\\footnote\\pard{\\super\\chftn} n}"
                             "b{\\super\\chftn}{\\footnote\\ftnalt\\pard{\\super\\chftn} e}"
                             "c{\\super\\chftn}{\\footnote n}d{\\chftn{\\footnote \\ftnalt e}}}";
    expectCases({
        {"Word's defaults", "{\\rtf1 " + notes, u"a1bic2dii"_qs},
        {"numbered as the document says", "{\\rtf1\\ftnnauc\\ftnstart3\\aftnnar " + notes,
         u"aCb1cDd2"_qs},
        {"letters, capital Roman and symbols", "{\\rtf1\\ftnnchi\\aftnnruc " + notes,
         u"a*bIc\u2020dII"_qs},
        {"lower-case letters", "{\\rtf1\\ftnnalc\\aftnnalc " + notes, u"aabacbdb"_qs},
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
        {"paragraphs and line breaks in a cell are lines",
         "{\\rtf1\\pard\\intbl a\\par b\\line b2\\cell c\\cell\\row}", u"a\nb\nb2\tc"_qs},
        {"nested table stays in its row",
         "{\\rtf1\\pard\\intbl A\\par\\pard\\intbl\\itap2 n1\\nestcell n2\\nestcell"
         "{\\*\\nesttableprops\\trowd\\cellx1\\cellx2\\nestrow}{\\nonesttables\\par}"
         "\\pard\\intbl\\itap1 \\cell B\\cell\\row}",
         u"A\nn1\tn2\t\tB"_qs},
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
              u"表前\n甲\t乙\t丙\n1\ntwo\t\t3\n表后\nouter A\nn1\tn2\tn3\tn4\t\touter B\nend"_qs);
    EXPECT_EQ(RtfReader::toPlainText(zuva::test::readRtfFixture("pictures.rtf")),
              u"png \ndib \nwmf \nshape \nbin  after"_qs);
}
