/*
 * Tests the text-attachment helpers that find, load and save a note card or guide by section, kind
 * and exact name. A local Fixture builds two sections, adds attachments of any kind through
 * LibraryWriter, and can dump a row as one string so that a before and an after snapshot show
 * whether anything changed. FindAffix only reports whether a row exists and what it holds;
 * loadTextAttachment reads a row and unpacks its RTF, reporting missing, empty and damaged content
 * apart; saveTextAttachment rewrites the one matching row or adds it, and refuses a kind that is
 * not a number. Kind "1" is a note card and "3" a guide.
 */
#include "attach/TextAttachment.h"

#include "common/PackedForm.h"
#include "store/LibraryWriter.h"
#include "support/TestLibrary.h"

#include <gtest/gtest.h>

using namespace zuva;

namespace {

using Kind = LibraryWriter::AttachmentKind;

// The second section is a child of the first in the same document, so a row under it shares a name
// but not a section.
struct Fixture
{
    Fixture()
    {
        LibraryWriter writer(lib.db);
        // The document is placed in folder id 1 directly, without adding a folder first.
        section = writer.addSection({QStringLiteral("小说"), 1}, {0, 1, QStringLiteral("第一章")});
        other = writer.addSection({QStringLiteral("小说"), 1},
                                  {section, 2, QStringLiteral("第二章")});
    }
    // flag1 defaults to "1"; tests pass "2" to make a guide that saveTextAttachment is expected to
    // change back to "1".
    qint64 add(qint64 article, Kind kind, const QString &name, const QByteArray &body,
               const QString &flag1 = QStringLiteral("1"))
    {
        LibraryWriter::Attachment a;
        a.kind = kind;
        a.name = name;
        a.content = body;
        a.flag1 = flag1;
        return LibraryWriter(lib.db).addAttachment(article, a);
    }
    // One row as text: every column but the blobs, and the content's bytes.
    QString row(qint64 id)
    {
        // Content is selected as hex so that binary bytes compare as text, and NULL is written out
        // as the word NULL so that a NULL and an empty blob give different strings.
        Query q(lib.db);
        q.open(QStringLiteral("SELECT ArticleID, \"Index\", Type1, Name1, flag, flag1, "
                              "hex(Content) FROM Affix WHERE ID=?"),
               {id});
        if (q.eof())
            return QStringLiteral("<gone>");
        QStringList cells;
        for (int i = 0; i < q.fieldNames().size(); ++i)
            cells.append(q.field(i).isNull() ? QStringLiteral("NULL") : q.field(i).asString());
        return cells.join(u'|');
    }
    // Returns the stored bytes as they are, still packed; tests call unpackBytes on them to
    // compare with the RTF that was saved.
    QByteArray content(qint64 id)
    {
        Query q(lib.db);
        q.open(QStringLiteral("SELECT Content FROM Affix WHERE ID=?"), {id});
        return q.field(0).asBytes();
    }

    TestLibrary lib;
    qint64 section = 0;
    qint64 other = 0;
};

} // namespace

TEST(TextAttachment, FindAffixMatchesSectionKindAndWholeName)
{
    Fixture f;
    f.add(f.section, Kind::Guide, QStringLiteral("it's 指南"), "{\\rtf1 g}", QStringLiteral("2"));
    f.add(f.section, Kind::NoteCard, QStringLiteral("it's 指南"), "{\\rtf1 n}");
    f.add(f.other, Kind::Guide, QStringLiteral("only there"), "{\\rtf1 o}");

    // Of the three rows, only the guide in this section named exactly "it's 指南" matches; the
    // same-named note card is kind "1".
    const TAffixProperty found
        = FindAffix(f.lib.db, f.section, QStringLiteral("it's 指南"), QStringLiteral("3"));
    EXPECT_TRUE(found.found);
    EXPECT_EQ(found.articleId, f.section);
    EXPECT_EQ(found.type, "3");
    EXPECT_EQ(found.name, "it's 指南");
    EXPECT_EQ(found.flag, "1");
    EXPECT_EQ(found.flag1, "2");

    struct Miss
    {
        qint64 section;
        QString name, kind;
    };
    // Each case changes one part of the search; the last names a row with quotes and SQL-like
    // text, which must be matched as plain text and find nothing.
    const Miss misses[] = {
        {f.section, QStringLiteral("it's"), QStringLiteral("3")}, // no prefix match
        {f.section, QStringLiteral("it's 指南 "), QStringLiteral("3")}, // no trimming
        {f.section, QStringLiteral("only there"), QStringLiteral("3")}, // another section's
        {f.section, QStringLiteral("it's 指南"), QStringLiteral("2")}, // another kind
        {f.section, QStringLiteral("x' OR '1'='1"), QStringLiteral("3")},
    };
    for (const Miss &m : misses)
        EXPECT_FALSE(FindAffix(f.lib.db, m.section, m.name, m.kind).found) << m.name.toStdString();
}

