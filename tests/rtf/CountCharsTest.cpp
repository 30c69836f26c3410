#include "rtf/CountChars.h"

#include "rtf/CodePage.h"

#include <gtest/gtest.h>

using namespace zuva;

namespace {

QByteArray gbk(const QString &text)
{
    QByteArray out;
    for (QChar c : text)
        out += rtf::CodePage::get(936).encode(c.unicode());
    return out;
}

} // namespace

TEST(CountChars, CountsGbkBytesByKindAndMode)
{
    struct Case
    {
        QByteArray bytes;
        int kind, mode;
        CharCounts counts;
    };
    const Case cases[] = {
        {gbk("汉1字 abc"), 0, 0, {2, 4}},
        {gbk("，。"), 0, 0, {2, 0}},
        {"a b", 0, 1, {0, 3}},
        {"a b", 0, 0, {0, 2}},
        {"\xA9\xA4", 0, 0, {1, 0}}, // counted with kind 0 ...
        {"\xA9\xA4", 1, 0, {0, 0}}, // ... not with kind 1
        {"\xA3\xAC\xB0\xA1", 2, 0, {1, 0}}, // full-width comma left out by kind 2, 啊 not
        {"a\xB0", 0, 1, {0, 1}}, // a lead byte at the end is no character
        {"\t\r\n\x7F\x80\xFF", 0, 1, {0, 0}},
        {"", 0, 0, {0, 0}},
        {"ab", 0, 2, {0, 0}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CountChars(c.bytes, c.kind, c.mode), c.counts)
            << c.bytes.toHex().toStdString() << " kind " << c.kind << " mode " << c.mode;
}

TEST(CountChars, TextCountsAsItsGbkBytesWithoutWritingThem)
{
    const QString text = QStringLiteral("第一章 Alpha，「引号」①② ＃ — …\tend。");
    for (QChar c : text)
        ASSERT_FALSE(rtf::CodePage::get(936).encode(c.unicode()).isEmpty()) << int(c.unicode());
    for (int kind : {0, 1, 2}) {
        for (int mode : {0, 1})
            EXPECT_EQ(countCharacters(text, kind, mode), CountChars(gbk(text), kind, mode))
                << "kind " << kind << " mode " << mode;
    }
    // What GBK cannot write counts as one double-byte character, not as a '?'.
    EXPECT_EQ(countCharacters(u"a😀b", 0, 0), (CharCounts {1, 2}));
    EXPECT_EQ(countCharacters(u"\u00A9\u00AE", 0, 0), (CharCounts {2, 0}));
}
