/*
 * Tests AttachmentLists, the helpers that turn an attachment into list cells and a tab page, and
 * the drawn attachment images. The first test fills a TestLibrary through LibraryWriter, adds two
 * raw rows through SQL, then checks how refresh divides the rows into the three lists and how each
 * order sorts them. It goes on to tab captions and to openNoteCard, which picks what to open from
 * a row and the text in the name box. The image test asks for each icon at 200 % and compares it
 * with the ones drawn before.
 */
#include "attach/AttachmentLists.h"

#include "attach/AttachmentImages.h"
#include "store/LibraryWriter.h"
#include "support/TestLibrary.h"

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

using namespace zuva;
using Kind = LibraryWriter::AttachmentKind;

namespace {

// Reduces rows to their names, so a list's content and order can be compared in one step.
QStringList names(const QList<AttachmentRow> &rows)
{
    QStringList out;
    for (const AttachmentRow &row : rows)
        out << row.name;
    return out;
}

} // namespace

TEST(AttachmentLists, FillsTheThreeListsAndSortsByNameOrInput)
{
    TestLibrary lib;
    LibraryWriter w(lib.db);
    const qint64 section = w.addSection({"书", w.addFolder(0, "根")}, {.caption = "书"});
    w.addAttachment(section, {.kind = Kind::Voice, .name = "b.wav", .flag = "2"});
    w.addAttachment(section, {.kind = Kind::NoteCard, .name = "乙"});
    w.addAttachment(section, {.kind = Kind::NoteCard, .name = "甲"});
    w.addAttachment(section, {.kind = Kind::Material, .name = "x", .flag = "2"});
    // A row of an unknown kind belongs to no list; a NULL name shows as an empty caption.
    lib.db.execute("INSERT INTO Affix (ArticleID, Type1, Name1) VALUES (?, '9', 'odd')", {section});
    lib.db.execute("INSERT INTO Affix (ArticleID, Type1, Name1, Content) VALUES (?, '3', '', NULL)",
                   {section});

    AttachmentLists lists(lib.db);
    // Six rows exist, but refresh counts five: the row of kind '9' is in no list, while the kind
    // '3' row with an empty name still counts.
    EXPECT_EQ(lists.refresh(section), 5);
    // Although the recording was added first, it comes after the two cards; the cards keep their
    // input order of 乙 then 甲.
    EXPECT_EQ(names(lists.rows(AttachmentLists::Notes)), QStringList({"乙", "甲", "b.wav"}));
    EXPECT_EQ(names(lists.rows(AttachmentLists::Materials)), QStringList({"x"}));
    EXPECT_EQ(names(lists.rows(AttachmentLists::Guides)), QStringList({""}));
    lists.setOrder(AttachmentLists::Order::Name);
    // Sorting by name moves 甲 ahead of 乙, and the recording stays last in both orders.
    EXPECT_EQ(names(lists.rows(AttachmentLists::Notes)), QStringList({"甲", "乙", "b.wav"}));
    lists.setOrder(AttachmentLists::Order::Input);
    EXPECT_EQ(names(lists.rows(AttachmentLists::Notes)), QStringList({"乙", "甲", "b.wav"}));

    EXPECT_EQ(AttachmentLists::tabCaption(AttachmentLists::Notes, 3), "笔记卡片 3 ");
    EXPECT_EQ(AttachmentLists::tabCaption(AttachmentLists::Guides, 0), "写作指南 0 ");
    // Section 0 has no rows, and the lists from the previous refresh are emptied rather than kept.
    EXPECT_EQ(lists.refresh(0), 0);
    EXPECT_TRUE(lists.rows(AttachmentLists::Notes).isEmpty());

    // A recording opens itself; a card is found by the name box, not by the selection.
    lists.refresh(section);
    // In input order, the card at index 0 is 乙; the test then asks for 甲, which shows the name box
    // and not this row decides which card opens.
    const AttachmentRow card = lists.rows(AttachmentLists::Notes).at(0);
    const AttachmentRow voice = lists.rows(AttachmentLists::Notes).at(2);
    EXPECT_EQ(lists.openNoteCard(&voice, "甲").what, AttachmentLists::Opening::File);
    const auto opening = lists.openNoteCard(&card, "甲");
    EXPECT_EQ(opening.what, AttachmentLists::Opening::Editor);
    EXPECT_EQ(opening.row.name, "甲");
    EXPECT_EQ(opening.mode, 1);
    EXPECT_EQ(lists.openNoteCard(nullptr, "甲").what, AttachmentLists::Opening::Nothing);
    EXPECT_EQ(lists.openNoteCard(&card, "无").what, AttachmentLists::Opening::NotFound);
}

TEST(AttachmentLists, ListCellsAndPages)
{
    DocumentAttachment row;
    row.id = 7;
    row.sectionId = 3;
    row.kind = "4";
    row.flag = "2";
    row.name = "录音";
    row.sectionCaption = "第一章";
    row.documentName = "书";
    row.folderCaption = "根";
    // The expected cells run: name, section caption, the kind's caption, document name, folder
    // caption, section id, kind, id and flag.
    EXPECT_EQ(affixListCells(row),
              QStringList({"录音", "第一章", "录音记录", "书", "根", "3", "4", "7", "2"}));
    struct Case
    {
        QString kind;
        int page;
    };
    // Kind "1" maps to page 0, "2" to 1 and "3" to 2; the recording kind "4" and any unknown kind
    // also land on page 0.
    for (const Case &c :
         {Case {"1", 0}, Case {"2", 1}, Case {"3", 2}, Case {"4", 0}, Case {"x", 0}})
        EXPECT_EQ(pageOfKind(c.kind), c.page) << qPrintable(c.kind);
}

TEST(AttachmentImages, AreDrawnAtTheAskedScaleAndDifferByKind)
{
    QList<QImage> images;
    // A 32×32 icon at scale 2.0 must come back as 64×64 with a device pixel ratio of 2, a centre
    // pixel that is not transparent, and pixels unlike each icon drawn before it.
    for (int index = 0; index <= 4; ++index) {
        const QPixmap pm = AttachmentImages::icon(index).pixmap(QSize(32, 32), 2.0);
        EXPECT_EQ(pm.size(), QSize(64, 64)) << index; // drawn for 200 %, not scaled up
        EXPECT_EQ(pm.devicePixelRatio(), 2.0) << index;
        const QImage image = pm.toImage();
        EXPECT_NE(image.pixelColor(32, 32).alpha(), 0) << "drawn, not blank: " << index;
        for (const QImage &other : images)
            EXPECT_NE(image, other) << index;
        images.append(image);
    }
}
