/*
 * Tests DataSource, which opens a library file, reads its ZUVAVersion row, and then accepts the
 * file, upgrades it or reports failure through message1 and its enabled flags. Versioned builds a
 * library of a chosen schema generation holding one voice and one note-card attachment, both with
 * flag "1". It then closes the library so DataSource opens the file on its own. value reads a
 * single cell back to show what GetVersion changed. The cases cover a current file, an old file
 * that gets upgraded, version text that differs from the current one, unusable files and an
 * upgrade that cannot finish.
 */
#include "store/DataSource.h"

#include "store/LibraryWriter.h"
#include "support/TestLibrary.h"

#include <gtest/gtest.h>

using namespace zuva;

namespace {

struct Versioned
{
    explicit Versioned(Schema::Generation generation)
        : lib(generation)
    {
        LibraryWriter writer(lib.db);
        const int folder = writer.addFolder(0, "根");
        const int id = writer.addSection({"d", folder, "", "1", {}}, {.caption = "d"});
        // Both rows start with flag "1". Whether the Type1 '4' row later reads "2" tells whether
        // GetVersion marked recordings.
        writer.addAttachment(id, {LibraryWriter::AttachmentKind::Voice, "a.wav", "RIFF", "1"});
        writer.addAttachment(id, {LibraryWriter::AttachmentKind::NoteCard, "n", "{\\rtf1}", "1"});
        // Closed so that DataSource's own connection is the one that opens the file.
        lib.db.close();
    }
    QString value(const QString &sql)
    {
        Query q(lib.db);
        q.open(sql);
        // Gives an empty string when the query returns no row.
        return q.isEmpty() ? QString() : q.field(0).asString();
    }
    TestLibrary lib;
};

} // namespace

TEST(DataSource, CurrentVersionGivesTheTextLimit)
{
    Versioned v(Schema::Generation::Current);
    // Sets the stored limit directly so the test can check that GetVersion reads it.
    v.lib.db.execute("UPDATE ZUVAVersion SET Edit_Buffer_Size=123456");
    DataSource source;
    source.setPath(v.lib.path);
    source.testConnection();
    EXPECT_EQ(source.message1(), "测试成功");
    EXPECT_FALSE(source.testEnabled());
    EXPECT_TRUE(source.GetVersion());
    EXPECT_EQ(source.versionLine(), "16.18.001");
    EXPECT_EQ(source.textLimit(), 123456);
    // The field shows the limit in thousands, truncated: 123456 / 1000 gives 123.
    EXPECT_EQ(source.textLimitField(), "123");
    EXPECT_TRUE(source.cancelEnabled());
    EXPECT_TRUE(source.settingsButtonsEnabled());
    // The voice row still holding "1" shows that a current file is left unchanged.
    EXPECT_EQ(v.value("SELECT flag FROM Affix WHERE Type1='4'"), "1") << "no upgrade ran";
}

TEST(DataSource, OldVersionWithoutLimitIsUpgraded)
{
    Versioned v(Schema::Generation::Old);
    DataSource source;
    // This held limit must survive the upgrade even though the file then stores 100000.
    source.setTextLimit(7000);
    source.setPath(v.lib.path);
    source.GetVersion();
    EXPECT_EQ(source.versionLine(), "16.16.002");
    EXPECT_EQ(source.message1(), "升级完成，按\"连接并设为缺省\"键进行检验。");
    EXPECT_FALSE(source.cancelEnabled());
    EXPECT_TRUE(source.testEnabled());
    EXPECT_EQ(source.textLimit(), 7000) << "an upgrade leaves the held limit alone";
    EXPECT_TRUE(source.versionRaised());
    // The upgrade raises the version text, adds Edit_Buffer_Size with 100000 and marks only the
    // recordings with "2". The card row keeps "1".
    EXPECT_EQ(v.value("SELECT Version FROM ZUVAVersion"), "16.18.001");
    EXPECT_EQ(v.value("SELECT Edit_Buffer_Size FROM ZUVAVersion"), "100000");
    EXPECT_EQ(v.value("SELECT flag FROM Affix WHERE Type1='4'"), "2");
    EXPECT_EQ(v.value("SELECT flag FROM Affix WHERE Type1='1'"), "1");

    // A fresh DataSource on the upgraded file takes the current path and reads the new 100000
    // limit.
    DataSource again;
    again.setPath(v.lib.path);
    again.GetVersion();
    EXPECT_TRUE(again.cancelEnabled()) << "the second open finds a current database";
    EXPECT_EQ(again.textLimit(), 100000);
}

TEST(DataSource, OtherVersionTextWithLimitOnlyMarksRecordings)
{
    // The version compares as text: "16.18.1" is not "16.18.001".
    for (const char *version : {"16.18.1", "16.17.009", " 16.18.001"}) {
        Versioned v(Schema::Generation::Current);
        // Each variant differs from "16.18.001" as text, including the one with a leading space.
        // The file keeps its version while recordings are still marked and cancel stays disabled.
        v.lib.db.execute("UPDATE ZUVAVersion SET Version=?", {QString::fromLatin1(version)});
        DataSource source;
        source.setPath(v.lib.path);
        source.GetVersion();
        EXPECT_EQ(v.value("SELECT Version FROM ZUVAVersion"), version);
        EXPECT_EQ(v.value("SELECT flag FROM Affix WHERE Type1='4'"), "2");
        EXPECT_FALSE(source.cancelEnabled());
        EXPECT_FALSE(source.versionRaised()) << "the version was left as it was";
    }
}

TEST(DataSource, UnusableFilesFailTheTestAndTheVersionCheck)
{
    TestLibrary lib;
    // Without ZUVAVersion the file is not accepted. A path that does not exist must give the same
    // message and the same failure.
    lib.db.execute("DROP TABLE ZUVAVersion");
    lib.db.close();
    for (const QString &path : {lib.path, lib.dir.filePath("missing")}) {
        DataSource source;
        source.setPath(path);
        source.testConnection();
        EXPECT_EQ(source.message1(), "测试失败。数据库文件已不可用或非ZUVA格式。");
        EXPECT_FALSE(source.testEnabled());
        // GetVersion throws and leaves the connection closed rather than half open.
        EXPECT_THROW(source.GetVersion(), Error);
        EXPECT_FALSE(source.connection().isOpen());
    }
}

TEST(DataSource, FailedUpgradeLeavesTheDatabaseUnchanged)
{
    Versioned v(Schema::Generation::Old);
    // Without Affix, marking recordings fails during the upgrade.
    v.lib.db.execute("DROP TABLE Affix");
    v.lib.db.close();
    DataSource source;
    source.setPath(v.lib.path);
    source.GetVersion();
    EXPECT_EQ(source.message1(), "该数据库文件升级失败，请稍后重试。");
    EXPECT_TRUE(source.cancelEnabled());
    Query q(v.lib.db);
    q.open("SELECT * FROM ZUVAVersion");
    // The column is still absent, so the upgrade's earlier steps did not stay in the file.
    EXPECT_FALSE(q.hasField("Edit_Buffer_Size"));
}
