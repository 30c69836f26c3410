#include "common/TextPrint.h"

#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace zuva;

namespace {

// The text a PDF gives back, as a reader of it would copy it.
QString pdfText(const QString &pdf)
{
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-enc", "UTF-8", pdf, "-"});
    if (!pdftotext.waitForFinished(30000))
        return "pdftotext did not run";
    return QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
}

} // namespace

TEST(TextPrint, APrintedPdfGivesBackItsChineseText)
{
    QTextDocument document;
    QFont body(QStringLiteral("宋体")); // not installed here: the fallback decides
    document.setDefaultFont(body);
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("文档阅读器 文 言 The reader\n"));
    QTextCharFormat named;
    named.setFontFamilies({QStringLiteral("SimHei")});
    cursor.insertText(QStringLiteral("黑体里的文字\n"), named);
    // A CJK font installed here that shares its ideographs with the radicals.
    QTextCharFormat sharing;
    sharing.setFontFamilies({QStringLiteral("Noto Sans CJK SC")});
    cursor.insertText(QStringLiteral("文言文"), sharing);

    QTemporaryDir dir;
    const QString pdf = dir.filePath("out.pdf");
    {
        QPdfWriter writer(pdf);
        printTextDocument(document, writer);
    }
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("文档阅读器 文 言 The reader"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("黑体里的文字"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("文言文"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QChar(0x2F42))) << "文 as a Kangxi radical";
}
