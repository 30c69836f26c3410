#include "RtfTestSupport.h"
#include "rtf/RtfReader.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>
#include <gtest/gtest.h>

using zuva::RtfReader;
using zuva::test::readRtfFixture;

namespace {

// The fragments of a document in order, skipping the empty ones Qt keeps around tables.
std::vector<QTextFragment> fragments(const QTextDocument &doc)
{
    std::vector<QTextFragment> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it)
            out.push_back(it.fragment());
    }
    return out;
}

QTextCharFormat formatOf(const QTextDocument &doc, const QString &text)
{
    for (const QTextFragment &f : fragments(doc)) {
        if (f.text() == text)
            return f.charFormat();
    }
    ADD_FAILURE() << "no fragment " << text.toStdString();
    return {};
}

QTextBlock blockStartingWith(const QTextDocument &doc, const QString &text)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b.text().startsWith(text))
            return b;
    }
    ADD_FAILURE() << "no block " << text.toStdString();
    return {};
}

std::vector<QTextTable *> tables(QTextDocument &doc)
{
    std::vector<QTextTable *> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QTextCursor c(b);
        if (QTextTable *t = c.currentTable()) {
            if (std::find(out.begin(), out.end(), t) == out.end())
                out.push_back(t);
        }
    }
    return out;
}

QImage imageOf(const QTextDocument &doc, const QTextImageFormat &format)
{
    return doc.resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
}

std::vector<QTextImageFormat> images(const QTextDocument &doc)
{
    std::vector<QTextImageFormat> out;
    for (const QTextFragment &f : fragments(doc)) {
        if (f.charFormat().isImageFormat())
            out.push_back(f.charFormat().toImageFormat());
    }
    return out;
}

} // namespace

