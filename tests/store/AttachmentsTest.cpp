/*
 * Tests the attachment reader against a small library built with LibraryWriter. Fixture makes one
 * document whose chapter holds two note cards with a voice recording between them, whose root
 * section holds a material file, and a second document whose attachment must stay out of every
 * listing. sectionAttachments and findAttachment select a section's attachments by kind code, and
 * documentAttachments lists a whole document together with section and folder captions.
 * extractAttachment, or attachmentById followed by writeAttachmentFile, copies content into a
 * directory. Each test builds its own Fixture, so no test sees another's rows.
 */
#include "store/Attachments.h"

#include "common/PackedForm.h"
#include "store/LibraryWriter.h"
#include "support/ErrorOf.h"
#include "support/ScopedEnv.h"
#include "support/TestFiles.h"
#include "support/TestLibrary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace zuva;
using Kind = LibraryWriter::AttachmentKind;

namespace {

// Content of every note card. Tests compare listed sizes with its packed form and extracted files
// with these exact bytes.
const QByteArray cardRtf = "{\\rtf1\\ansi card}";

// Built fresh in each test. The ids it records are what the tests match listed and extracted rows
// against.
struct Fixture
{
    Fixture()
    {
        LibraryWriter w(lib.db);
        folder = w.addFolder(0, "根");
        const LibraryWriter::Document book {"它's 书", folder};
        root = w.addSection(book, {.caption = "书"});
        chapter = w.addSection(book, {.pid = root, .order = 1, .caption = "第一章"});
        // Added before card2, so with the voice row between them, the code "1" listing must still
        // give card then card2.
        card = w.addAttachment(chapter,
                               {.kind = Kind::NoteCard, .name = "卡片", .content = cardRtf});
        voice = w.addAttachment(chapter,
                                {.kind = Kind::Voice,
                                 .name = "录音.wav",
                                 .content = "RIFF....",
                                 .flag = "2",
                                 .index = 4});
        card2 = w.addAttachment(chapter,
                                {.kind = Kind::NoteCard, .name = "O'Brien", .content = cardRtf});
        // The name climbs out of the folder and its file part starts with '-'. The extraction test
        // checks that neither survives into the written path. The explicit length 7 keeps the
        // leading NUL byte in the content.
        material = w.addAttachment(root,
                                   {.kind = Kind::Material,
                                    .name = "../../evil/-x.txt",
                                    .content = QByteArray("\0\1bytes", 7),
                                    .flag = "2"});
        // Another document's attachment stays out of this document's list.
        const qint64 other = w.addSection({"另一本", folder}, {.caption = "另一本"});
        w.addAttachment(other, {.kind = Kind::Guide, .name = "别的", .content = cardRtf});
    }
    TestLibrary lib;
    // Ids of the rows made above. Each test reads them through the fixture.
    qint64 folder, root, chapter, card, voice, card2, material;
};

} // namespace

TEST(Attachments, ListsASectionsKindInInputOrderWithoutReadingContent)
{
    Fixture f;
    // Code "1" selects the two cards and "4" the voice row. Code "2" gives nothing here because
    // the only material belongs to the root section, not the chapter.
    const QList<AttachmentRow> cards = sectionAttachments(f.lib.db, f.chapter, "1");
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(cards[0].name, "卡片");
    EXPECT_EQ(cards[1].name, "O'Brien");
    EXPECT_EQ(cards[0].imageIndex(), 1) << "Index 0 takes the kind's image";
    // A card's size equals packBytes(cardRtf).size(), while the voice row's 8 is the length of
    // "RIFF....", so size follows the bytes as stored.
    EXPECT_EQ(cards[0].size, packBytes(cardRtf).size());
    const QList<AttachmentRow> voices = sectionAttachments(f.lib.db, f.chapter, "4");
    ASSERT_EQ(voices.size(), 1);
    EXPECT_TRUE(voices[0].isFile());
    EXPECT_EQ(voices[0].size, 8);
    EXPECT_TRUE(sectionAttachments(f.lib.db, f.chapter, "2").isEmpty());

    // The match needs both the kind code and the name. The apostrophe in the name checks that it
    // is passed as a value, not spliced into SQL.
    const auto found = findAttachment(f.lib.db, f.chapter, "1", "O'Brien");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, f.card2);
    // The same name under another kind code finds nothing.
    EXPECT_FALSE(findAttachment(f.lib.db, f.chapter, "3", "O'Brien"));
}

TEST(Attachments, ListsADocumentsAttachmentsWithTheirSections)
{
    Fixture f;
    // The document is picked by name and folder id. Its four rows are the chapter's three and the
    // root's material, with card first and the material last. The other document's Guide row is
    // excluded.
    const QList<DocumentAttachment> rows = documentAttachments(f.lib.db, "它's 书", f.folder);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].id, f.card);
    EXPECT_EQ(rows[0].sectionCaption, "第一章");
    EXPECT_EQ(rows[0].folderCaption, "根");
    EXPECT_EQ(rows[3].sectionCaption, "书");
    EXPECT_EQ(rows[3].sectionId, f.root);
    // A matching name under another folder id gives no rows.
    EXPECT_TRUE(documentAttachments(f.lib.db, "它's 书", f.folder + 1).isEmpty());
}

