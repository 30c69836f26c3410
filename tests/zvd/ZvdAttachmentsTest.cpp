/*
 * Runs the zvd program's attachments and extract commands against a packed document whose captions
 * and attachment names hold newlines, tabs, parent-directory parts and a leading dash.
 * HostileDocument builds the library with LibraryWriter, closes the database and packs it into
 * book.zvd. Each test then calls zvd and checks the output lines or the files written.
 */
#include "common/PackedForm.h"
#include "store/LibraryWriter.h"
#include "support/TestFiles.h"
#include "support/TestLibrary.h"
#include "support/ZvdRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace zuva;
using Kind = LibraryWriter::AttachmentKind;

namespace {

// A document whose later section in tree order has the earlier attachments, and names that
// would reach outside the folder, hide, read as options or forge lines.
struct HostileDocument
{
    // The second section's attachments are added before the first section's card, so the
    // attachment IDs run opposite to tree order.
    HostileDocument()
    {
        LibraryWriter w(lib.db);
        folder = w.addFolder(0, "根");
        const LibraryWriter::Document book {"书", folder};
        root = w.addSection(book, {.caption = "书"});
        first = w.addSection(book, {.pid = root, .order = 1, .caption = "甲"});
        second = w.addSection(book, {.pid = root, .order = 2, .caption = "乙\n伪造"});
        escape = w.addAttachment(second,
                                 {.kind = Kind::Material,
                                  .name = "../../escape.txt",
                                  .content = "outside?",
                                  .flag = "2"});
        option = w.addAttachment(second,
                                 {.kind = Kind::Material,
                                  .name = "-rf",
                                  .content = QByteArray("\0\xff", 2),
                                  .flag = "2"});
        card = w.addAttachment(first, {.name = "卡\t片", .content = "{\\rtf1 card}"});
        // The database is closed before PackFile reads its file.
        lib.db.close();
        file = lib.dir.filePath("book.zvd");
        PackFile(lib.path, file);
    }
    TestLibrary lib;
    QString file;
    qint64 folder, root, first, second, escape, option, card;
};

} // namespace

// Each line is tab separated: the attachment ID, two numbers, the section ID, the caption, the
// name and a size. Tabs and newlines in names come out as \t and \n escapes, so each attachment
// takes exactly one line. The card's size is packBytes of its content; escape.txt shows 8, the
// length of "outside?".
TEST(ZvdAttachments, ListsAttachmentsBySectionInTreeOrderOneLineEach)
{
    HostileDocument d;
    const ZvdRun run = zvd({"attachments", d.file, "书", QString::number(d.folder)});
    ASSERT_EQ(run.status, 0) << qPrintable(run.err);
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << qPrintable(run.out);
    EXPECT_EQ(lines[0],
              QStringLiteral("%1\t1\t1\t%2\t甲\t卡\\t片\t%3")
                  .arg(d.card)
                  .arg(d.first)
                  .arg(packBytes("{\\rtf1 card}").size()));
    EXPECT_EQ(
        lines[1],
        QStringLiteral("%1\t2\t2\t%2\t乙\\n伪造\t../../escape.txt\t8").arg(d.escape).arg(d.second));
    EXPECT_TRUE(lines[2].startsWith(QString::number(d.option) + '\t'));

    EXPECT_TRUE(zvd({"help"}).out.contains("attachments"));
    EXPECT_TRUE(zvd({"help"}).out.contains("extract"));
}

TEST(ZvdAttachments, ExtractWritesInsideTheFolderUnderSafeNames)
{
    HostileDocument d;
    QTemporaryDir root;
    const QString out = root.filePath("out");
    ASSERT_TRUE(QDir().mkdir(out));

    struct Case
    {
        qint64 id;
        QByteArray bytes;
    };
    const Case cases[]
        = {{d.escape, "outside?"}, {d.option, QByteArray("\0\xff", 2)}, {d.card, "{\\rtf1 card}"}};
    // For each attachment, the last output line is the written path. That path must sit directly
    // in out, must not start with '-', and must hold the stored bytes.
    for (const Case &c : cases) {
        const ZvdRun run = zvd({"extract", d.file, QString::number(c.id), out});
        ASSERT_EQ(run.status, 0) << qPrintable(run.err);
        const QString path = run.out.split('\n', Qt::SkipEmptyParts).last();
        EXPECT_EQ(QFileInfo(path).absolutePath(), out) << qPrintable(path);
        EXPECT_FALSE(QFileInfo(path).fileName().startsWith('-')) << qPrintable(path);
        EXPECT_EQ(readFile(path), c.bytes) << qPrintable(path);
    }
    // Nothing was written into the parent directory, not even a hidden file.
    EXPECT_FALSE(QFile::exists(root.filePath("escape.txt")));
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);

    // An unknown ID, a non-numeric ID and a missing output folder each end with status 1; the
    // unknown ID is named in the error.
    const ZvdRun missing = zvd({"extract", d.file, "12345", out});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains("12345")) << qPrintable(missing.err);
    EXPECT_EQ(zvd({"extract", d.file, "x", out}).status, 1);
    EXPECT_EQ(zvd({"extract", d.file, QString::number(d.card), root.filePath("none")}).status, 1);
}
