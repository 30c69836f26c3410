#include "RtfTestSupport.h"
#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"

#include <QImage>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <gtest/gtest.h>

using zuva::RtfReader;

namespace {

// Both readers, and the writer on what was read: none may crash, hang or throw.
void readBothWays(const QByteArray &rtf)
{
    (void)RtfReader::toPlainText(rtf);
    QTextDocument doc;
    RtfReader::toDocument(rtf, doc);
    (void)zuva::RtfWriter::write(doc);
}

} // namespace

TEST(RtfRobustness, KeepsWhatPrecedesDamage)
{
    const QByteArray deep(100000, '{');
    const QByteArray shut(100000, '}');
    struct Case
    {
        const char *name;
        QByteArray rtf;
        QString text;
    };
    const Case cases[] = {
        {"too many closing braces", "{\\rtf1 a}}}} b}", u"a b"_qs},
        {"too few closing braces", "{\\rtf1 {\\b a{\\i b", u"ab"_qs},
        {"cut inside an escape", "{\\rtf1\\ansicpg936 x\\'d", u"x"_qs},
        {"cut after one hex digit", "{\\rtf1\\ansicpg936 x\\'d6\\'d", u"x\uFFFD"_qs},
        {"bad hex", "{\\rtf1 a\\'zzb}", u"azzb"_qs},
        {"cut after a backslash", "{\\rtf1 a\\", u"a"_qs},
        {"cut inside a control word", "{\\rtf1 a\\pa", u"a"_qs},
        {"binary longer than the file", "{\\rtf1 a\\bin999999 xyz", u"a"_qs},
        {"negative binary length", "{\\rtf1 a\\bin-5 b}", u"ab"_qs},
        {"cut inside picture hex", "{\\rtf1 a{\\pict\\pngblip 89504e470d0a1a0a0000000d4948",
         u"a"_qs},
        {"cut inside a skipped group", "{\\rtf1 a{\\*\\x {{{", u"a"_qs},
        {"100000 nested groups", "{\\rtf1 " + deep + "x" + shut + "y}", u"xy"_qs},
        {"100000 unclosed groups", "{\\rtf1 " + deep + "x", u"x"_qs},
        {"huge parameters",
         "{\\rtf1\\fs99999999999999999 a{\\uc99999999 \\u99999999 xyz}b\\cf-99999 c}", u"abc"_qs},
        {"deep table nesting", "{\\rtf1\\pard\\intbl\\itap9999 a\\nestcell\\nestrow b}",
         u"a\tb"_qs},
        {"field nesting",
         "{\\rtf1" + QByteArray(200, ' ').replace(" ", "{\\field{\\fldrslt ") + "x}", u"x"_qs},
        {"control word of 100 letters", "{\\rtf1 \\" + QByteArray(100, 'a') + " z}", u"z"_qs},
        {"nul bytes", QByteArray("{\\rtf1 a\0b}", 11), u"ab"_qs},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(RtfReader::toPlainText(c.rtf), c.text) << c.name;
        readBothWays(c.rtf);
    }
}

TEST(RtfRobustness, SurvivesEveryTruncationOfTheFixtures)
{
    for (const char *name : {"richedit_gbk.rtf", "word_gbk.rtf", "tables.rtf", "pictures.rtf"}) {
        const QByteArray full = zuva::test::readRtfFixture(name);
        ASSERT_FALSE(full.isEmpty()) << name;
        const QString text = RtfReader::toPlainText(full);
        for (qsizetype n = 0; n < full.size(); ++n) {
            const QString part = RtfReader::toPlainText(full.left(n));
            // A prefix never yields more text than the whole (a pending lead byte aside).
            ASSERT_LE(part.size(), text.size() + 1) << name << " cut at " << n;
            QTextDocument doc;
            RtfReader::toDocument(full.left(n), doc);
        }
    }
}

TEST(RtfRobustness, RefusesPicturesOutOfProportionToTheirData)
{
    // A bitmap header claiming 30000 x 30000 pixels with four bytes of pixel data, and a PNG
    // header claiming the same: each becomes a placeholder, not a gigabyte of memory.
    const QByteArray dib = "28000000"
                           "30750000"
                           "30750000"
                           "0100"
                           "1800"
                           "00000000"
                           "00000000"
                           "00000000"
                           "00000000"
                           "00000000"
                           "00000000"
                           "FFFFFFFF";
    const QByteArray png = "89504e470d0a1a0a0000000d49484452000075300000753008020000000000000000";
    const QList<QByteArray> picts {"{\\pict\\dibitmap0 " + dib + "}",
                                   "{\\pict\\pngblip " + png + "}"};
    for (const QByteArray &pict : picts) {
        QTextDocument doc;
        RtfReader::toDocument("{\\rtf1 " + pict + "}", doc);
        const QTextCharFormat f = doc.begin().begin().fragment().charFormat();
        ASSERT_TRUE(f.isImageFormat());
        const QImage image
            = doc.resource(QTextDocument::ImageResource, QUrl(f.toImageFormat().name()))
                  .value<QImage>();
        EXPECT_LE(image.width(), 64);
    }
}

TEST(RtfRobustness, SurvivesRandomInput)
{
    // Random bytes, and random mixes of RTF tokens, which reach far deeper into the reader.
    static const char *const tokens[] = {
        "{",
        "}",
        "\\par ",
        "\\cell ",
        "\\row ",
        "\\nestcell ",
        "\\nestrow ",
        "\\intbl ",
        "\\itap2 ",
        "\\trowd\\cellx100 ",
        "\\pard ",
        "\\'d6",
        "\\'d0",
        "\\u20013?",
        "\\uc2 ",
        "\\*",
        "\\fonttbl",
        "{\\f1\\fcharset134 X;}",
        "\\f1 ",
        "\\colortbl;",
        "\\red9;",
        "\\cf1 ",
        "\\b ",
        "\\pict",
        "\\pngblip ",
        "\\dibitmap0 ",
        "28000000",
        "89504e47",
        "\\bin4 ",
        "\\field",
        "\\fldinst HYPERLINK \"x\"",
        "\\fldrslt ",
        "\\listtext ",
        "\\upr",
        "\\ud",
        "text ",
        "\\line ",
        "\\tab ",
        "\\v ",
        "\\'",
        "\\",
        " ",
    };
    QRandomGenerator random(20240601);
    for (int round = 0; round < 300; ++round) {
        QByteArray rtf = "{\\rtf1\\ansi\\ansicpg936 ";
        if (round % 3 == 0) {
            for (int i = 0; i < 2000; ++i)
                rtf += char(random.bounded(256));
        } else {
            for (int i = 0; i < 400; ++i)
                rtf += tokens[random.bounded(int(std::size(tokens)))];
        }
        readBothWays(rtf);
    }
}
