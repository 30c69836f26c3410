/*
 * Drives Session::openDocumentFile with packed document files built on the fly. A good file lands
 * in the given working copy and becomes the path of the session's data source and connection. A
 * second file overwrites the copy, and a bad file leaves the earlier copy and document path
 * untouched. One test points TMPDIR into a temporary folder to check the permissions of the
 * private folder, the copy and its .origin file, and the refusal of a folder that others can
 * enter.
 */
#include "session/Session.h"

#include "common/PackedForm.h"
#include "common/PrivateFolder.h"
#include "common/PubFuns.h"
#include "store/LibraryWriter.h"
#include "support/ErrorOf.h"
#include "support/ScopedEnv.h"
#include "support/TestFiles.h"
#include "support/TestLibrary.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace zuva;

namespace {

// A packed document file with one document named `name`.
QString makeDocumentFile(const QString &folder, const QString &name)
{
    // Builds a fresh library with one folder and one section captioned with the name. It closes
    // the connection before PackFile reads lib.path, then packs the library to folder/name.zvd.
    TestLibrary lib;
    LibraryWriter writer(lib.db);
    const int id = writer.addFolder(0, "根");
    writer.addSection({name, id}, {.caption = name});
    lib.db.close();
    const QString out = folder + u'/' + name + QStringLiteral(".zvd");
    PackFile(lib.path, out);
    return out;
}

} // namespace

TEST(Session, OpensADocumentFileIntoTheWorkingCopy)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath("1234");
    Session session;
    session.openDocumentFile(makeDocumentFile(dir.path(), "甲"), copy);
    EXPECT_EQ(session.workingCopyPath(), copy);
    EXPECT_EQ(session.dataSource().path(), copy);
    // message1 must hold the same text that the settings dialog shows after a successful
    // connection. The query below reads through session.connection(), so the copy is what that
    // connection now opens.
    EXPECT_EQ(session.dataSource().message1(), "测试成功");
    Query q(session.connection());
    q.open("SELECT Name1 FROM Article");
    EXPECT_EQ(q.field(0).asString(), "甲");
    // No file named after the copy with .incoming appended may remain beside it once the open has
    // finished.
    EXPECT_FALSE(QFile::exists(copy + ".incoming"));

    // A second file replaces the copy, and a link planted at its name is replaced, not followed.
    const QString victim = dir.filePath("victim");
    ASSERT_TRUE(writeFile(victim, "keep"));
    QFile::remove(copy);
    // QFile::link turns the copy's name into a symbolic link to victim. Writing through the link
    // would change victim's content, which the check on readFile(victim) rules out.
    ASSERT_TRUE(QFile::link(victim, copy));
    session.openDocumentFile(makeDocumentFile(dir.path(), "乙"), copy);
    q.open("SELECT Name1 FROM Article");
    EXPECT_EQ(q.field(0).asString(), "乙");
    EXPECT_EQ(readFile(victim), "keep");
    EXPECT_FALSE(QFileInfo(copy).isSymLink());
}

TEST(Session, TheWorkingCopyGoesIntoAPrivateFolderOrNowhere)
{
    QTemporaryDir dir;
    // ScopedEnv sets TMPDIR only for this scope, and the folder it names is created before
    // anything opens.
    ScopedEnv tmp("TMPDIR", dir.filePath("tmp").toLocal8Bit());
    ASSERT_TRUE(QDir().mkdir(dir.filePath("tmp")));
    const QString document = makeDocumentFile(dir.path(), "甲");

    // The folder is made for the user alone, the copy readable by the user alone.
    Session session;
    session.openDocumentFile(document, workingCopyPath());
    // Masking with 0x0077 keeps only Qt's group and other permission bits, and all of them must be
    // clear.
    EXPECT_EQ(QFileInfo(privateFolderPath()).permissions() & 0x0077, QFile::Permissions {});
    // Any bit besides owner and user read and write fails this check, so the copy may not even be
    // executable by its owner.
    EXPECT_EQ(QFileInfo(workingCopyPath()).permissions()
                  & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
              QFile::Permissions {});
    EXPECT_EQ(QFileInfo(workingCopyPath() + ".origin").permissions() & 0x0077,
              QFile::Permissions {});
    // Removing the working copy empties the folder, which the final isEmpty check relies on to see
    // that the refused open wrote nothing.
    session.removeWorkingCopy();

    // A folder that others may enter is refused before anything is written into it.
    ASSERT_TRUE(QFile::setPermissions(privateFolderPath(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                          | QFile::ReadOther | QFile::ExeOther));
    Session other;
    // The text of the error caught by errorOf must contain the expected refusal wording.
    EXPECT_TRUE(
        errorOf([&] { other.openDocumentFile(document, workingCopyPath()); }).contains("不安全"));
    EXPECT_TRUE(QDir(privateFolderPath()).isEmpty());
}

TEST(Session, BadDocumentFileLeavesTheSessionAsItWas)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath("1234");
    Session session;
    const QString good = makeDocumentFile(dir.path(), "甲");
    session.openDocumentFile(good, copy);
    // Snapshot of the good copy's bytes, which every bad case below must leave unchanged.
    const QByteArray before = readFile(copy);

    // A library with its version table dropped. It is closed so that its file can be read whole
    // for the damaged and no-version cases.
    TestLibrary noVersion;
    noVersion.db.execute("DROP TABLE ZUVAVersion");
    noVersion.db.close();

    struct Case
    {
        const char *what;
        QByteArray content; // written to the bad file; null: no file at all
    };
    // Covers a file that does not exist, one without the packing header, packed data cut to its
    // first 200 bytes, a packed payload that is not a database, and a packed database lacking the
    // version table.
    const Case cases[] = {
        {"missing", QByteArray()},
        {"not packed", QByteArray("plain text, no header")},
        {"damaged", packBytes(readFile(noVersion.path)).left(200)},
        {"packed, no database", packBytes(QByteArray(5000, 'x'))},
        {"no version table", packBytes(readFile(noVersion.path))},
    };
    for (const Case &c : cases) {
        const QString bad = dir.filePath("bad.zvd");
        QFile::remove(bad);
        // A null content means no file is written at all, which differs from writing an empty
        // file.
        if (!c.content.isNull()) {
            ASSERT_TRUE(writeFile(bad, c.content));
        }
        // Every case must raise an Error with a non-empty message. Reaching ADD_FAILURE means the
        // open returned normally.
        try {
            session.openDocumentFile(bad, copy);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const Error &e) {
            EXPECT_FALSE(e.message().isEmpty()) << c.what;
        }
        EXPECT_EQ(readFile(copy), before) << c.what;
        EXPECT_EQ(session.documentFilePath(), good) << c.what;
        EXPECT_FALSE(QFile::exists(copy + ".incoming")) << c.what;
    }
}
