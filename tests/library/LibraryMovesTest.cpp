#include "library/LibraryMoves.h"

#include "outline/SectionTree.h"
#include "store/LibraryWriter.h"
#include "support/ErrorOf.h"
#include "support/TestLibrary.h"

#include <QStandardItemModel>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace zuva;

class LibraryMovesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LibraryWriter writer(lib.db);
        top = writer.addFolder(0, u"顶层"_qs);
        a = writer.addFolder(top, u"甲"_qs);
        aChild = writer.addFolder(a, u"甲子"_qs);
        b = writer.addFolder(top, u"乙"_qs);
        const qint64 root = writer.addSection({u"文档"_qs, a}, {.caption = u"一"_qs});
        writer.addSection({u"文档"_qs, a}, {.pid = root, .order = 1, .caption = u"二"_qs});
        writer.addSection({u"文档"_qs, a}, {.pid = root, .order = 2, .caption = u"三"_qs});
        writer.addSection({u"别的"_qs, a}, {.caption = u"别"_qs});
        writer.addSection({u"文档"_qs, b}, {.caption = u"旧的"_qs});
    }
    QStringList captionsIn(qint64 folder)
    {
        Query q(lib.db);
        q.open(u"SELECT Caption FROM Article WHERE vFolder=? ORDER BY Caption"_qs, {folder});
        QStringList captions;
        for (q.first(); !q.eof(); q.next())
            captions.append(q.field(u"Caption"_qs).asString());
        return captions;
    }
    qint64 parentOf(qint64 folder)
    {
        Query q(lib.db);
        q.open(u"SELECT PID FROM ArticleFolder WHERE ID=?"_qs, {folder});
        return q.field(u"PID"_qs).asLargeInt();
    }
    TestLibrary lib;
    qint64 top = 0, a = 0, aChild = 0, b = 0;
};

TEST_F(LibraryMovesTest, MovesEveryRowOfTheDocumentAndNothingElse)
{
    EXPECT_EQ(documentRowCount(lib.db, u"文档"_qs, a), 3);
    EXPECT_EQ(moveDocument(lib.db, u"文档"_qs, a, top, false), 3);
    EXPECT_EQ(captionsIn(a), QStringList({u"别"_qs}));
    EXPECT_EQ(captionsIn(top).size(), 3);
    EXPECT_EQ(moveDocument(lib.db, u"没有"_qs, a, top, true), 0);
}

TEST_F(LibraryMovesTest, ReplacingRemovesTheSameNamedDocumentFirst)
{
    EXPECT_EQ(moveDocument(lib.db, u"文档"_qs, a, b, true), 3);
    EXPECT_EQ(documentRowCount(lib.db, u"文档"_qs, b), 3);
    EXPECT_FALSE(captionsIn(b).contains(u"旧的"_qs));
    // A document that has gone replaces nothing.
    EXPECT_EQ(moveDocument(lib.db, u"文档"_qs, a, b, true), 0);
    EXPECT_EQ(documentRowCount(lib.db, u"文档"_qs, b), 3);
}

TEST_F(LibraryMovesTest, AFailureHalfWayMovesAndRemovesNothing)
{
    // A rule of the user's own tools that the moved rows break once the old ones are gone.
    LibraryWriter(lib.db).addSection({u"第三"_qs, b}, {.caption = u"三"_qs});
    ASSERT_EQ(sqlite3_exec(lib.db.handle(),
                           "CREATE UNIQUE INDEX OneCaption ON Article(vFolder, Caption)", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    EXPECT_FALSE(errorOf([&] { moveDocument(lib.db, u"文档"_qs, a, b, true); }).isEmpty());
    EXPECT_EQ(documentRowCount(lib.db, u"文档"_qs, a), 3);
    EXPECT_EQ(captionsIn(b), QStringList({u"三"_qs, u"旧的"_qs}));
}

TEST_F(LibraryMovesTest, AFolderMovesWithItsSubtreeButNeverIntoIt)
{
    EXPECT_FALSE(errorOf([&] { moveFolder(lib.db, a, aChild); }).isEmpty());
    EXPECT_FALSE(errorOf([&] { moveFolder(lib.db, a, a); }).isEmpty());
    EXPECT_EQ(parentOf(a), top);
    EXPECT_FALSE(errorOf([&] { moveFolder(lib.db, 9999, b); }).isEmpty());

    moveFolder(lib.db, a, b);
    EXPECT_EQ(parentOf(a), b);
    EXPECT_EQ(parentOf(aChild), a);
    EXPECT_FALSE(errorOf([&] { moveFolder(lib.db, b, aChild); }).isEmpty());
}

TEST_F(LibraryMovesTest, AMovedFolderLoadsUnderItsNewParent)
{
    // 甲 (order 0) goes under a folder that is read after it.
    LibraryWriter writer(lib.db);
    const qint64 late = writer.addFolder(top, u"丙"_qs, 5);
    const qint64 lateChild = writer.addFolder(late, u"丙子"_qs, 6);
    moveFolder(lib.db, a, lateChild);

    SectionTree tree(lib.db);
    tree.LoadTree(u"ArticleFolder"_qs, SectionTree::ByNameOnly,
                  QString::fromUtf8(Schema::folderTreeName));
    QStringList path;
    for (QModelIndex at = tree.nodeWithId(aChild); at.isValid(); at = at.parent())
        path.prepend(at.data().toString());
    EXPECT_EQ(path, QStringList({u"顶层"_qs, u"丙"_qs, u"丙子"_qs, u"甲"_qs, u"甲子"_qs}));
    for (const QModelIndex &node : tree.treeOrder())
        EXPECT_FALSE(node.data(SectionTree::PositionErrorRole).toBool());
}

TEST(LibraryDrops, RefuseTheOwnFolderAndTheOwnSubtree)
{
    EXPECT_FALSE(acceptsDocumentDrop(3, 3));
    EXPECT_TRUE(acceptsDocumentDrop(3, 4));

    QStandardItemModel tree;
    const auto node = [](qint64 id) {
        auto *item = new QStandardItem(QString::number(id));
        item->setData(id, SectionTree::IdRole);
        return item;
    };
    QStandardItem *top = node(1);
    QStandardItem *a = node(2);
    QStandardItem *aChild = node(3);
    a->appendRow(aChild);
    top->appendRow(a);
    top->appendRow(node(4));
    tree.appendRow(top);
    const QModelIndex topIndex = tree.index(0, 0);
    const QModelIndex aIndex = tree.index(0, 0, topIndex);
    const QModelIndex childIndex = tree.index(0, 0, aIndex);
    const QModelIndex bIndex = tree.index(1, 0, topIndex);

    EXPECT_FALSE(acceptsFolderDrop(2, aIndex));
    EXPECT_FALSE(acceptsFolderDrop(2, childIndex));
    EXPECT_TRUE(acceptsFolderDrop(2, bIndex));
    EXPECT_TRUE(acceptsFolderDrop(2, topIndex));
    EXPECT_FALSE(acceptsFolderDrop(1, bIndex)); // a lone top folder cannot move
    EXPECT_FALSE(acceptsFolderDrop(2, QModelIndex()));
}
