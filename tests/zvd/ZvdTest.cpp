/*
 * Runs the zvd command-line program through zvd() and checks its exit status, standard output and
 * error text for usage, pack, unpack, ls, version, tree, text, export and the rtf2txt and doc2txt
 * converters. Inputs are either the sample libraries that the program itself writes once per
 * suite, or TestLibrary databases filled through LibraryWriter or SQL, then closed and packed with
 * packBytes. The failure cases check that a failing command prints one line starting "zvd ",
 * leaves no output file and lets no low-level library wording through. Names taken from the
 * library are printed escaped, so they cannot add or split lines.
 */
#include "common/PackedForm.h"
#include "common/Version.h"
#include "store/LibraryWriter.h"
#include "support/TestFiles.h"
#include "support/TestLibrary.h"
#include "support/TestPictures.h"
#include "support/ZvdRun.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace zuva;

namespace {

// The sample library, built once for the tests that read it.
class ZvdSample : public ::testing::Test
{
protected:
    // Builds sample.zvd, and old.zvd from the old library description, with the program's own
    // sample command, once for all ZvdSample tests.
    static void SetUpTestSuite()
    {
        // Allocated on the heap so the directory outlives each test; TearDownTestSuite deletes it
        // and its files.
        dir = new QTemporaryDir;
        const ZvdRun current = zvd({"sample", dir->filePath("sample.zvd")});
        ASSERT_EQ(current.status, 0) << qPrintable(current.err);
        const ZvdRun old = zvd({"sample", dir->filePath("old.zvd"),
                                QStringLiteral(ZUVA_SAMPLES_DIR "/old-library.json")});
        ASSERT_EQ(old.status, 0) << qPrintable(old.err);
    }
    static void TearDownTestSuite() { delete dir; }
    static QString path(const char *name) { return dir->filePath(QString::fromLatin1(name)); }
    static QTemporaryDir *dir;
};
QTemporaryDir *ZvdSample::dir = nullptr;

// Packs a test library into a document file beside it.
QString packLibrary(TestLibrary &lib, const char *name)
{
    // The database is closed before its file is read. The packed file is written in-process with
    // packBytes, not through zvd pack.
    lib.db.close();
    const QString path = lib.dir.filePath(QString::fromLatin1(name));
    EXPECT_TRUE(writeFile(path, packBytes(readFile(lib.path))));
    return path;
}

} // namespace

