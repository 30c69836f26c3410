/*
 * Runs the zvd tool's search subcommand on a packed document file and checks three things: its
 * exit status, its tab-separated hit lines on stdout and its single count line on stderr.
 * ZvdLibrary writes folders, sections and attachments into a test library, closes it and packs it
 * into lib.zvd, which each test then passes to zvdSearch. The first test traces a default search
 * and a narrowed one. The second checks that each bad argument list or unusable file ends with
 * status 1.
 */
#include "common/PackedForm.h"
#include "store/LibraryWriter.h"
#include "support/TestFiles.h"
#include "support/TestLibrary.h"
#include "support/ZvdRun.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace zuva;

namespace {

// Every call runs the search subcommand with these arguments and returns its status and captured
// output.
ZvdRun zvdSearch(const QStringList &args)
{
    return zvd(QStringList {u"search"_qs} + args);
}

QByteArray rtfText(const char *text)
{
    return QByteArray("{\\rtf1\\ansi ") + text + "\\par}";
}

// Documents and attachments that arrive out of name order, and a name that could forge a line.
struct ZvdLibrary
{
    ZvdLibrary()
    {
        LibraryWriter w(lib.db);
        const qint64 top = w.addFolder(0, u"文库"_qs);
        folder = w.addFolder(top, u"小说"_qs);
        w.addSection({u"zeta"_qs, folder, u"类"_qs, u"1"_qs, {}},
                     {.caption = u"一"_qs, .body = rtfText("needle")});
        w.addSection({u"alpha"_qs, folder, {}, u"2"_qs, {}}, {.caption = u"needle"_qs});
        // The name holds a real tab, which the output must write as backslash-t so that it cannot
        // split a field.
        section = w.addSection({u"tab\tname"_qs, top, {}, u"1"_qs, {}},
                               {.caption = u"章"_qs, .body = rtfText("NEEDLE")});
        using Kind = LibraryWriter::AttachmentKind;
        card = w.addAttachment(section, {Kind::NoteCard, u"卡"_qs, rtfText("needle"), u"1"_qs});
        material = w.addAttachment(section, {Kind::Material, u"料.txt"_qs, "a needle", u"2"_qs});
        lib.db.close();
        path = lib.dir.filePath(u"lib.zvd"_qs);
        // Only lib.zvd is packed. The raw database at lib.path stays, and the second test uses it
        // as an input that is not a document file.
        EXPECT_TRUE(writeFile(path, packBytes(readFile(lib.path))));
    }
    TestLibrary lib;
    QString path;
    qint64 folder = 0, section = 0, card = 0, material = 0;
};

} // namespace

TEST(ZvdSearch, PrintsDocumentHitsThenAttachmentHitsInTheWindowsOrder)
{
    ZvdLibrary z;
    const ZvdRun defaults = zvdSearch({z.path, u"needle"_qs});
    ASSERT_EQ(defaults.status, 0) << qPrintable(defaults.err);
    // The default scopes take the three documents and the note card but not the material, giving
    // the count 4. Documents print first, sorted alpha, tab\tname, zeta. Their format is RTF where
    // the section's fourth field is 1 and WORD where it is 2.
    const QString cardLine
        = u"A\t卡\t章\ttab\\tname\t文库\t笔记卡片\t%1\t1\t%2\t1\n"_qs.arg(z.section).arg(z.card);
    EXPECT_EQ(defaults.out,
              u"D\talpha\t小说\t\tWORD\t%1\n"
              u"D\ttab\\tname\t文库\t\tRTF\t1\n"
              u"D\tzeta\t小说\t类\tRTF\t%1\n"_qs.arg(z.folder)
                  + cardLine);
    EXPECT_EQ(defaults.err, u"共找到 4 个对象\n"_qs);

    // With --case the upper-case NEEDLE no longer matches, and --formats rtf drops the WORD
    // section alpha. --in docs,materials swaps the card for the material.
    const ZvdRun narrow = zvdSearch({z.path, u"needle"_qs, u"--case"_qs, u"--in"_qs,
                                     u"docs,materials"_qs, u"--formats"_qs, u"rtf"_qs});
    ASSERT_EQ(narrow.status, 0) << qPrintable(narrow.err);
    EXPECT_EQ(narrow.out,
              u"D\tzeta\t小说\t类\tRTF\t%1\n"
              u"A\t料.txt\t章\ttab\\tname\t文库\t相关资料\t%2\t2\t%3\t2\n"_qs.arg(z.folder)
                  .arg(z.section)
                  .arg(z.material));

    // No hit is still a success: status 0, empty stdout and a count of 0.
    const ZvdRun none = zvdSearch({z.path, u"absent"_qs});
    EXPECT_EQ(none.status, 0);
    EXPECT_TRUE(none.out.isEmpty());
    EXPECT_EQ(none.err, u"共找到 0 个对象\n"_qs);
}

TEST(ZvdSearch, RefusesBadArgumentsAndFilesWithStatusOne)
{
    ZvdLibrary z;
    // Each list fails in its own way: an unknown scope, a format list with no entries, a missing
    // option value, an unknown option, an empty search text, a missing file and a raw database.
    const QStringList bad[] = {
        {z.path, u"x"_qs, u"--in"_qs, u"docs,pictures"_qs},
        {z.path, u"x"_qs, u"--formats"_qs, u","_qs},
        {z.path, u"x"_qs, u"--formats"_qs},
        {z.path, u"x"_qs, u"--whole-word"_qs},
        {z.path, QString()},
        {z.lib.dir.filePath(u"missing.zvd"_qs), u"x"_qs},
        {z.lib.path, u"x"_qs}, // a database, not a document file
    };
    for (const QStringList &args : bad) {
        const ZvdRun run = zvdSearch(args);
        EXPECT_EQ(run.status, 1) << qPrintable(args.join(u' '));
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.startsWith(u"zvd search: "_qs)) << qPrintable(run.err);
        EXPECT_EQ(run.err.count(u'\n'), 1) << qPrintable(run.err);
    }
}
