#include "rtf/RtfWriter.h"

#include "RtfTestSupport.h"
#include "rtf/RtfReader.h"

#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>
#include <gtest/gtest.h>

using zuva::RtfReader;
using zuva::RtfWriter;
using zuva::test::describeDocument;

namespace {

QString roundTrip(const QTextDocument &doc)
{
    QTextDocument back;
    RtfReader::toDocument(RtfWriter::write(doc), back);
    return describeDocument(back);
}

} // namespace

TEST(RtfWriter, RoundTripKeepsFormats)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setTopMargin(8);
    c.setBlockFormat(centred);

    QTextCharFormat f;
    f.setFontFamilies({u"宋体"_qs});
    f.setFontPointSize(16);
    f.setFontWeight(QFont::Bold);
    c.insertText(u"标题 {\\}"_qs, f);

    QTextBlockFormat indented;
    indented.setAlignment(Qt::AlignJustify);
    indented.setLeftMargin(48);
    indented.setRightMargin(24);
    indented.setTextIndent(32);
    indented.setBottomMargin(4);
    c.insertBlock(indented);
    QTextCharFormat g;
    g.setFontFamilies({u"Arial"_qs});
    g.setFontPointSize(10.5);
    g.setFontItalic(true);
    g.setFontUnderline(true);
    g.setForeground(QColor(200, 10, 20));
    c.insertText(u"italic\tCafé—€"_qs, g);
    g = QTextCharFormat();
    g.setFontFamilies({u"Arial"_qs});
    g.setFontPointSize(12);
    g.setFontStrikeOut(true);
    g.setBackground(QColor(255, 255, 0));
    c.insertText(u"struck😀"_qs, g);
    g = QTextCharFormat();
    g.setFontPointSize(12);
    g.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    c.insertText(u"2"_qs, g);
    g.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    c.insertText(u"3"_qs, g);
    g = QTextCharFormat();
    g.setFontPointSize(12);
    c.insertText(QString(QChar::LineSeparator) + u"Ａ\u00A0"_qs, g);
    g.setAnchor(true);
    g.setAnchorHref(u"http://example.com/a\"b?中"_qs);
    g.setFontUnderline(true);
    c.insertText(u"link"_qs, g);
    c.insertBlock(QTextBlockFormat());
    c.insertBlock(QTextBlockFormat());
    g = QTextCharFormat();
    g.setFontPointSize(12);
    c.insertText(u"after empty"_qs, g);

    QString expected = describeDocument(doc);
    // A quote cannot stand inside the instruction's quoted target.
    expected.replace(u"a\"b"_qs, u"a%22b"_qs);
    EXPECT_EQ(roundTrip(doc), expected);
}

TEST(RtfWriter, RoundTripKeepsTablesAndImages)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat f;
    f.setFontFamilies({u"宋体"_qs});
    f.setFontPointSize(12);
    c.insertText(u"before"_qs, f);
    QTextTableFormat tf;
    tf.setColumnWidthConstraints(
        {QTextLength(QTextLength::FixedLength, 100), QTextLength(QTextLength::FixedLength, 60)});
    QTextTable *table = c.insertTable(2, 2, tf);
    c.insertText(u"甲"_qs, f);
    c = table->cellAt(0, 1).firstCursorPosition();
    c.insertText(u"one"_qs, f);
    c.insertBlock();
    c.insertText(u"two"_qs, f);
    c = table->cellAt(1, 0).firstCursorPosition();
    QTextTable *nested = c.insertTable(1, 2, tf);
    c.insertText(u"n1"_qs, f);
    c = nested->cellAt(0, 1).firstCursorPosition();
    c.insertText(u"n2"_qs, f);
    c = table->cellAt(1, 1).firstCursorPosition();
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(qRgb(10, 20, 30));
    image.setPixel(0, 0, qRgb(200, 0, 0));
    doc.addResource(QTextDocument::ImageResource, QUrl(u"pic"_qs), image);
    QTextImageFormat imageFormat;
    imageFormat.setName(u"pic"_qs);
    imageFormat.setFontPointSize(12);
    imageFormat.setWidth(30);
    imageFormat.setHeight(20);
    c.insertImage(imageFormat);
    c.setPosition(table->lastPosition() + 1);
    c.insertText(u"after"_qs, f);

    const QString expected = describeDocument(doc);
    EXPECT_EQ(roundTrip(doc), expected);
}

TEST(RtfWriter, RereadFixturesStayTheSame)
{
    for (const char *name : {"richedit_gbk.rtf", "word_gbk.rtf", "tables.rtf", "pictures.rtf"}) {
        QTextDocument first;
        RtfReader::toDocument(zuva::test::readRtfFixture(name), first);
        EXPECT_EQ(roundTrip(first), describeDocument(first)) << name;
    }
}

TEST(RtfWriter, WritesGbkFallbacksAndHeader)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat f;
    f.setFontFamilies({u"宋体"_qs});
    c.insertText(u"中a😀"_qs, f);
    const QByteArray rtf = RtfWriter::write(doc);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg936")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\uc2")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\fcharset134 \\'cb\\'ce\\'cc\\'e5;")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\u20013\\'d6\\'d0a\\u-10179??\\u-8704??")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("{\\colortbl")) << rtf.constData();
    // Everything is 7-bit: the file travels through any code page unharmed.
    EXPECT_TRUE(std::all_of(rtf.begin(), rtf.end(), [](char ch) { return uchar(ch) < 0x80; }));
}

TEST(RtfWriter, PlainRunsKeepTheirExactText)
{
    // Runs without any format, at the start of paragraphs and between formatted runs.
    QTextDocument doc;
    doc.setMarkdown(u"补给船来的时候，*记得看灯。*\n\n第二段 *斜体* 结尾"_qs);
    const QString text = RtfReader::toPlainText(RtfWriter::write(doc));
    EXPECT_EQ(text, u"补给船来的时候，记得看灯。\n第二段 斜体 结尾"_qs) << qPrintable(text);
}

TEST(RtfWriter, ListsKeepTheirLabelsAndHangingIndent)
{
    // The sample library's lists come from Markdown, as here.
    QTextDocument doc;
    doc.setMarkdown(u"- 第一项，一段足够长的文字\n- second\n\n1. one\n2. two\n"_qs);
    const QByteArray rtf = RtfWriter::write(doc);
    // The label, the list's indent with the label hanging in front and a stop where the text
    // starts, and the old-style definition a Windows rich-edit control lists the paragraph by.
    EXPECT_TRUE(rtf.contains("\\fi-360\\li600\\tx600")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\fnil\\fcharset2 Symbol;")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\pnindent0{\\pntxtb\\'b7}}")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent0"
                             "{\\pntxta .}}"))
        << rtf.constData();
    EXPECT_EQ(RtfReader::toPlainText(rtf),
              u"•\t第一项，一段足够长的文字\n•\tsecond\n1.\tone\n2.\ttwo"_qs);

    QTextDocument back;
    RtfReader::toDocument(rtf, back);
    const QTextBlockFormat item = back.findBlock(0).blockFormat();
    EXPECT_EQ(item.leftMargin(), 40);
    EXPECT_EQ(item.textIndent(), -24);
    ASSERT_EQ(item.tabPositions().size(), 1);
    EXPECT_EQ(item.tabPositions().at(0).position, 24);
}