// Every call in the first list has missing, unknown or extra arguments and must fail with a usage
// message. Both help forms succeed and name every command. --version prints exactly one line.
TEST(Zvd, ExplainsItsUsage)
{
    const QStringList calls[]
        = {{}, {"frobnicate"}, {"pack", "only-one"}, {"ls"}, {"tree", "a", "b"}};
    for (const QStringList &args : calls) {
        const ZvdRun r = zvd(args);
        EXPECT_EQ(r.status, 1) << qPrintable(args.join(' '));
        EXPECT_TRUE(r.err.contains("usage")) << qPrintable(r.err);
    }
    for (const char *asked : {"--help", "help"}) {
        const ZvdRun help = zvd({asked});
        EXPECT_EQ(help.status, 0) << asked;
        for (const char *command :
             {"pack", "unpack", "sample", "ls", "version", "tree", "export", "help"})
            EXPECT_TRUE(help.out.contains(QLatin1StringView(command))) << asked;
    }
    const ZvdRun version = zvd({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "zvd " + programVersion() + "\n");
}

// A round trip: the packed file unpacks in-process to the original bytes, and zvd unpack writes
// the same bytes back.
TEST(Zvd, PacksAndUnpacksADatabase)
{
    TestLibrary lib;
    lib.db.close();
    const QString packed = lib.dir.filePath("lib.zvd");
    const QString unpacked = lib.dir.filePath("back.db");
    ASSERT_EQ(zvd({"pack", lib.path, packed}).status, 0);
    EXPECT_EQ(unpackBytes(readFile(packed)), readFile(lib.path));
    ASSERT_EQ(zvd({"unpack", packed, unpacked}).status, 0);
    EXPECT_EQ(readFile(unpacked), readFile(lib.path));
}

TEST(Zvd, BadInputFailsInOneLineAndWritesNothing)
{
    QTemporaryDir dir;
    // The inputs are a 100000-byte packed file and its first half, raw text that is not packed,
    // 5000 bytes that are no database (both raw and packed), an empty file, and an existing target
    // with content.
    const QByteArray good = packBytes(QByteArray(100000, 'd'));
    ASSERT_TRUE(writeFile(dir.filePath("empty.zvd"), {}));
    ASSERT_TRUE(writeFile(dir.filePath("truncated.zvd"), good.left(good.size() / 2)));
    ASSERT_TRUE(writeFile(dir.filePath("raw.zvd"), "SQLite format 3 but not packed at all"));
    ASSERT_TRUE(writeFile(dir.filePath("notdb"), QByteArray(5000, 'n')));
    ASSERT_TRUE(writeFile(dir.filePath("notdb.zvd"), packBytes(QByteArray(5000, 'n'))));
    ASSERT_TRUE(writeFile(dir.filePath("existing.db"), "keep me"));

    // untouched names an output that must not exist after the failure. It is nullptr when there is
    // no output, or for existing.db, whose content is checked after the loop.
    const struct
    {
        QStringList args;
        const char *untouched;
    } cases[] = {
        {{"unpack", dir.filePath("missing.zvd"), dir.filePath("out1.db")}, "out1.db"},
        {{"unpack", dir.filePath("empty.zvd"), dir.filePath("out2.db")}, "out2.db"},
        {{"unpack", dir.filePath("truncated.zvd"), dir.filePath("existing.db")}, nullptr},
        {{"unpack", dir.filePath("raw.zvd"), dir.filePath("out3.db")}, "out3.db"},
        {{"unpack", dir.filePath("notdb.zvd"), dir.filePath("out5.db")}, "out5.db"},
        {{"pack", dir.filePath("notdb"), dir.filePath("out4.zvd")}, "out4.zvd"},
        {{"ls", dir.filePath("notdb.zvd")}, nullptr},
        {{"ls", dir.filePath("truncated.zvd")}, nullptr},
        {{"version", dir.filePath("raw.zvd")}, nullptr},
        {{"tree", dir.filePath("notdb.zvd"), "x", "1"}, nullptr},
    };
    for (const auto &c : cases) {
        const ZvdRun r = zvd(c.args);
        EXPECT_EQ(r.status, 1) << qPrintable(c.args.join(' '));
        // Trimmed, the error may contain no newline, so every failure is reported on one line.
        EXPECT_EQ(r.err.trimmed().count('\n'), 0) << qPrintable(r.err);
        EXPECT_TRUE(r.err.startsWith("zvd ")) << qPrintable(r.err);
        if (c.untouched) {
            EXPECT_FALSE(QFile::exists(dir.filePath(QString::fromLatin1(c.untouched))));
        }
    }
    EXPECT_EQ(readFile(dir.filePath("existing.db")), QByteArray("keep me"));
}

// Folders are indented two spaces per level, with their IDs. Document lines give the name, folder
// and kind, followed by further tab-separated columns.
TEST_F(ZvdSample, ListsFoldersAndDocuments)
{
    const ZvdRun r = zvd({"ls", path("sample.zvd")});
    ASSERT_EQ(r.status, 0) << qPrintable(r.err);
    for (const char *line :
         {"\n  1\t我的文库\n    2\t小说\n      3\t长篇\n", "  江南雨\t长篇\tRTF\t",
          "  灯塔守望者\t短篇\tRTF\t4\t1\n", "  三月销售报表\t工作文档\tWORD\t4\t0\n"})
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(line))) << line << "\n" << qPrintable(r.out);
}

// version reports the stored version and the text limit. For old.zvd it reports the upgrade, yet
// the file's bytes stay exactly as they were.
TEST_F(ZvdSample, ChecksAndUpgradesTheVersion)
{
    const ZvdRun current = zvd({"version", path("sample.zvd")});
    ASSERT_EQ(current.status, 0) << qPrintable(current.err);
    EXPECT_TRUE(current.out.contains("version: 16.18.001"));
    EXPECT_TRUE(current.out.contains("text limit: 100000"));

    const QByteArray before = readFile(path("old.zvd"));
    const ZvdRun old = zvd({"version", path("old.zvd")});
    ASSERT_EQ(old.status, 0) << qPrintable(old.err);
    EXPECT_TRUE(old.out.contains("version: 16.16.002"));
    EXPECT_TRUE(old.out.contains("upgraded to: 16.18.001"));
    EXPECT_TRUE(old.out.contains(u"本身没有改动")) << qPrintable(old.out);
    EXPECT_EQ(readFile(path("old.zvd")), before) << "the document file is never written";
}

