#include "outline/SectionTree.h"

#include "common/Limits.h"
#include "store/LibraryWriter.h"
#include "support/TestLibrary.h"

#include <gtest/gtest.h>

using namespace zuva;

namespace {

// Rows inserted as given (ID in insertion order), so tests can misplace them at will.
struct Row
{
    int pid;
    int order;
    const char *caption;
    bool outflag = true;
    bool attachment = false;
};

struct Fixture
{
    explicit Fixture(const QList<Row> &rows, const QString &name = QStringLiteral("书"))
    {
        LibraryWriter writer(lib.db);
        folder = writer.addFolder(0, "根");
        for (const Row &r : rows) {
            LibraryWriter::Section s;
            s.pid = r.pid;
            s.order = r.order;
            s.caption = QString::fromUtf8(r.caption);
            s.outflag = r.outflag;
            const int id = writer.addSection({name, folder, "", "1", {}}, s);
            if (r.attachment)
                writer.addAttachment(id, {LibraryWriter::AttachmentKind::NoteCard, "卡片", "x"});
        }
    }
    // "text(image)" per node in tree order, indented by depth.
    QStringList shape(SectionTree &tree)
    {
        QStringList out;
        for (const QModelIndex &node : tree.treeOrder()) {
            int depth = 0;
            for (QModelIndex p = node.parent(); p.isValid(); p = p.parent())
                ++depth;
            out.append(QString(depth, u'.') + node.data().toString() + u'('
                       + QString::number(node.data(SectionTree::ImageRole).toInt()) + u')');
        }
        return out;
    }
    TestLibrary lib;
    int folder = 0;
};

const QString marker = QStringLiteral("#%位置错误，请选择修复或删除。%#");

} // namespace

TEST(SectionTree, HangsRowsUnderTheirParentsWithImages)
{
    Fixture f({{0, 0, "根节"},
               {1, 1, "子", true, false},
               {2, 2, "孙", true, true},
               {1, 3, "不参与", false, false},
               {1, 4, "不参与有附件", false, true}});
    SectionTree tree(f.lib.db);
    QList<int> firstIds;
    const QModelIndex first
        = tree.LoadTree("Article", f.folder, "书", [&](int id) { firstIds.append(id); });
    EXPECT_EQ(f.shape(tree),
              QStringList({"根节(0)", ".子(3)", "..孙(9)", ".不参与(10)", ".不参与有附件(11)"}));
    EXPECT_EQ(firstIds, QList<int>({1}));
    EXPECT_EQ(SectionTree::idOf(first), 1);
    EXPECT_EQ(tree.idList(), QStringList({"1", "2", "3", "4", "5"}));
    const QModelIndex child = tree.nodeWithId(2);
    EXPECT_EQ(child.data(SectionTree::SelectedImageRole).toInt(), 4);
    EXPECT_EQ(first.data(SectionTree::SelectedImageRole).toInt(), 0);
    for (int id = 2; id <= 5; ++id)
        EXPECT_EQ(tree.NodeImageIndex(id),
                  tree.nodeWithId(id).data(SectionTree::ImageRole).toInt());

    ASSERT_TRUE(tree.GotoNodeRow(tree.nodeWithId(3)));
    EXPECT_EQ(tree.query().field("Caption").asString(), "孙");
    EXPECT_TRUE(tree.query().field("Content").isNull()) << "bodies are read by ID, not held";
    EXPECT_FALSE(tree.GotoNodeRow({}));
}

