// Document databases made to hurt the reader: what the file defines may be read, never run.

#include "common/ConnectionString.h"
#include "store/DataSource.h"
#include "store/LibraryWriter.h"
#include "support/ErrorOf.h"
#include "support/ScopedEnv.h"
#include "support/TestLibrary.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace zuva;

namespace {

// A library with one section, changed by `statements`, then closed.
struct Hostile
{
    // The generation lets the trigger test start from an old file that DataSource must upgrade.
    explicit Hostile(const QStringList &statements,
                     Schema::Generation generation = Schema::Generation::Current)
        : lib(generation)
    {
        LibraryWriter writer(lib.db);
        const qint64 folder = writer.addFolder(0, "根");
        section = writer.addSection({"书", folder, "", "1", {}}, {.caption = "第一节"});
        // The voice row starts with flag "1", so an upgrade changes it to "2".
        writer.addAttachment(section, {LibraryWriter::AttachmentKind::Voice, "a.wav", "RIFF", "1"});
        // Straight to the engine: the layer would drop one trigger while making the next.
        for (const QString &sql : statements) {
            char *error = nullptr;
            // The statements run on the raw handle. SQLite allocates the error text, sqlite3_free
            // releases it, and any error fails the test with the statement printed.
            sqlite3_exec(lib.db.handle(), sql.toUtf8().constData(), nullptr, nullptr, &error);
            EXPECT_EQ(error, nullptr) << error << "\n" << qPrintable(sql);
            sqlite3_free(error);
        }
        // Closed so that each test opens the file through its own Connection.
        lib.db.close();
    }
    TestLibrary lib;
    qint64 section = 0;
};

} // namespace

TEST(HostileDatabase, DocumentTablesMustBePlainTablesWithTheColumnsRead)
{
    const struct
    {
        const char *what;
        QStringList statements;
        const char *says; // empty: opens
    } cases[] = {
        {"a view named Article",
         {"DROP TABLE Article",
          "CREATE VIEW Article AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) "
          "SELECT x AS ID, 0 AS PID FROM c"},
         "不是普通的数据表"},
        {"a virtual table named Affix",
         {"DROP TABLE Affix",
          "CREATE VIRTUAL TABLE Affix USING fts5(ID, ArticleID, \"Index\", Type1, Name1, "
          "Content, flag, flag1)"},
         "不是普通的数据表"},
        {"a column missing",
         {"DROP TABLE Config", "CREATE TABLE Config (ArticleID INTEGER, Editer TEXT)"},
         "缺少列 ContentFont"},
        {"a column computed on every read",
         {"DROP TABLE ArticleFolder",
          "CREATE TABLE ArticleFolder (ID INTEGER PRIMARY KEY, PID, Order1, Name1, "
          "Caption AS (hex(zeroblob(1000))))"},
         "计算列"},
        {"a missing table is left to the statement that needs it", {"DROP TABLE Config"}, ""},
    };
    // Where a message is expected, open must fail with it and leave the connection closed. The
    // missing-table case must open without any message.
    for (const auto &c : cases) {
        Hostile h(c.statements);
        Connection db(JetConnectionString(h.lib.path));
        const QString message = errorOf([&] { db.open(); });
        if (*c.says) {
            EXPECT_TRUE(message.contains(QString::fromUtf8(c.says)))
                << c.what << ": " << qPrintable(message);
            EXPECT_FALSE(db.isOpen()) << c.what;
        } else {
            EXPECT_TRUE(message.isEmpty()) << c.what << ": " << qPrintable(message);
        }
    }
}

TEST(HostileDatabase, TheFilesOwnViewsAreNeverRun)
{
    // Replaces the file's two views with ones that would yield 200,000 rows or a 50,000,000-byte
    // value.
    Hostile h(
        {"DROP VIEW main.ArticleFiles",
         "CREATE VIEW main.ArticleFiles AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT "
         "x+1 FROM c LIMIT 200000) SELECT x AS ID, 'x' AS Name1, 0 AS vFolder, '' AS "
         "\"Article.Caption\", '' AS \"ArticleFolder.Caption\" FROM c",
         "DROP VIEW main.ArticleNameFolder",
         "CREATE VIEW main.ArticleNameFolder AS SELECT zeroblob(50000000) AS Name1, 1 AS vFolder"});
    Connection db(JetConnectionString(h.lib.path));
    Query q(db);
    q.open("SELECT * FROM ArticleFiles");
    // One row carrying the real section's id and caption shows that the reader's own view
    // definitions answered, not the file's.
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field("ID").asLargeInt(), h.section);
    EXPECT_EQ(q.field("Article.Caption").asString(), "第一节");
    q.open("SELECT Name1 FROM ArticleNameFolder");
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field("Name1").asString(), "书");
}