// tree prints one line per section, with children indented by two spaces. The root line ends with
// a tab, 0 and the document name. A section in the wrong place carries the marker text. An unknown
// document fails.
TEST_F(ZvdSample, PrintsTheTreeWithMisplacedSectionsMarked)
{
    const ZvdRun ls = zvd({"ls", path("sample.zvd")});
    const ZvdRun r = zvd({"tree", path("sample.zvd"), "灯塔守望者", "4"});
    ASSERT_EQ(r.status, 0) << qPrintable(r.err);
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << qPrintable(r.out);
    EXPECT_TRUE(lines.at(0).startsWith(QString::fromUtf8(""))
                && lines.at(0).endsWith("\t0\t灯塔守望者"));
    EXPECT_TRUE(lines.at(1).startsWith("  ")
                && lines.at(1).contains("#%位置错误，请选择修复或删除。%#"))
        << qPrintable(r.out);
    EXPECT_EQ(zvd({"tree", path("sample.zvd"), "no such document", "4"}).status, 1);
}

// Looking the document up in the wrong folder fails with empty standard output.
TEST_F(ZvdSample, PrintsEverySectionsTextInTreeOrder)
{
    // Rich text, with the misplaced section in its marked place.
    const ZvdRun rich = zvd({"text", path("sample.zvd"), "灯塔守望者", "4"});
    ASSERT_EQ(rich.status, 0) << qPrintable(rich.err);
    const qsizetype root = rich.out.indexOf(u"灯塔守望者\n");
    const qsizetype marker = rich.out.indexOf(u"#%位置错误，请选择修复或删除。%#\n");
    const qsizetype last = rich.out.indexOf(u"尾声\n补给船来的时候，老陈托船长带走了一封信。");
    EXPECT_EQ(root, 0) << qPrintable(rich.out);
    EXPECT_TRUE(marker > root && last > marker) << qPrintable(rich.out);

    // Word bodies, the table row by row.
    const ZvdRun word = zvd({"text", path("sample.zvd"), "三月销售报表", "6"});
    ASSERT_EQ(word.status, 0) << qPrintable(word.err);
    // Table cells are joined by tabs and rows by newlines, right after the paragraphs that precede
    // the table.
    EXPECT_TRUE(
        word.out.contains(u"数据\n三月销售数据\n门店\t销售额\t环比\n东城店\t128,500\t+5%\n"))
        << qPrintable(word.out);

    const ZvdRun wrongFolder = zvd({"text", path("sample.zvd"), "三月销售报表", "4"});
    EXPECT_EQ(wrongFolder.status, 1);
    EXPECT_TRUE(wrongFolder.out.isEmpty());
}

// The converters read files straight from the samples directory. The third case checks one table
// row. A missing file, and RTF content named .doc, each fail on one line.
TEST(Zvd, PrintsTheTextOfRichTextAndWordFiles)
{
    const struct
    {
        const char *command;
        const char *file;
        const char *expected;
    } cases[] = {
        {"rtf2txt", "/texts/lighthouse-3.rtf", "天亮的时候，风停了。\n渔船上的三个人"},
        {"doc2txt", "/word/qt-notes/02-xinhao.doc",
         "信号与槽 Signals and Slots\n对象之间通过 signal 和 slot 通信"},
        {"doc2txt", "/word/report/02-shujubiao.doc", "\n西城店\t96,300\t-2%\n"},
    };
    for (const auto &c : cases) {
        const ZvdRun r = zvd({c.command, QStringLiteral(ZUVA_SAMPLES_DIR) + c.file});
        EXPECT_EQ(r.status, 0) << c.file << qPrintable(r.err);
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(c.expected))) << c.file << qPrintable(r.out);
    }

    QTemporaryDir dir;
    ASSERT_TRUE(writeFile(dir.filePath("notword.doc"), "{\\rtf1 not a Word file}"));
    for (const QStringList &args : {QStringList {"rtf2txt", dir.filePath("missing.rtf")},
                                    QStringList {"doc2txt", dir.filePath("notword.doc")}}) {
        const ZvdRun r = zvd(args);
        EXPECT_EQ(r.status, 1) << qPrintable(args.join(' '));
        EXPECT_TRUE(r.err.startsWith("zvd ") && r.err.trimmed().count('\n') == 0)
            << qPrintable(r.err);
    }
}

