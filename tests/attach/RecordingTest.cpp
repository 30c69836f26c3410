/*
 * Tests the recording helpers: how the file name is built from the start moment, how an elapsed
 * time is shown, which buttons and closing each recorder state allows, and how SaveRecording
 * stores a finished WAV file as a voice attachment. Most tests are case tables run through one
 * pure function. The storage tests write a file with writeFile, call SaveRecording against a
 * TestLibrary, and then read every Affix row back through affixRows to check the columns,
 * comparing by insertion order. Failures surface as thrown errors, read with errorOf and checked
 * for the path or bound they name.
 */
#include "attach/Recording.h"

#include "store/LibraryWriter.h"
#include "support/ErrorOf.h"
#include "support/ScopedEnv.h"
#include "support/TestFiles.h"
#include "support/TestLibrary.h"

#include <gtest/gtest.h>

using namespace zuva;

TEST(Recording, FileNameIsTheStartMoment)
{
    struct Case
    {
        QDateTime start;
        const char *name;
    };
    // The name is "S" followed by a four-character year and then month, day, hour, minute and
    // second in two digits each: 2007-03-05 09:04:07 gives S20070305090407.wav.
    const Case cases[] = {
        {{{2007, 3, 5}, {9, 4, 7}}, "S20070305090407.wav"},
        {{{2026, 12, 31}, {23, 59, 59}}, "S20261231235959.wav"},
        {{{999, 1, 2}, {0, 0, 0}}, "S 9990102000000.wav"}, // the year right-aligned in four
    };
    for (const Case &c : cases)
        EXPECT_EQ(recordingFileName(c.start), QString::fromLatin1(c.name));
}