TEST(SectionTree, MarksRowsWhoseParentIsNotYetLoaded)
{
    const struct
    {
        const char *what;
        QList<Row> rows;
        QStringList shape;
        QList<int> firstIds;
    } cases[] = {
        {"empty document", {}, {}, {}},
        {"child sorts before its parent",
         {{0, 0, "根"}, {3, 2, "子"}, {1, 3, "父"}},
         {"根(0)", "." + marker + "(3)", ".父(3)"},
         {1}},
        {"parent does not exist",
         {{0, 0, "根"}, {99, 1, "孤"}},
         {"根(0)", "." + marker + "(3)"},
         {1}},
        {"first row has a parent", {{2, -1, "早"}, {0, 0, "根"}}, {marker + "(3)", "根(0)"}, {1}},
        {"two roots", {{0, 0, "甲"}, {0, 1, "乙"}}, {"甲(0)", "乙(0)"}, {1}},
    };
    for (const auto &c : cases) {
        Fixture f(c.rows);
        SectionTree tree(f.lib.db);
        QList<int> firstIds;
        tree.LoadTree("Article", f.folder, "书", [&](int id) { firstIds.append(id); });
        EXPECT_EQ(f.shape(tree), c.shape) << c.what;
        EXPECT_EQ(firstIds, c.firstIds) << c.what;
    }
}

TEST(SectionTree, RepairMovesTheNodeUnderItsParent)
{
    Fixture f({{0, 0, "根"}, {3, 1, "孙"}, {4, 2, "子"}, {1, 3, "父"}, {77, 4, "孤"}});
    SectionTree tree(f.lib.db);
    tree.LoadTree("Article", f.folder, "书");
    // 孙 (parent 子) and 子 (parent 父) both arrive early; 孤 has no parent at all.
    EXPECT_EQ(f.shape(tree),
              QStringList({"根(0)", "." + marker + "(3)", "." + marker + "(3)", ".父(3)",
                           "." + marker + "(3)"}));
    const QModelIndex from = tree.firstNode();
    QModelIndex bad = tree.findNode(from, marker, true);
    bad = tree.repairNode(bad);
    ASSERT_TRUE(bad.isValid());
    EXPECT_EQ(bad.data().toString(), "孙");
    bad = tree.repairNode(tree.findNode(tree.firstNode(), marker, true));
    ASSERT_TRUE(bad.isValid());
    EXPECT_EQ(f.shape(tree),
              QStringList({"根(0)", ".父(3)", "..子(3)", "...孙(3)", "." + marker + "(3)"}));
    const QModelIndex orphan = tree.findNode(tree.firstNode(), marker, true);
    EXPECT_FALSE(tree.repairNode(orphan).isValid()) << "no parent: nothing changes";
    EXPECT_EQ(tree.treeOrder().size(), 5);
}

TEST(SectionTree, RepairNeverMovesANodeIntoItsOwnBranch)
{
    // 甲 names 乙 as its parent, but 乙 hangs below 甲.
    Fixture f({{0, 0, "根"}, {3, 1, "甲"}, {2, 2, "乙"}});
    SectionTree tree(f.lib.db);
    tree.LoadTree("Article", f.folder, "书");
    EXPECT_EQ(f.shape(tree), QStringList({"根(0)", "." + marker + "(3)", "..乙(3)"}));
    EXPECT_FALSE(tree.repairNode(tree.nodeWithId(2)).isValid());
    EXPECT_EQ(tree.treeOrder().size(), 3);
}

TEST(SectionTree, FindsTitlesInTreeOrderWithoutWrapping)
{
    Fixture f({{0, 0, "Root"},
               {1, 1, "Alpha one"},
               {2, 2, "alpha deep"},
               {1, 3, "Beta"},
               {1, 4, "Alpha two"}});
    SectionTree tree(f.lib.db);
    tree.LoadTree("Article", f.folder, "书");
    QModelIndex at = tree.firstNode();
    QStringList walked;
    while ((at = tree.findNode(at, "Alpha", true)).isValid())
        walked.append(at.data().toString());
    EXPECT_EQ(walked, QStringList({"Alpha one", "Alpha two"})) << "case-sensitive, no wrap";

    const QModelIndex last = tree.nodeWithId(5);
    EXPECT_EQ(tree.findNode(last, "alpha", false).data().toString(), "alpha deep")
        << "found inside a branch";
    EXPECT_FALSE(tree.findNode(last, "Alpha two", true).isValid()) << "never the node itself";
    EXPECT_FALSE(tree.findNode(tree.firstNode(), "Root", false).isValid());
    EXPECT_FALSE(tree.findNode(tree.firstNode(), "", true).isValid());
    EXPECT_FALSE(tree.findNode({}, "Alpha", true).isValid());
}