// Each case names a different failure: a missing file, a directory, raw unpacked bytes, a
// truncated file, a packed non-database (for tree and for unpack), a picture given to rtf2txt, a
// missing RTF file, and a non-numeric folder on a raw file. Each must print the phrase listed for
// it.
TEST(Zvd, EachKindOfBadInputGetsOneClearChineseLine)
{
    QTemporaryDir dir;
    const QByteArray good = packBytes(QByteArray(100000, 'd'));
    ASSERT_TRUE(writeFile(dir.filePath("truncated.zvd"), good.left(good.size() / 2)));
    ASSERT_TRUE(writeFile(dir.filePath("raw.zvd"), "SQLite format 3 but not packed at all"));
    ASSERT_TRUE(writeFile(dir.filePath("notdb.zvd"), packBytes(QByteArray(5000, 'n'))));
    ASSERT_TRUE(writeFile(dir.filePath("picture.png"),
                          QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20)));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.zvd"));

    const struct
    {
        QStringList args;
        const char *says;
    } cases[] = {
        {{"ls", dir.filePath("missing.zvd")}, "找不到文件"},
        {{"ls", dir.filePath("folder.zvd")}, "是文件夹"},
        {{"ls", dir.filePath("raw.zvd")}, "不是 ZUVA 文档文件"},
        {{"version", dir.filePath("truncated.zvd")}, "损坏或不完整"},
        {{"tree", dir.filePath("notdb.zvd"), "x", "1"}, "不是可用的 ZUVA 文档文件"},
        {{"unpack", dir.filePath("notdb.zvd"), dir.filePath("out.db")}, "不是数据库"},
        {{"rtf2txt", dir.filePath("picture.png")}, "不是 RTF 文件"},
        {{"rtf2txt", dir.filePath("missing.rtf")}, "找不到文件"},
        {{"tree", dir.filePath("raw.zvd"), "x", "y"}, "不是 ZUVA 文档文件"},
    };
    for (const auto &c : cases) {
        const ZvdRun r = zvd(c.args);
        EXPECT_EQ(r.status, 1) << qPrintable(c.args.join(' '));
        EXPECT_EQ(r.err.trimmed().count('\n'), 0) << qPrintable(r.err);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << qPrintable(r.err);
        // Neither zlib's header error nor SQL wording may appear, and standard output stays empty.
        for (const char *technical :
             {"incorrect header check", "PRAGMA", "No such file", "SQL", "长度为负"})
            EXPECT_FALSE(r.err.contains(QLatin1StringView(technical))) << qPrintable(r.err);
        EXPECT_TRUE(r.out.isEmpty()) << qPrintable(r.out);
    }
}

