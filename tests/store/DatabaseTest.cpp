/*
 * Tests the database layer: how Connection reports files it cannot open, how Query finds fields by
 * plain, qualified and alias names, cursor moves, bookmarks and filters, editing rows of one
 * table, the schema's views and version row, and Transaction commit and rollback. Each test uses a
 * fresh TestLibrary, fills it through LibraryWriter or plain SQL, and reads the result back
 * through Query.
 */
#include "common/ConnectionString.h"
#include "store/LibraryWriter.h"
#include "support/ErrorOf.h"
#include "support/TestLibrary.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace zuva;

TEST(Database, ReportsWhatIsWrongWithTheFile)
{
    TestLibrary lib;
    lib.db.close();
    const QString notDb = lib.dir.filePath("notdb");
    QFile f(notDb);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 8192 bytes of 'x' have no SQLite header, which should give the "不是数据库" message.
    f.write(QByteArray(8192, 'x'));
    f.close();

    // A database whose pages are overwritten in the middle.
    const QString damaged = lib.dir.filePath("damaged.db");
    {
        Connection db(JetConnectionString(damaged));
        Connection::createFile(damaged);
        Schema::create(db);
        LibraryWriter writer(db);
        // 200 captions of 300 characters each, about 60,000 characters, make the file long enough
        // that the write at 3 * 4096 = 12288 falls inside it.
        for (int i = 0; i < 200; ++i)
            writer.addFolder(0, QString(300, QChar(u'a' + i % 26)));
    }
    QFile d(damaged);
    ASSERT_TRUE(d.open(QIODevice::ReadWrite));
    d.seek(3 * 4096);
    d.write(QByteArray(64, '\xEE')); // a b-tree page header
    d.close();

    const struct
    {
        QString path;
        const char *says;
    } cases[] = {
        {lib.dir.filePath("missing.db"), "不存在"},
        {notDb, "不是数据库"},
        {damaged, "已损坏"},
    };
    // Each message must name both the problem and the file's path, and the connection must stay
    // closed.
    for (const auto &c : cases) {
        Connection db(JetConnectionString(c.path));
        const QString message = errorOf([&] { db.open(); });
        EXPECT_TRUE(message.contains(c.says)) << qPrintable(message);
        EXPECT_TRUE(message.contains(c.path)) << qPrintable(message);
        EXPECT_FALSE(db.isOpen());
    }

    Connection good(JetConnectionString(lib.path));
    Query q(good);
    // SQLite's own error text reaches the message for an unknown table and, below, for an unknown
    // column.
    EXPECT_TRUE(errorOf([&] { q.open("SELECT * FROM NoSuchTable"); }).contains("no such table"));
    q.open("SELECT * FROM Article");
    EXPECT_TRUE(errorOf([&] { q.field("NoSuchColumn"); }).contains("no such column"));
}

TEST(Database, ReadsFieldsByPlainQualifiedAndAliasNames)
{
    TestLibrary lib;
    LibraryWriter writer(lib.db);
    const int folder = writer.addFolder(0, "小说");
    // The name holds both quote kinds and is bound as a parameter.
    const int id = writer.addSection({"O'Brien's \"story\"", folder, "短篇", "1", {}},
                                     {.caption = "第一章", .body = QByteArray("x")});

    Query q(lib.db);
    q.open("SELECT * FROM ArticleFiles WHERE Name1=?", {"O'Brien's \"story\""});
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field("ID").asInteger(), id);
    // The same view column resolves by table-qualified name and, below, by view-and-table name.
    // The folder caption is reached through its own qualifier.
    EXPECT_EQ(q.field("Article.Caption").asString(), "第一章");
    EXPECT_EQ(q.field("ArticleFolder.Caption").asString(), "小说");
    EXPECT_EQ(q.field("ArticleFiles.Article.Caption").asString(), "第一章");

    q.open("SELECT Article.Caption, ArticleFolder.Caption AS vFolderName FROM Article "
           "INNER JOIN ArticleFolder ON Article.vFolder = ArticleFolder.ID");
    EXPECT_EQ(q.field("vFolderName").asString(), "小说");
    EXPECT_EQ(q.field("Article.Caption").asString(), "第一章");
    // Field lookup ignores case, so "caption" finds Article.Caption.
    EXPECT_TRUE(q.hasField("caption"));
    EXPECT_FALSE(q.hasField("Tital"));

    q.open("SELECT Content, Date1, Deleteable FROM Article");
    EXPECT_TRUE(q.field("Date1").isNull());
    // A NULL field reads as 0 when taken as an integer.
    EXPECT_EQ(q.field("Date1").asInteger(), 0);
    EXPECT_TRUE(q.field("Deleteable").asBoolean());
    EXPECT_FALSE(q.field("Content").asBytes().isEmpty());
}

