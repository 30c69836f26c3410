/*
 * Checks how chooseDocumentSource picks where a document comes from, given the command-line
 * arguments and the clipboard text. Each table row gives the inputs and the expected kind, path
 * and clear-clipboard flag. The loop names a failing row by its description.
 */
#include "session/DocumentSource.h"

#include <gtest/gtest.h>

using namespace zuva;

TEST(DocumentSource, DecidesFromArgumentClipboardOrDialog)
{
    // The expected path is the whole clipboard text after the prefix, so any cut in the path would
    // fail the comparison.
    const QString longPath = QStringLiteral("/home/用户/文档资料/") + QString(60, u'长')
        + QStringLiteral("/库.zvd"); // far beyond 100 bytes in any code page
    struct Case
    {
        const char *what;
        QStringList arguments;
        QString clipboard;
        DocumentSource::Kind kind;
        QString path;
        bool clear;
    };
    // Going by these rows, a non-empty argument wins and leaves the clipboard alone. Otherwise the
    // clipboard counts only when it starts with the exact, case-sensitive prefix, and its path
    // ends at the first line break, as in the \r\n row. A bare prefix still gives Clipboard with
    // an empty path, and anything else gives Ask.
    const Case cases[] = {
        {"hand-off", {}, "#@ZVD:/tmp/a.zvd", DocumentSource::Clipboard, "/tmp/a.zvd", true},
        {"long path whole", {}, "#@ZVD:" + longPath, DocumentSource::Clipboard, longPath, true},
        {"first line only",
         {},
         "#@ZVD:/tmp/a.zvd\r\nmore",
         DocumentSource::Clipboard,
         "/tmp/a.zvd",
         true},
        {"prefix alone", {}, "#@ZVD:", DocumentSource::Clipboard, "", true},
        {"prefix is case-sensitive", {}, "#@zvd:/tmp/a.zvd", DocumentSource::Ask, "", false},
        {"prefix not at the start", {}, " #@ZVD:/tmp/a.zvd", DocumentSource::Ask, "", false},
        {"other text", {}, "hello", DocumentSource::Ask, "", false},
        {"empty clipboard", {}, "", DocumentSource::Ask, "", false},
        {"argument wins",
         {"/tmp/b.zvd"},
         "#@ZVD:/tmp/a.zvd",
         DocumentSource::Argument,
         "/tmp/b.zvd",
         false},
        {"empty argument ignored",
         {""},
         "#@ZVD:/tmp/a.zvd",
         DocumentSource::Clipboard,
         "/tmp/a.zvd",
         true},
    };
    for (const Case &c : cases) {
        const DocumentSource source = chooseDocumentSource(c.arguments, c.clipboard);
        EXPECT_EQ(source.kind, c.kind) << c.what;
        EXPECT_EQ(source.path, c.path) << c.what;
        EXPECT_EQ(source.clearClipboard, c.clear) << c.what;
    }
}