TEST(Zvd, NamesCannotForgeLinesAndUnreadableBodiesAreReported)
{
    TestLibrary lib;
    LibraryWriter writer(lib.db);
    // The folder name holds a newline and a tab, the document name an escape character, and a
    // later caption CR LF and a tab, all meant to look like extra output lines.
    const qint64 folder = writer.addFolder(0, "坏\n  99\t伪造");
    const LibraryWriter::Document doc {"书\x1b[31m", folder, "", "1", {}};
    const qint64 root = writer.addSection(doc, {.caption = "根", .body = "{\\rtf1 root text}"});
    const qint64 bomb = writer.addSection(doc, {.pid = root, .order = 1, .caption = "炸弹"});
    writer.addSection(
        doc, {.pid = root, .order = 2, .caption = "节\r\n0\t假行", .body = "{\\rtf1 tail text}"});
    // A body that states 2 GB: refused before anything is inflated.
    QByteArray claims = packBytes(QByteArray(4096, '\0'));
    // The first 8 bytes of a valid packed body are overwritten, little-endian, with 2 << 30 =
    // 2147483648.
    qToLittleEndian<qint64>(qint64(2) << 30, claims.data());
    lib.db.execute("UPDATE Article SET Content=? WHERE ID=?", {claims, bomb});
    const QString path = packLibrary(lib, "names.zvd");

    const ZvdRun ls = zvd({"ls", path});
    ASSERT_EQ(ls.status, 0) << qPrintable(ls.err);
    // Control characters are printed as visible escapes; no raw escape character reaches the
    // output.
    EXPECT_TRUE(ls.out.contains(u"坏\\n  99\\t伪造")) << qPrintable(ls.out);
    EXPECT_TRUE(ls.out.contains(u"书\\x1b[31m")) << qPrintable(ls.out);
    EXPECT_FALSE(ls.out.contains(u'\x1b'));

    const QString folderId = QString::number(folder);
    const ZvdRun tree = zvd({"tree", path, "书\x1b[31m", folderId});
    ASSERT_EQ(tree.status, 0) << qPrintable(tree.err);
    // Three sections give exactly three newlines, because the escaped CR LF adds none.
    EXPECT_EQ(tree.out.count(u'\n'), 3) << qPrintable(tree.out);
    EXPECT_TRUE(tree.out.contains(u"节\\r\\n0\\t假行"));

    const ZvdRun text = zvd({"text", path, "书\x1b[31m", folderId});
    // The readable bodies are still printed, and one error line names the unreadable section.
    EXPECT_EQ(text.status, 1) << "a body that could not be read is a failure";
    EXPECT_TRUE(text.out.contains(u"root text") && text.out.contains(u"tail text"))
        << qPrintable(text.out);
    EXPECT_TRUE(text.err.contains(u"炸弹") && text.err.contains(u"无法读取"))
        << qPrintable(text.err);
    EXPECT_EQ(text.err.trimmed().count('\n'), 0) << qPrintable(text.err);

    // A folder ID past 32 bits is a number; there is just no such document in it.
    const ZvdRun far = zvd({"tree", path, "书", "4294967297"});
    EXPECT_EQ(far.status, 1);
    EXPECT_TRUE(far.err.contains(u"没有文档")) << qPrintable(far.err);
}

TEST(Zvd, DeepOutlinesPrint)
{
    TestLibrary lib;
    // Inserts 50000 rows, each the child of the one before (PID x-1, the first under 0), all in
    // folder 1 under document 深. The outline is therefore 50000 levels deep, and tree must print
    // every level on its own line.
    lib.db.execute("INSERT INTO Article (ID, PID, Order1, Caption, Name1, vFolder) WITH RECURSIVE "
                   "c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c LIMIT 50000) "
                   "SELECT x, x-1, x, 'n' || x, '深', 1 FROM c");
    const ZvdRun r = zvd({"tree", packLibrary(lib, "deep.zvd"), "深", "1"});
    ASSERT_EQ(r.status, 0) << qPrintable(r.err);
    EXPECT_EQ(r.out.count(u'\n'), 50000);
}

TEST(Zvd, VersionSaysWhatItDidToTheCopy)
{
    TestLibrary lib;
    // With version 16.17.009 in the library, the version command reports no upgrade and an
    // unchanged version, and prints no dialog button text.
    lib.db.execute("UPDATE ZUVAVersion SET Version='16.17.009'");
    const QString keptVersion = packLibrary(lib, "kept.zvd");
    const ZvdRun kept = zvd({"version", keptVersion});
    ASSERT_EQ(kept.status, 0) << qPrintable(kept.err);
    EXPECT_FALSE(kept.out.contains("upgraded to")) << qPrintable(kept.out);
    EXPECT_TRUE(kept.out.contains(u"版本未改动")) << qPrintable(kept.out);
    EXPECT_TRUE(kept.out.contains(u"本身没有改动")) << qPrintable(kept.out);
    EXPECT_FALSE(kept.out.contains(u"连接并设为缺省")) << "no button of a dialog";
}

