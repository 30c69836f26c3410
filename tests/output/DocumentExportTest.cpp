#include "output/DocumentExport.h"

#include "store/LibraryWriter.h"
#include "support/TestLibrary.h"
#include "support/TestPictures.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace zuva;

namespace {

// A document of three sections: the root with a bold word, a chapter with a table and a
// picture, and a section under it with a note card and a related file.
QList<ExportSection> sampleSections()
{
    const QByteArray chapter = "{\\rtf1\\ansi Before the table.\\par"
                               "\\trowd\\cellx2000\\cellx4000\\intbl A1\\cell B1\\cell\\row"
                               "\\trowd\\cellx2000\\cellx4000\\intbl A2\\cell B2\\cell\\row"
                               "\\pard After the table.\\par"
                               "{\\pict\\pngblip\\picw4\\pich4\\picwgoal60\\pichgoal60 "
        + redPngHex(4) + "}\\par}";
    return {
        {.id = 1,
         .depth = 0,
         .title = QStringLiteral("小说"),
         .body = QByteArray("{\\rtf1\\ansi Opening {\\b strong} words.\\par}"),
         .text = QStringLiteral("Opening strong words.")},
        {.id = 2,
         .depth = 1,
         .title = QStringLiteral("第一章"),
         .body = chapter,
         .text = QStringLiteral("Before the table.\nA1\tB1\nA2\tB2\nAfter the table.")},
        {.id = 3,
         .depth = 2,
         .title = QStringLiteral("第一节"),
         .attachments = {{QStringLiteral("人物卡"), QStringLiteral("1")},
                         {QStringLiteral("地图.png"), QStringLiteral("2")}}},
    };
}

} // namespace

TEST(DocumentExport, ChoosesTheFormatByExtension)
{
    EXPECT_EQ(exportFormatFor("a/b.html"), ExportFormat::Html);
    EXPECT_EQ(exportFormatFor("b.HTM"), ExportFormat::Html);
    EXPECT_EQ(exportFormatFor("b.md"), ExportFormat::Markdown);
    EXPECT_EQ(exportFormatFor("b.Txt"), ExportFormat::Text);
    EXPECT_EQ(exportFormatFor("b.pdf"), std::nullopt);
    EXPECT_EQ(exportFormatFor("html"), std::nullopt);
}

TEST(DocumentExport, HtmlKeepsFormattingTablesAndPictures)
{
    const QString html = exportDocument("小说", sampleSections(), ExportFormat::Html);
    EXPECT_TRUE(html.contains("<title>小说</title>")) << qPrintable(html);
    EXPECT_TRUE(html.contains(QRegularExpression("<h1[^>]*>.*小说.*</h1>")));
    EXPECT_TRUE(html.contains(QRegularExpression("<h2[^>]*>.*第一章.*</h2>")));
    EXPECT_TRUE(html.contains(QRegularExpression("<h3[^>]*>.*第一节.*</h3>")));
    EXPECT_TRUE(html.contains(QRegularExpression("font-weight:(700|600|bold)[^>]*>strong<")));
    EXPECT_TRUE(html.contains("<table"));
    EXPECT_TRUE(html.contains(QRegularExpression(R"(<td[^>]*>\s*<p[^>]*>(<span[^>]*>)?A2<)")));
    // The picture travels inside the file, decodable as the picture it was.
    const QRegularExpressionMatch picture
        = QRegularExpression(R"re(<img src="data:image/png;base64,([A-Za-z0-9+/=]+)")re")
              .match(html);
    ASSERT_TRUE(picture.hasMatch());
    const QImage embedded
        = QImage::fromData(QByteArray::fromBase64(picture.captured(1).toLatin1()), "PNG");
    ASSERT_FALSE(embedded.isNull());
    EXPECT_EQ(embedded.pixelColor(1, 1), QColor(Qt::red));
    EXPECT_FALSE(html.contains("rtfimage:"));
    // The attachments follow their own section.
    const qsizetype section = html.indexOf("第一节");
    EXPECT_GT(html.indexOf("人物卡（笔记卡片）"), section);
    EXPECT_GT(html.indexOf("地图.png（相关资料）"), section);
}