TEST(Attachments, LabelsKnownCodesAndLeavesOthersEmpty)
{
    struct Case
    {
        QString code, kind, flag;
    };
    // Codes "1" to "4" each have a kind label, but only "1" and "2" have a flag label. An unknown
    // code or an empty one gives empty strings for both.
    const Case cases[] = {{"1", "笔记卡片", "文本"},
                          {"2", "相关资料", "文件"},
                          {"3", "写作指南", ""},
                          {"4", "录音记录", ""},
                          {"9", "", ""},
                          {"", "", ""}};
    for (const Case &c : cases) {
        EXPECT_EQ(attachmentKindLabel(c.code), c.kind) << qPrintable(c.code);
        EXPECT_EQ(attachmentFlagLabel(c.code), c.flag) << qPrintable(c.code);
    }
    // imageIndex returns a non-zero index as is; index 0 falls back to the kind's image. An
    // unknown kind such as "7" with index 0 gives 0.
    AttachmentRow odd;
    odd.kind = "7";
    EXPECT_EQ(odd.imageIndex(), 0);
    odd.index = 3;
    EXPECT_EQ(odd.imageIndex(), 3);
}

TEST(Attachments, ExtractsFilesByteForByteAndTextAsRtfUnderSafeNames)
{
    Fixture f;
    QTemporaryDir out;
    // The change counter taken here lets the end of the test show that extraction wrote no rows.
    const int changesBefore = sqlite3_total_changes(f.lib.db.handle());

    // The material's name "../../evil/-x.txt" must still produce a file directly in out.path()
    // that keeps its .txt ending and has no leading '-'.
    const QString material = extractAttachment(f.lib.db, f.material, out.path());
    EXPECT_EQ(QFileInfo(material).absolutePath(), out.path());
    EXPECT_FALSE(QFileInfo(material).fileName().startsWith('-'));
    EXPECT_TRUE(material.endsWith(".txt"));
    EXPECT_EQ(readFile(material), QByteArray("\0\1bytes", 7));

    // A note card is written as its name plus ".rtf", holding the unpacked RTF rather than the
    // stored packed bytes.
    const QString card = extractAttachment(f.lib.db, f.card, out.path());
    EXPECT_EQ(QFileInfo(card).fileName(), "卡片.rtf");
    EXPECT_EQ(readFile(card), cardRtf);

    // QDir::Hidden also counts dot-named files, so a leftover temporary file from either write
    // would make this more than 2.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).size(), 2)
        << "no partial files stay behind";
    EXPECT_EQ(sqlite3_total_changes(f.lib.db.handle()), changesBefore) << "reading changes no row";
}

TEST(Attachments, BadRowsGiveClearErrors)
{
    Fixture f;
    QTemporaryDir out;
    LibraryWriter w(f.lib.db);
    // No kind given, so this is treated as a text attachment. Its content is then overwritten with
    // bytes that are not in packed form, which should give the "已损坏" message.
    const qint64 damaged = w.addAttachment(f.chapter, {.name = "坏", .content = "x"});
    f.lib.db.execute("UPDATE Affix SET Content=? WHERE ID=?", {QByteArray("not packed"), damaged});
    // Text-kind content that unpacks fine but does not start as RTF.
    const qint64 notRtf = w.addAttachment(f.chapter, {.name = "非", .content = "plain words"});
    const qint64 emptyText = w.addAttachment(f.chapter, {.name = "空", .content = "x"});
    f.lib.db.execute("UPDATE Affix SET Content=NULL WHERE ID=?", {emptyText});
    // A material with an empty name whose content is set to NULL below.
    const qint64 emptyFile
        = w.addAttachment(f.chapter, {.kind = Kind::Material, .name = "", .flag = "2"});
    f.lib.db.execute("UPDATE Affix SET Content=NULL WHERE ID=?", {emptyFile});

    EXPECT_TRUE(
        errorOf([&] { extractAttachment(f.lib.db, damaged, out.path()); }).contains("已损坏"));
    EXPECT_TRUE(
        errorOf([&] { extractAttachment(f.lib.db, notRtf, out.path()); }).contains("不是 RTF"));
    EXPECT_TRUE(
        errorOf([&] { extractAttachment(f.lib.db, emptyText, out.path()); }).contains("没有内容"));
    // For an id with no row, the message includes the id itself.
    EXPECT_TRUE(errorOf([&] { extractAttachment(f.lib.db, 999, out.path()); }).contains("999"));
    // Only the existence of an error is checked for a directory that cannot be written.
    EXPECT_FALSE(
        errorOf([&] { extractAttachment(f.lib.db, f.card, "/nonexistent/dir"); }).isEmpty());
    // A file attachment without content is an empty file under a stand-in name.
    const QString empty = extractAttachment(f.lib.db, emptyFile, out.path());
    // The empty name turns into a file name starting with "附件", and the file holds zero bytes.
    EXPECT_TRUE(QFileInfo(empty).fileName().startsWith("附件"));
    EXPECT_EQ(QFileInfo(empty).size(), 0);
}

TEST(Attachments, StreamsFilesLargerThanTheValueBound)
{
    QTemporaryDir out;
    // 3 << 20 is 3,145,728 bytes, three times the 1 << 20 = 1,048,576 bound set below.
    const QByteArray big(3 << 20, 'z');
    TestLibrary lib;
    qint64 id;
    {
        LibraryWriter w(lib.db);
        const qint64 section = w.addSection({"书", w.addFolder(0, "根")}, {.caption = "书"});
        id = w.addAttachment(
            section, {.kind = Kind::Material, .name = "big.bin", .content = big, .flag = "2"});
        // The content is written and the connection closed before the bound is lowered. The
        // reading Connection is opened only after ScopedEnv sets it.
        lib.db.close();
    }
    ScopedEnv bound("ZUVA_MAX_BODY_BYTES", QByteArray::number(1 << 20));
    Connection db(QStringLiteral("Data Source=") + lib.path);
    const auto row = attachmentById(db, id);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->size, big.size());
    // The file matches byte for byte even though the attachment is larger than the value bound.
    EXPECT_EQ(readFile(writeAttachmentFile(db, *row, out.path())), big);
}