TEST(Recording, RecordTimeIsHoursMinutesSeconds)
{
    struct Case
    {
        qint64 ms;
        const char *text;
    };
    // Milliseconds are cut, not rounded: 999 ms is still 00:00:00, and 185000 ms is 185 s, giving
    // 00:03:05. Hours are not capped at two digits, so 100 hours and 61 s gives 100:01:01.
    const Case cases[] = {
        {0, "00:00:00"},
        {999, "00:00:00"},
        {185000, "00:03:05"},
        {3600000 + 59 * 60000 + 59999, "01:59:59"},
        {100LL * 3600000 + 61000, "100:01:01"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatRecordTime(c.ms), QString::fromLatin1(c.text)) << c.ms;
}

TEST(Recording, EachStateEnablesItsButtons)
{
    using S = RecorderState;
    struct Case
    {
        S state;
        RecorderButtons buttons;
        bool closable;
    };
    // Only Idle, Stopped and Saved may close; while recording or paused the window must stay open
    // so the file can be stopped first.
    const Case cases[] = {
        {S::Idle, {.start = true, .quit = true}, true},
        {S::Recording, {.pause = true, .stop = true}, false},
        {S::Paused, {.pause = true, .pauseDown = true, .stop = true}, false},
        {S::Stopped, {.start = true, .save = true, .quit = true}, true},
        {S::Saved, {.start = true, .quit = true}, true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(buttonsFor(c.state), c.buttons) << int(c.state);
        EXPECT_EQ(canClose(c.state), c.closable) << int(c.state);
    }
}

namespace {

struct AffixRow
{
    qint64 articleId;
    int index;
    QString type, name, flag, flag1;
    QByteArray content;
};

// Reads every column named in AffixRow from every row, ordered by ID, so index 0 is the first row
// inserted.
QList<AffixRow> affixRows(Connection &db)
{
    Query q(db);
    q.open("SELECT * FROM Affix ORDER BY ID");
    QList<AffixRow> rows;
    for (q.first(); !q.eof(); q.next())
        rows.append({q.field("ArticleID").asLargeInt(), q.field("Index").asInteger(),
                     q.field("Type1").asString(), q.field("Name1").asString(),
                     q.field("flag").asString(), q.field("flag1").asString(),
                     q.field("Content").asBytes()});
    return rows;
}

} // namespace

TEST(Recording, StoresTheFileAsAVoiceRecordingAndReplacesOneOfTheSameName)
{
    TestLibrary lib;
    LibraryWriter writer(lib.db);
    const qint64 folder = writer.addFolder(0, "根");
    const qint64 a = writer.addSection({"文档", folder}, {.caption = "甲"});
    const qint64 b = writer.addSection({"文档", folder}, {.pid = a, .caption = "乙"});
    // A note card of the same name is another kind and stays as it is.
    writer.addAttachment(a,
                         {.kind = LibraryWriter::AttachmentKind::NoteCard,
                          .name = "S20070305090407.wav",
                          .content = "{\\rtf1 card}"});

    const QString file = lib.dir.filePath("S20070305090407.wav");
    // The first recording ends in a zero byte and differs in length and content from the second,
    // so the final content check shows the replacement's bytes were stored.
    const QByteArray first = QByteArray("RIFF") + QByteArray(40, '\1') + QByteArray(1, '\0');
    ASSERT_TRUE(writeFile(file, first));
    EXPECT_EQ(SaveRecording(lib.db, a, "S20070305090407.wav", "4", file), StoreResult::Added);

    // Started in the same second: the second recording replaces the first.
    const QByteArray second = QByteArray("RIFF") + QByteArray(60, '\2');
    ASSERT_TRUE(writeFile(file, second));
    // A second save under the same section and name returns Replaced and changes the existing row
    // rather than adding one.
    EXPECT_EQ(SaveRecording(lib.db, a, "S20070305090407.wav", "4", file), StoreResult::Replaced);
    // The same name in another section is another attachment; so is a name with a quote.
    EXPECT_EQ(SaveRecording(lib.db, b, "S20070305090407.wav", "4", file), StoreResult::Added);
    EXPECT_EQ(SaveRecording(lib.db, b, "it's.wav", "4", file), StoreResult::Added);
    EXPECT_EQ(SaveRecording(lib.db, b, "it's.wav", "4", file), StoreResult::Replaced);

    // Four rows: the card, the voice in section a, and the two voices in section b; the card with
    // the recording's name is kind "1" and still comes first.
    const QList<AffixRow> rows = affixRows(lib.db);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].type, "1");
    const AffixRow &voice = rows[1];
    EXPECT_EQ(voice.articleId, a);
    // The index is 4, the same as the kind passed to SaveRecording.
    EXPECT_EQ(voice.index, 4);
    EXPECT_EQ(voice.type, "4");
    EXPECT_EQ(voice.name, "S20070305090407.wav");
    EXPECT_EQ(voice.flag, "2");
    EXPECT_EQ(voice.flag1, "1");
    EXPECT_EQ(voice.content, second); // the file's bytes, unpacked
    EXPECT_EQ(rows[2].articleId, b);
    EXPECT_EQ(rows[3].name, "it's.wav");
}

TEST(Recording, AMissingOrOversizedFileStoresNothing)
{
    TestLibrary lib;
    LibraryWriter writer(lib.db);
    const qint64 a = writer.addSection({"文档", writer.addFolder(0, "根")}, {.caption = "甲"});
    const QString missing = lib.dir.filePath("gone.wav");
    EXPECT_TRUE(
        errorOf([&] { SaveRecording(lib.db, a, "gone.wav", "4", missing); }).contains(missing));

    const QString large = lib.dir.filePath("large.wav");
    ASSERT_TRUE(writeFile(large, QByteArray(5000, '\x80')));
    // The bound of 4096 bytes is below the file's 5000 bytes, so SaveRecording refuses it and the
    // error names the bound.
    const ScopedEnv bound("ZUVA_MAX_BODY_BYTES", "4096");
    EXPECT_TRUE(
        errorOf([&] { SaveRecording(lib.db, a, "large.wav", "4", large); }).contains("4096"));
    // Neither failure left a row behind.
    EXPECT_TRUE(affixRows(lib.db).isEmpty());
}