TEST(TextAttachment, LoadReadsTheNamedRowAndChangesNothing)
{
    Fixture f;
    const qint64 text = f.add(f.section, Kind::NoteCard, QStringLiteral("a'b"), "{\\rtf1 卡片}");
    f.add(f.section, Kind::Guide, QStringLiteral("a'b"), "{\\rtf1 other kind}");
    // The null, empty and damaged rows are added with empty content and then overwritten through
    // SQL, so each kind of stored content can be set exactly.
    const qint64 null = f.add(f.section, Kind::NoteCard, QStringLiteral("null"), {});
    f.lib.db.execute(QStringLiteral("UPDATE Affix SET Content=NULL WHERE ID=?"), {null});
    const qint64 empty = f.add(f.section, Kind::NoteCard, QStringLiteral("empty"), {});
    f.lib.db.execute(QStringLiteral("UPDATE Affix SET Content=X'' WHERE ID=?"), {empty});
    // The stored bytes here do not unpack, so loading must report damage rather than return an
    // RTF.
    const qint64 damaged = f.add(f.section, Kind::NoteCard, QStringLiteral("damaged"), {});
    f.lib.db.execute(QStringLiteral("UPDATE Affix SET Content=X'0500000000000000DEAD' WHERE ID=?"),
                     {damaged});
    // Snapshot of every row before loading; comparing it with the snapshot after shows loading
    // wrote nothing.
    QStringList before;
    for (qint64 id : {text, null, empty, damaged})
        before.append(f.row(id));

    struct Case
    {
        QString name;
        bool rowFound;
        QByteArray rtf;
        bool damaged;
    };
    const Case cases[] = {
        {QStringLiteral("a'b"), true, "{\\rtf1 卡片}", false},
        {QStringLiteral("null"), true, {}, false},
        {QStringLiteral("empty"), true, {}, false},
        {QStringLiteral("damaged"), true, {}, true},
        {QStringLiteral("absent"), false, {}, false},
    };
    // A NULL and an empty Content both load as a found row with an empty RTF and no damage;
    // damaged content also gives an empty RTF but sets damaged and a message; an absent name gives
    // no row.
    for (const Case &c : cases) {
        const TextAttachmentBody body
            = loadTextAttachment(f.lib.db, f.section, QStringLiteral("1"), c.name);
        EXPECT_EQ(body.rowFound, c.rowFound) << c.name.toStdString();
        EXPECT_EQ(body.rtf, c.rtf) << c.name.toStdString();
        EXPECT_EQ(body.damaged, c.damaged) << c.name.toStdString();
        EXPECT_EQ(body.damage.isEmpty(), !c.damaged) << c.name.toStdString();
    }
    QStringList after;
    for (qint64 id : {text, null, empty, damaged})
        after.append(f.row(id));
    EXPECT_EQ(after, before);
}

TEST(TextAttachment, SaveWritesOnlyTheNamedRowAsAUsersTextAttachment)
{
    Fixture f;
    // The guide starts as a system guide with flag1 "2", and its Index is then set to 0 so the
    // test can see that saving with kind "3" writes Index 3.
    const qint64 guide = f.add(f.section, Kind::Guide, QStringLiteral("it's"), "{\\rtf1 old}",
                               QStringLiteral("2"));
    f.lib.db.execute(QStringLiteral("UPDATE Affix SET \"Index\"=0 WHERE ID=?"), {guide});
    const qint64 sameNameOtherKind = f.add(f.section, Kind::NoteCard, QStringLiteral("it's"), "n");
    const qint64 sameNameOtherSection = f.add(f.other, Kind::Guide, QStringLiteral("it's"), "s");
    const qint64 prefix = f.add(f.section, Kind::Guide, QStringLiteral("it"), "p");
    QStringList untouched;
    // Three rows that differ from the target only in kind, section or a shorter name; saving must
    // leave each as it was.
    for (qint64 id : {sameNameOtherKind, sameNameOtherSection, prefix})
        untouched.append(f.row(id));

    // The quote in the name must not change which row is matched.
    saveTextAttachment(f.lib.db, f.section, QStringLiteral("3"), QStringLiteral("it's"),
                       "{\\rtf1 新的}");

    Query q(f.lib.db);
    q.open(QStringLiteral("SELECT ArticleID, \"Index\", Type1, Name1, flag, flag1 FROM Affix "
                          "WHERE ID=?"),
           {guide});
    EXPECT_EQ(q.field(0).asLargeInt(), f.section);
    EXPECT_EQ(q.field(1).asInteger(), 3);
    EXPECT_EQ(q.field(2).asString(), "3");
    EXPECT_EQ(q.field(3).asString(), "it's");
    EXPECT_EQ(q.field(4).asString(), "1");
    EXPECT_EQ(q.field(5).asString(), "1"); // a system guide becomes the user's
    EXPECT_EQ(unpackBytes(f.content(guide)), QByteArray("{\\rtf1 新的}"));
    QStringList after;
    for (qint64 id : {sameNameOtherKind, sameNameOtherSection, prefix})
        after.append(f.row(id));
    EXPECT_EQ(after, untouched);
}

// When no row matches, saveTextAttachment adds one with flag and flag1 both "1", and loading it
// gives back the same RTF.
TEST(TextAttachment, SaveAddsTheRowWhenItIsGone)
{
    Fixture f;
    saveTextAttachment(f.lib.db, f.section, QStringLiteral("1"), QStringLiteral("新卡片"),
                       "{\\rtf1 x}");
    const TAffixProperty found
        = FindAffix(f.lib.db, f.section, QStringLiteral("新卡片"), QStringLiteral("1"));
    ASSERT_TRUE(found.found);
    EXPECT_EQ(found.flag, "1");
    EXPECT_EQ(found.flag1, "1");
    EXPECT_EQ(
        loadTextAttachment(f.lib.db, f.section, QStringLiteral("1"), QStringLiteral("新卡片")).rtf,
        QByteArray("{\\rtf1 x}"));
}

TEST(TextAttachment, AKindThatIsNoNumberIsRefusedAndChangesNothing)
{
    Fixture f;
    // The before snapshot shows a refused save did not change the existing row with the same name.
    const qint64 id = f.add(f.section, Kind::NoteCard, QStringLiteral("卡"), "{\\rtf1 old}");
    const QString before = f.row(id);
    // A kind that is no number cannot give the row its image index.
    EXPECT_THROW(saveTextAttachment(f.lib.db, f.section, QStringLiteral("x"), QStringLiteral("卡"),
                                    "{\\rtf1 new}"),
                 Error);
    EXPECT_EQ(f.row(id), before);
}