TEST(RtfDocument, CarriesCharacterFormats)
{
    QTextDocument doc;
    RtfReader::toDocument(readRtfFixture("richedit_gbk.rtf"), doc);

    const QTextCharFormat title = formatOf(doc, u"第一章"_qs);
    EXPECT_EQ(title.fontFamilies().toStringList(), QStringList {u"宋体"_qs});
    EXPECT_EQ(title.fontPointSize(), 16);
    EXPECT_EQ(title.fontWeight(), QFont::Bold);

    const QTextCharFormat red = formatOf(doc, u"这是"_qs);
    EXPECT_EQ(red.foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(red.fontWeight(), QFont::Normal);
    EXPECT_EQ(red.fontPointSize(), 12);
    EXPECT_TRUE(formatOf(doc, u"红色"_qs).fontItalic());
    EXPECT_FALSE(formatOf(doc, u"红色"_qs).hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_EQ(formatOf(doc, u" Café "_qs).fontFamilies().toStringList(), QStringList {u"Arial"_qs});
    EXPECT_TRUE(formatOf(doc, u"下划线"_qs).fontUnderline());
    EXPECT_EQ(formatOf(doc, u"高亮"_qs).background().color(), QColor(255, 255, 0));
    EXPECT_EQ(formatOf(doc, u"2"_qs).verticalAlignment(), QTextCharFormat::AlignSubScript);
    EXPECT_TRUE(formatOf(doc, u"删除"_qs).fontStrikeOut());

    const QTextCharFormat link = formatOf(doc, u"链接"_qs);
    EXPECT_TRUE(link.isAnchor());
    EXPECT_EQ(link.anchorHref(), u"http://www.example.com/"_qs);
    EXPECT_EQ(link.foreground().color(), QColor(0, 0, 255));
}

TEST(RtfDocument, CarriesParagraphFormats)
{
    QTextDocument doc;
    RtfReader::toDocument(readRtfFixture("richedit_gbk.rtf"), doc);
    EXPECT_EQ(doc.blockCount(), 5);

    EXPECT_EQ(blockStartingWith(doc, u"第一章"_qs).blockFormat().alignment()
                  & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    const QTextBlockFormat body = blockStartingWith(doc, u"这是"_qs).blockFormat();
    EXPECT_EQ(body.textIndent(), 32); // 480 twips
    EXPECT_EQ(body.topMargin(), 8);
    EXPECT_EQ(body.bottomMargin(), 4);
    const QTextBlockFormat indented = blockStartingWith(doc, u"一百"_qs).blockFormat();
    EXPECT_EQ(indented.leftMargin(), 48);
    EXPECT_EQ(indented.rightMargin(), 24);
    const QTextBlock bullet = blockStartingWith(doc, u"•\t要点"_qs);
    EXPECT_EQ(bullet.blockFormat().textIndent(), -24);
}

TEST(RtfDocument, HangingIndentsAndTabStopsAlignWrappedText)
{
    QTextDocument doc;
    RtfReader::toDocument("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}"
                          "\\pard\\fi-360\\li720\\tx720{\\pntext\\f1\\'b7\\tab}listed\\par"
                          "\\pard\\fi-300\\li600 hanging\\par"
                          "\\pard\\li300\\tx1200\\tx200\\tx2700 stops\\par}",
                          doc);
    // Qt counts stops from where the first line starts (li + fi), RTF from the text's left
    // edge; a hanging indent is a stop even where the paragraph names none.
    const QTextBlockFormat listed = blockStartingWith(doc, u"•\tlisted"_qs).blockFormat();
    EXPECT_EQ(listed.leftMargin(), 48);
    EXPECT_EQ(listed.textIndent(), -24);
    ASSERT_EQ(listed.tabPositions().size(), 1);
    EXPECT_EQ(listed.tabPositions().at(0).position, 24);
    // The label is Unicode now, so it needs no symbol font (and gets none).
    EXPECT_FALSE(
        formatOf(doc, u"•\tlisted"_qs).fontFamilies().toStringList().contains(u"Symbol"_qs));

    const QTextBlockFormat hanging = blockStartingWith(doc, u"hanging"_qs).blockFormat();
    ASSERT_EQ(hanging.tabPositions().size(), 1);
    EXPECT_EQ(hanging.tabPositions().at(0).position, 20);

    const QList<QTextOption::Tab> stops
        = blockStartingWith(doc, u"stops"_qs).blockFormat().tabPositions();
    ASSERT_EQ(stops.size(), 2); // the one left of the line start is of no use
    EXPECT_EQ(stops.at(0).position, 60);
    EXPECT_EQ(stops.at(1).position, 160);
}

TEST(RtfDocument, ReadsWordProcessorOutput)
{
    QTextDocument doc;
    RtfReader::toDocument(readRtfFixture("word_gbk.rtf"), doc);
    EXPECT_EQ(doc.toRawText(),
              u"正文开始Word文档\u2029•\t第一项\u2029•\t第二项\u2029Unicode “ud” Go—\u00A0end."_qs);
    EXPECT_EQ(formatOf(doc, u"正文开始"_qs).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatOf(doc, u"正文开始"_qs).fontPointSize(), 10.5);
    EXPECT_EQ(formatOf(doc, u"Go"_qs).anchorHref(), u"#_Toc1"_qs);
    EXPECT_EQ(blockStartingWith(doc, u"正文"_qs).blockFormat().alignment()
                  & Qt::AlignHorizontal_Mask,
              Qt::AlignJustify);
    EXPECT_EQ(blockStartingWith(doc, u"•"_qs).blockFormat().leftMargin(), 28);
}

TEST(RtfDocument, BuildsTablesAndNestedTables)
{
    QTextDocument doc;
    RtfReader::toDocument(readRtfFixture("tables.rtf"), doc);
    const auto found = tables(doc);
    ASSERT_EQ(found.size(), 3u);

    QTextTable *first = found[0];
    EXPECT_EQ(first->rows(), 2);
    EXPECT_EQ(first->columns(), 3);
    EXPECT_EQ(QTextCursor(first->cellAt(0, 1).firstCursorPosition()).block().text(), u"乙"_qs);
    EXPECT_EQ(first->cellAt(0, 1)
                  .firstCursorPosition()
                  .block()
                  .begin()
                  .fragment()
                  .charFormat()
                  .fontWeight(),
              QFont::Bold);
    EXPECT_EQ(first->cellAt(1, 0).firstCursorPosition().block().text(), u"1"_qs);
    EXPECT_EQ(first->cellAt(1, 0).lastCursorPosition().block().text(), u"two"_qs);
    EXPECT_EQ(first->cellAt(1, 2).firstCursorPosition().block().text(), u"3"_qs);
    const auto widths = first->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 3);
    EXPECT_EQ(widths[0], QTextLength(QTextLength::FixedLength, 100));

    QTextTable *outer = found[1];
    QTextTable *nested = found[2];
    EXPECT_EQ(outer->rows(), 1);
    EXPECT_EQ(outer->columns(), 2);
    EXPECT_EQ(nested->rows(), 2);
    EXPECT_EQ(nested->columns(), 2);
    EXPECT_EQ(nested->cellAt(1, 1).firstCursorPosition().block().text(), u"n4"_qs);
    EXPECT_EQ(QTextCursor(nested->cellAt(0, 0).firstCursorPosition()).currentTable()->parentFrame(),
              outer);
    EXPECT_EQ(outer->cellAt(0, 1).firstCursorPosition().block().text(), u"outer B"_qs);
    EXPECT_EQ(doc.lastBlock().text(), u"end"_qs);
    EXPECT_EQ(blockStartingWith(doc, u"表后"_qs).previous().text(), u"3"_qs);
}

TEST(RtfDocument, MakesImagesOfPictures)
{
    QTextDocument doc;
    RtfReader::toDocument(readRtfFixture("pictures.rtf"), doc);
    const auto found = images(doc);
    ASSERT_EQ(found.size(), 5u);

    const QImage png = imageOf(doc, found[0]);
    ASSERT_EQ(png.size(), QSize(2, 2));
    EXPECT_EQ(png.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(png.pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(found[0].width(), 40);
    EXPECT_EQ(found[0].height(), 20);

    const QImage dib = imageOf(doc, found[1]);
    ASSERT_EQ(dib.size(), QSize(2, 2));
    EXPECT_EQ(dib.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(dib.pixel(1, 0), qRgb(0, 255, 0));
    EXPECT_EQ(dib.pixel(0, 1), qRgb(0, 0, 255));

    // A metafile cannot be drawn here: a placeholder keeps its place and size.
    EXPECT_FALSE(imageOf(doc, found[2]).isNull());
    EXPECT_EQ(found[2].width(), 96);
    EXPECT_EQ(found[2].height(), 48);

    EXPECT_EQ(imageOf(doc, found[3]).size(), QSize(2, 2)); // the shape's picture, not its fallback
    EXPECT_EQ(found[3].width(), 1);
    EXPECT_EQ(imageOf(doc, found[4]).pixel(1, 0), qRgb(0, 255, 0)); // \bin data
    EXPECT_EQ(doc.lastBlock().text(), u"bin "_qs + QChar::ObjectReplacementCharacter + u" after");
}

TEST(RtfDocument, ReadsJpegAndDeviceBitmaps)
{
    QImage photo(8, 8, QImage::Format_RGB32);
    photo.fill(qRgb(0, 128, 255));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(photo.save(&buffer, "JPEG"));
    // A monochrome device bitmap, rows top-down and padded to 16 bits: 10000000 01000000.
    const QByteArray rtf = "{\\rtf1 {\\pict\\jpegblip " + jpeg.toHex()
        + "}{\\pict\\wbitmap0\\picw2\\pich2\\wbmbitspixel1\\wbmplanes1"
          "\\wbmwidthbytes2 80004000}}";
    QTextDocument doc;
    RtfReader::toDocument(rtf, doc);
    const auto found = images(doc);
    ASSERT_EQ(found.size(), 2u);
    const QImage decoded = imageOf(doc, found[0]);
    ASSERT_EQ(decoded.size(), QSize(8, 8));
    EXPECT_LE(std::abs(qBlue(decoded.pixel(4, 4)) - 255), 8);
    const QImage mono = imageOf(doc, found[1]);
    ASSERT_EQ(mono.size(), QSize(2, 2));
    EXPECT_EQ(mono.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(mono.pixel(1, 0), qRgb(0, 0, 0));
    EXPECT_EQ(mono.pixel(1, 1), qRgb(255, 255, 255));
}

TEST(RtfDocument, InsertsFragmentAtCursor)
{
    QTextDocument doc;
    doc.setPlainText(u"abcd"_qs);
    QTextCursor cursor(&doc);
    cursor.setPosition(1);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    RtfReader::insert("{\\rtf1 {\\b X}Y}", cursor);
    EXPECT_EQ(doc.toPlainText(), u"aXYd"_qs);
    EXPECT_EQ(cursor.position(), 3);
    EXPECT_EQ(formatOf(doc, u"X"_qs).fontWeight(), QFont::Bold);
    doc.undo();
    EXPECT_EQ(doc.toPlainText(), u"abcd"_qs);

    cursor.setPosition(2);
    RtfReader::insert("{\\rtf1 one\\par two}", cursor);
    EXPECT_EQ(doc.toPlainText(), u"abone\ntwocd"_qs);
}

TEST(RtfDocument, ReadsPlainTextAndReplacesContent)
{
    QTextDocument doc;
    RtfReader::toDocument("{\\rtf1 old}", doc);
    RtfReader::toDocument("\xd6\xd0\r\n\xce\xc4", doc);
    EXPECT_EQ(doc.toPlainText(), u"中\n文"_qs);
    EXPECT_EQ(doc.blockCount(), 2);
    EXPECT_FALSE(doc.isUndoAvailable());
}