TEST(Zvd, UnpackReplacesALinkPlantedAtItsTarget)
{
    TestLibrary lib;
    const QString packed = packLibrary(lib, "lib.zvd");
    const QString victim = lib.dir.filePath("victim");
    ASSERT_TRUE(writeFile(victim, "keep me"));
    const QString target = lib.dir.filePath("out.db");
    // A symbolic link to victim sits at the target path. Unpacking replaces the link with the
    // unpacked file and does not write through it into victim.
    ASSERT_TRUE(QFile::link(victim, target));
    ASSERT_EQ(zvd({"unpack", packed, target}).status, 0);
    EXPECT_EQ(readFile(victim), QByteArray("keep me"));
    EXPECT_EQ(readFile(target), readFile(lib.path));
}

// export picks its format from the output file's extension. HTML gives the chapter an h2 heading,
// a table, the picture inlined as a base64 data URL and the attachment with its label. Markdown
// gives # and ## headings and *italic* text. Plain text is compared exactly.
TEST(Zvd, ExportsADocumentInThreeFormats)
{
    TestLibrary lib;
    LibraryWriter writer(lib.db);
    const qint64 folder = writer.addFolder(0, "作品");
    const LibraryWriter::Document doc {"长篇", folder, "", "1", {}};
    const qint64 root = writer.addSection(
        doc, {.caption = "长篇", .body = "{\\rtf1\\ansi Root {\\i text}.\\par}"});
    const qint64 chapter = writer.addSection(
        doc,
        {.pid = root,
         .order = 1,
         .caption = "第一章",
         .body = "{\\rtf1\\ansi\\trowd\\cellx2000\\cellx4000\\intbl C1\\cell C2\\cell\\row"
                 "\\pard {\\pict\\pngblip\\picw1\\pich1 "
             + redPngHex(1) + "}\\par}"});
    writer.addAttachment(chapter,
                         {.kind = LibraryWriter::AttachmentKind::Material, .name = "地图.png"});
    const QString path = packLibrary(lib, "export.zvd");
    const QString id = QString::number(folder);

    const ZvdRun html = zvd({"export", path, "长篇", id, lib.dir.filePath("out.html")});
    ASSERT_EQ(html.status, 0) << qPrintable(html.err);
    const QString page = QString::fromUtf8(readFile(lib.dir.filePath("out.html")));
    EXPECT_TRUE(page.contains(QRegularExpression("<h2[^>]*>.*第一章.*</h2>"))) << qPrintable(page);
    EXPECT_TRUE(page.contains("<table"));
    EXPECT_TRUE(page.contains("src=\"data:image/png;base64,"));
    EXPECT_TRUE(page.contains("地图.png（相关资料）"));

    ASSERT_EQ(zvd({"export", path, "长篇", id, lib.dir.filePath("out.md")}).status, 0);
    const QString md = QString::fromUtf8(readFile(lib.dir.filePath("out.md")));
    EXPECT_TRUE(md.startsWith("# 长篇\n")) << qPrintable(md);
    EXPECT_TRUE(md.contains("\n## 第一章\n")) << qPrintable(md);
    EXPECT_TRUE(md.contains("*text*")) << qPrintable(md);

    ASSERT_EQ(zvd({"export", path, "长篇", id, lib.dir.filePath("out.txt")}).status, 0);
    EXPECT_EQ(
        QString::fromUtf8(readFile(lib.dir.filePath("out.txt"))),
        "长篇\n====\n\n长篇\nRoot text.\n\n  第一章\nC1\tC2\n附件：\n  - 地图.png（相关资料）\n\n");

    // Refused before anything is written: an unknown format, a document that is not there.
    const ZvdRun pdf = zvd({"export", path, "长篇", id, lib.dir.filePath("out.pdf")});
    EXPECT_EQ(pdf.status, 1);
    // The refusal lists the supported extensions, .html among them.
    EXPECT_TRUE(pdf.err.contains(".html")) << qPrintable(pdf.err);
    const ZvdRun missing = zvd({"export", path, "短篇", id, lib.dir.filePath("none.txt")});
    EXPECT_EQ(missing.status, 1);
    // A document that is not found points the user to zvd ls, and neither refusal creates its
    // output file.
    EXPECT_TRUE(missing.err.contains("zvd ls")) << qPrintable(missing.err);
    EXPECT_FALSE(QFile::exists(lib.dir.filePath("out.pdf")));
    EXPECT_FALSE(QFile::exists(lib.dir.filePath("none.txt")));
}