TEST(SectionTree, LoadsTheFolderTreeAndNamesWithQuotes)
{
    TestLibrary lib;
    LibraryWriter writer(lib.db);
    const int top = writer.addFolder(0, "顶层");
    writer.addFolder(writer.addFolder(top, "一"), "二");
    lib.db.execute(
        "INSERT INTO ArticleFolder (PID, Order1, Name1, Caption) VALUES (0, 0, '别的树', 'x')");
    SectionTree folders(lib.db);
    int calls = 0;
    folders.LoadTree("ArticleFolder", SectionTree::ByNameOnly, "文件根目录", [&](int) { ++calls; });
    Fixture shape({});
    EXPECT_EQ(shape.shape(folders), QStringList({"顶层(0)", ".一(3)", "..二(3)"}));
    EXPECT_EQ(calls, 0) << "folder trees load no settings";

    const QString quoted = "O'Neil's ''book''";
    Fixture q({{0, 0, "根"}, {1, 1, "章"}}, quoted);
    SectionTree tree(q.lib.db);
    tree.LoadTree("Article", q.folder, quoted);
    EXPECT_EQ(tree.treeOrder().size(), 2);
    EXPECT_THROW(tree.LoadTree("Affix", 1, "x"), Error);
}

TEST(SectionTree, DeepChainsLoadWithoutRecursionAndAreCutAtTheBound)
{
    // Each section the child of the one before: 50,000 levels, as a hostile file has them.
    TestLibrary lib;
    lib.db.execute("INSERT INTO Article (ID, PID, Order1, Caption, Name1, vFolder) WITH RECURSIVE "
                   "c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c LIMIT 50000) "
                   "SELECT x, x-1, x, 'n' || x, '书', 1 FROM c");
    SectionTree tree(lib.db);
    tree.LoadTree("Article", 1, "书");
    const QList<QModelIndex> order = tree.treeOrder();
    ASSERT_EQ(order.size(), 50000);
    int deepest = 0;
    int marked = 0;
    for (const QModelIndex &node : order) {
        int depth = 0;
        for (QModelIndex p = node.parent(); p.isValid(); p = p.parent())
            ++depth;
        deepest = qMax(deepest, depth);
        marked += node.data(SectionTree::PositionErrorRole).toBool() ? 1 : 0;
    }
    EXPECT_EQ(deepest, Limits::maxTreeDepth);
    EXPECT_EQ(marked, 49) << "every 1,001st level starts again under the first row";
    EXPECT_FALSE(tree.nodeWithId(1001).data(SectionTree::PositionErrorRole).toBool());
    const QModelIndex cut = tree.findNode(tree.firstNode(), marker, true);
    EXPECT_EQ(SectionTree::idOf(cut), 1002);
    EXPECT_FALSE(tree.repairNode(cut).isValid()) << "a repair may not rebuild the chain";
    EXPECT_TRUE(tree.nodeWithId(50000).isValid());
    tree.clear();
}

TEST(SectionTree, IdsKeepAll64Bits)
{
    // Cut to 32 bits, 4294967301 reads as 5 and its child would hang under the root.
    const qint64 big = (qint64(1) << 32) + 5;
    TestLibrary lib;
    lib.db.execute("INSERT INTO Article (ID, PID, Order1, Caption, Name1, vFolder) VALUES "
                   "(5, 0, 0, '根', '书', ?), (?, 5, 1, '大', '书', ?), (7, ?, 2, '孙', '书', ?)",
                   {big, big, big, big, big});
    SectionTree tree(lib.db);
    QList<qint64> first;
    tree.LoadTree("Article", big, "书", [&](qint64 id) { first.append(id); });
    Fixture shape({});
    EXPECT_EQ(shape.shape(tree), QStringList({"根(0)", ".大(3)", "..孙(3)"}));
    EXPECT_EQ(first, QList<qint64>({5}));
    EXPECT_EQ(SectionTree::idOf(tree.nodeWithId(big)), big);
    EXPECT_EQ(tree.idList(), QStringList({"5", "4294967301", "7"}));
}