TEST(HostileDatabase, AStatementPastItsBudgetIsEndedWithAMessage)
{
    Hostile h({});
    // Sets a one-second budget, so the unbounded recursive query below is stopped with a message
    // naming 1 second.
    ScopedEnv budget("ZUVA_MAX_STATEMENT_SECONDS", "1");
    Connection db(JetConnectionString(h.lib.path));
    Query q(db);
    const QString message = errorOf([&] {
        q.open("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) "
               "SELECT count(*) FROM c");
    });
    EXPECT_TRUE(message.contains(u"超过 1 秒")) << qPrintable(message);
    q.open("SELECT Caption FROM Article");
    EXPECT_EQ(q.field(0).asString(), "第一节") << "the connection goes on";
    // After the stopped statement the connection still answers, and ATTACH is refused.
    EXPECT_THROW(db.execute("ATTACH ':memory:' AS other"), Error) << "no attached databases";
}

TEST(HostileDatabase, ValuesAndResultsAreBounded)
{
    // Written before the bound is lowered, as another program could have.
    Hostile h({"UPDATE Article SET Tital=hex(zeroblob(1500000))",
               "INSERT INTO Config (ArticleID, ContentFont) WITH RECURSIVE c(x) AS (SELECT 1 UNION "
               "ALL SELECT x+1 FROM c LIMIT 8) SELECT x, hex(zeroblob(300000)) FROM c"});
    ScopedEnv bound("ZUVA_MAX_BODY_BYTES", "1048576");
    Connection db(JetConnectionString(h.lib.path));
    Query q(db);
    EXPECT_TRUE(errorOf([&] { q.open("SELECT Tital FROM Article"); }).contains(u"读取上限"));
    // The single-value limit and the whole-result limit give different messages, and the failed
    // query is left closed.
    EXPECT_TRUE(errorOf([&] { q.open("SELECT * FROM Config"); }).contains(u"查询结果超过"));
    EXPECT_FALSE(q.isOpen());
    q.open("SELECT Caption FROM Article");
    EXPECT_EQ(q.field(0).asString(), "第一节") << "the rest stays readable";
}

TEST(HostileDatabase, TheFilesTriggersNeverRunOnTheReadersWrites)
{
    // The upgrade updates both Affix and ZUVAVersion, so either trigger would add rows to Log if
    // it ran. The doubled quote in the second name checks that trigger names are quoted when
    // handled.
    Hostile h({"CREATE TABLE Log (x)",
               "CREATE TRIGGER grow AFTER UPDATE ON Affix BEGIN INSERT INTO Log SELECT "
               "randomblob(1000) FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 "
               "FROM c LIMIT 1000) SELECT x FROM c); END",
               "CREATE TRIGGER \"odd \"\"name\" BEFORE UPDATE ON ZUVAVersion BEGIN INSERT INTO "
               "Log VALUES ('version'); END"},
              Schema::Generation::Old);
    DataSource source;
    source.setPath(h.lib.path);
    source.GetVersion();
    EXPECT_TRUE(source.versionRaised());
    EXPECT_FALSE(source.message1().contains(u"失败")) << qPrintable(source.message1());

    Connection db(JetConnectionString(h.lib.path));
    Query q(db);
    q.open("SELECT (SELECT count(*) FROM Log), (SELECT count(*) FROM sqlite_schema WHERE "
           "type='trigger'), (SELECT flag FROM Affix WHERE Type1='4')");
    // An empty Log shows neither trigger fired during the upgrade, while the recording was still
    // marked "2".
    EXPECT_EQ(q.field(0).asLargeInt(), 0) << "no trigger ran";
    EXPECT_EQ(q.field(1).asLargeInt(), 0) << "the working copy keeps none";
    EXPECT_EQ(q.field(2).asString(), "2");
}