TEST(Database, CursorBookmarksAndFilter)
{
    TestLibrary lib;
    LibraryWriter writer(lib.db);
    for (int id : {-1, 5, 7, 5})
        lib.db.execute("INSERT INTO Config (ArticleID, Editer) VALUES (?, ?)",
                       {id == 5 && writer.addFolder(0, "x") > 1 ? 9 : id, QString::number(id)});
    Query q(lib.db);
    q.open("SELECT * FROM config ORDER BY rowid");
    EXPECT_EQ(q.recordCount(), 4);
    q.next();
    // The bookmark is taken on the second row. After the loop walks past the last row, reading a
    // field throws until gotoBookmark returns to it.
    const Query::Bookmark mark = q.bookmark();
    const QString at = q.field("Editer").asString();
    for (q.first(); !q.eof(); q.next()) { }
    EXPECT_THROW(q.field("Editer"), Error);
    q.gotoBookmark(mark);
    EXPECT_EQ(q.field("Editer").asString(), at);

    // Filtering keeps only matching rows of the opened result. No match leaves the query empty and
    // at eof, and clearFilter brings back all 4 rows.
    q.filter("ArticleID", 7);
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field("ArticleID").asInteger(), 7);
    q.filter("ArticleID", 12345);
    EXPECT_TRUE(q.isEmpty());
    EXPECT_TRUE(q.eof());
    q.clearFilter();
    EXPECT_EQ(q.recordCount(), 4);
}

TEST(Database, EditsAppendsAndDeletesRowsOfOneTable)
{
    TestLibrary lib;
    Query q(lib.db);
    // The table name is given in lower case, and the WHERE clause binds its value.
    q.openTable("article", "Name1=?", {"doc"});
    EXPECT_TRUE(q.isEmpty());
    q.append();
    q.setField("Name1", "doc");
    q.setField("vFolder", 1);
    q.setField("Caption", "it's");
    // post inserts the row and reads it back, so the new ID and column defaults such as Outflag
    // become visible.
    q.post();
    const int id = q.field("ID").asInteger();
    EXPECT_GT(id, 0);
    EXPECT_TRUE(q.field("Outflag").asBoolean()) << "defaults read back";

    q.edit();
    q.setField("Tital", "标题");
    // This post updates only Tital; the Caption written earlier stays.
    q.post();
    Query check(lib.db);
    check.open("SELECT Tital, Caption FROM Article WHERE ID=?", {id});
    EXPECT_EQ(check.field("Tital").asString(), "标题");
    EXPECT_EQ(check.field("Caption").asString(), "it's");

    q.deleteRow();
    EXPECT_TRUE(q.isEmpty());
    check.open("SELECT * FROM Article");
    EXPECT_TRUE(check.isEmpty());
    // A table name carrying SQL raises Error instead of running.
    EXPECT_THROW(q.openTable("Article; DROP TABLE Affix"), Error);
    // execute returns the number of changed rows, here 0 because Affix is empty.
    EXPECT_EQ(lib.db.execute("UPDATE Affix SET flag='2' WHERE Type1='4'"), 0);
}

TEST(Database, SchemaHoldsItsViewsAndVersion)
{
    TestLibrary lib;
    LibraryWriter writer(lib.db);
    const int folder = writer.addFolder(0, "根");
    const LibraryWriter::Document doc {"文档", folder, "", "1", {}};
    const int root = writer.addSection(doc, {.caption = "文档"});
    writer.addSection(doc, {.pid = root, .order = 1, .caption = "一"});
    writer.addSection({"另一个", folder, "", "1", {}}, {.caption = "另一个"});

    Query q(lib.db);
    // Three sections in two documents give two rows in this view.
    q.open("SELECT * FROM ArticleNameFolder ORDER BY Name1");
    EXPECT_EQ(q.recordCount(), 2);
    q.open("SELECT * FROM ZUVAVersion");
    EXPECT_EQ(q.field("Version").asString(), "16.18.001");
    EXPECT_EQ(q.field("Edit_Buffer_Size").asInteger(), 100000);
    // Two rows with the same ArticleID in one statement break the one-row rule and throw.
    EXPECT_THROW(lib.db.execute("INSERT INTO Config (ArticleID) VALUES (-1), (-1)"), Error)
        << "one settings row per document";
}

TEST(Database, TransactionCommitsOrLeavesTheDatabaseAsItWas)
{
    TestLibrary lib;
    // Each count opens its own Query, so it always sees what is committed on the connection.
    auto folders = [&] {
        Query q(lib.db);
        q.open("SELECT COUNT(*) FROM ArticleFolder");
        return q.field(0).asInteger();
    };
    auto addFolder = [&](const QString &caption) {
        lib.db.execute("INSERT INTO ArticleFolder (PID, Caption) VALUES (0, ?)", {caption});
    };
    {
        Transaction transaction(lib.db);
        addFolder("甲");
        transaction.commit();
    }
    EXPECT_EQ(folders(), 1);

    // A failure half way: the first row goes back with the rest.
    EXPECT_THROW(
        {
            Transaction transaction(lib.db);
            addFolder("乙");
            lib.db.execute("INSERT INTO NoSuchTable VALUES (1)");
            transaction.commit();
        },
        DatabaseError);
    // Leaving the block by exception undid 乙 along with the failed insert.
    EXPECT_EQ(folders(), 1);
    {
        // Destroyed without commit, so 丙 is rolled back.
        Transaction uncommitted(lib.db);
        addFolder("丙");
    }
    EXPECT_EQ(folders(), 1);

    // The connection is usable for the next transaction.
    Transaction again(lib.db);
    addFolder("丁");
    again.commit();
    // 甲 and 丁 are the only folders kept.
    EXPECT_EQ(folders(), 2);
}