TEST(DocumentExport, HtmlEscapesNamesAndKeepsOnlySafeLinks)
{
    auto link = [](const char *href, const char *text) -> QByteArray {
        return QByteArray("{\\field{\\*\\fldinst HYPERLINK \"") + href + "\"}{\\fldrslt " + text
            + "}}";
    };
    const QList<ExportSection> sections {
        {.id = 1,
         .title = QStringLiteral("<i>标题</i>"),
         .body = QByteArray("{\\rtf1\\ansi " + link("javascript:alert(1)", "script") + " "
                            + link("file:///etc/passwd", "local") + " "
                            + link("https://example.org/", "web") + "\\par}"),
         .attachments = {{QStringLiteral("<img src=x>"), QStringLiteral("1")}}},
    };
    const QString html = exportDocument("<script>&", sections, ExportFormat::Html);
    EXPECT_TRUE(html.contains("<title>&lt;script&gt;&amp;</title>")) << qPrintable(html);
    EXPECT_FALSE(html.contains("<script>"));
    EXPECT_FALSE(html.contains("<i>标题"));
    EXPECT_FALSE(html.contains("<img src=x>"));
    EXPECT_FALSE(html.contains("javascript:"));
    EXPECT_FALSE(html.contains("file:"));
    EXPECT_TRUE(html.contains("href=\"https://example.org/\""));
    for (const char *text : {">script<", ">local<", ">web<"})
        EXPECT_TRUE(html.contains(text)) << text;
}

TEST(DocumentExport, MarkdownHasAHeadingPerSectionByDepth)
{
    const QString md = exportDocument("小说", sampleSections(), ExportFormat::Markdown);
    EXPECT_TRUE(md.startsWith("# 小说\n")) << qPrintable(md);
    EXPECT_TRUE(md.contains("\n## 第一章\n")) << qPrintable(md);
    EXPECT_TRUE(md.contains("\n### 第一节\n")) << qPrintable(md);
    EXPECT_TRUE(md.contains("**strong**")) << qPrintable(md);
    EXPECT_TRUE(md.contains(QRegularExpression(R"(\|\s*A1\s*\|\s*B1\s*\|)"))) << qPrintable(md);
    EXPECT_TRUE(md.contains("](data:image/png;base64,")) << qPrintable(md);
    EXPECT_TRUE(md.contains(QRegularExpression(R"(\n[-*] 人物卡（笔记卡片）\n)")))
        << qPrintable(md);
}

TEST(DocumentExport, DeepSectionsStopAtTheLastHeadingLevel)
{
    QList<ExportSection> deep;
    for (int depth = 0; depth < 8; ++depth)
        deep.append({.id = depth + 1, .depth = depth, .title = QStringLiteral("层%1").arg(depth)});
    const QString md = exportDocument("深", deep, ExportFormat::Markdown);
    EXPECT_TRUE(md.contains("\n###### 层5\n")) << qPrintable(md);
    EXPECT_TRUE(md.contains("\n###### 层7\n")) << qPrintable(md);
    EXPECT_FALSE(md.contains("#######"));
}

TEST(DocumentExport, TextListsSectionsTextsAndAttachments)
{
    const QString text = exportDocument("小说", sampleSections(), ExportFormat::Text);
    EXPECT_EQ(text,
              "小说\n====\n\n"
              "小说\nOpening strong words.\n\n"
              "  第一章\nBefore the table.\nA1\tB1\nA2\tB2\nAfter the table.\n\n"
              "    第一节\n附件：\n  - 人物卡（笔记卡片）\n  - 地图.png（相关资料）\n\n");
}

TEST(DocumentExport, ReadsASectionsAttachmentsByKindAndName)
{
    TestLibrary lib;
    LibraryWriter writer(lib.db);
    const LibraryWriter::Document doc {"书", 0, "", "1", {}};
    const qint64 root = writer.addSection(doc, {.caption = "根"});
    const qint64 other = writer.addSection(doc, {.pid = root, .order = 1, .caption = "别的"});
    using Kind = LibraryWriter::AttachmentKind;
    writer.addAttachment(root, {.kind = Kind::Voice, .name = "录音"});
    writer.addAttachment(root, {.kind = Kind::NoteCard, .name = "乙's \"卡\""});
    writer.addAttachment(root, {.kind = Kind::NoteCard, .name = "甲卡"});
    writer.addAttachment(other, {.kind = Kind::Guide, .name = "不在此节"});
    const QList<ExportAttachment> list = readAttachmentList(lib.db, root);
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].name, "甲卡");
    EXPECT_EQ(list[1].name, "乙's \"卡\"");
    EXPECT_EQ(list[2].name, "录音");
    EXPECT_EQ(attachmentKindName(list[2].kind), "录音记录");
    EXPECT_TRUE(readAttachmentList(lib.db, 999).isEmpty());
}
