/*
 * Tests how a Session saves its working copy back into a packed document file, and how leftover
 * working copies of ended runs are found and saved. OpenFile packs a library whose one document
 * has a random body and opens it in a session with the working copy named copy. It can change the
 * stored caption, read the caption a document file holds and list the files left in its folder.
 * The save tests cover the backup, failures that must leave the document file and working copy as
 * they were, a full disk, a damaged copy, two saves at once and a target deleted while open.
 */
#include "session/DocumentSaver.h"

#include "common/ConnectionString.h"
#include "common/PackedForm.h"
#include "session/Session.h"
#include "session/WorkingCopies.h"
#include "store/LibraryWriter.h"
#include "support/TestFiles.h"
#include "support/TestLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <thread>

using namespace zuva;

namespace {

// A document file with one document whose root body is `bodyBytes` of noise (which packing
// cannot shrink), opened by a session of its own.
struct OpenFile
{
    explicit OpenFile(int bodyBytes = 1000)
    {
        TestLibrary lib;
        LibraryWriter writer(lib.db);
        const int folder = writer.addFolder(0, "根");
        QByteArray noise(bodyBytes, Qt::Uninitialized);
        // A fixed seed makes the noise the same on every run.
        QRandomGenerator rng(7);
        for (char &c : noise)
            c = char(rng.bounded(256));
        writer.addSection({"甲", folder}, {.caption = "甲", .body = noise});
        lib.db.close();
        PackFile(lib.path, file);
        session.openDocumentFile(file, dir.filePath("copy"));
    }
    void change(const QString &caption)
    {
        // Every Article row gets the caption through the session's own connection, which gives the
        // session unsaved changes.
        session.connection().execute("UPDATE Article SET Caption=?", {caption});
    }
    // The caption stored in a document file.
    static QString caption(const QString &documentFile)
    {
        QTemporaryDir out;
        const QString db = out.filePath("db");
        // The document file is unpacked into a temporary database, and the caption is read from
        // the first row returned.
        UnpackFile(documentFile, db);
        Connection c(JetConnectionString(db));
        Query q(c);
        q.open("SELECT Caption FROM Article");
        return q.field(0).asString();
    }
    // What the folder holds besides the document file and its backup.
    QStringList strayFiles() const
    {
        QStringList names = QDir(dir.path()).entryList(QDir::Files);
        // The document file, its backup, the working copy and its origin record are expected; any
        // other file was left over by a save.
        for (const char *known : {"lib.zvd", "lib.zvd.bak", "copy", "copy.origin"})
            names.removeAll(QString::fromLatin1(known));
        return names;
    }

    QTemporaryDir dir;
    QString file = dir.filePath("lib.zvd");
    Session session;
};

} // namespace

TEST(DocumentSaver, SavesTheWorkingCopyAndKeepsTheEarlierFile)
{
    OpenFile f;
    const QByteArray before = readFile(f.file);
    EXPECT_FALSE(f.session.hasUnsavedChanges());
    f.change("乙");
    EXPECT_TRUE(f.session.hasUnsavedChanges());

    QList<qint64> steps;
    // With a 1000-byte body the progress total is expected to be 1000. The steps must never go
    // down and must end at the total.
    f.session.saveDocumentFile(f.file, [&](qint64 done, qint64 total) {
        EXPECT_EQ(total, 1000);
        steps.append(done);
    });
    EXPECT_FALSE(f.session.hasUnsavedChanges());
    EXPECT_EQ(OpenFile::caption(f.file), "乙");
    // The backup holds the document file as it was before this save, and the save leaves no
    // temporary files behind.
    EXPECT_EQ(readFile(backupPathFor(f.file)), before);
    ASSERT_FALSE(steps.isEmpty());
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    EXPECT_EQ(steps.last(), 1000);
    EXPECT_EQ(f.strayFiles(), QStringList());

    // Saving again keeps the file of the first save as the backup.
    const QByteArray first = readFile(f.file);
    f.change("丙");
    f.session.saveDocumentFile(f.file);
    EXPECT_EQ(readFile(backupPathFor(f.file)), first);
    EXPECT_EQ(OpenFile::caption(f.file), "丙");
}

TEST(DocumentSaver, AFailedSaveLeavesTheDocumentFileAndTheWorkingCopy)
{
    struct Case
    {
        const char *what;
        std::function<QString(OpenFile &)> prepare; // returns the target
    };
    const Case cases[] = {
        {"read-only document file",
         [](OpenFile &f) {
             // Each case gets a fresh OpenFile. The target is made read-only, placed under a
             // missing folder, or blocked by a directory standing at its path.
             QFile::setPermissions(f.file, QFile::ReadOwner | QFile::ReadGroup);
             return f.file;
         }},
        {"folder gone",
         [](OpenFile &f) {
             return f.dir.filePath("gone/lib.zvd");
         }},
        {"a folder in the way",
         [](OpenFile &f) {
             QDir(f.dir.path()).mkdir("taken.zvd");
             return f.dir.filePath("taken.zvd");
         }},
    };
    for (const Case &c : cases) {
        OpenFile f;
        f.change("乙");
        const QString target = c.prepare(f);
        const QByteArray before = readFile(f.file);
        const QByteArray copy = readFile(f.session.workingCopyPath());
        // After the throw, the document file, the working copy, the unsaved state and the
        // session's file path are all as before, and no backup has been made.
        EXPECT_THROW(f.session.saveDocumentFile(target), Error) << c.what;
        EXPECT_EQ(readFile(f.file), before) << c.what;
        EXPECT_EQ(readFile(f.session.workingCopyPath()), copy) << c.what;
        EXPECT_TRUE(f.session.hasUnsavedChanges()) << c.what;
        EXPECT_EQ(f.session.documentFilePath(), f.file) << c.what;
        EXPECT_FALSE(QFile::exists(backupPathFor(f.file))) << c.what;
        QStringList stray = f.strayFiles();
        stray.removeAll("taken.zvd");
        EXPECT_EQ(stray, QStringList()) << c.what;
    }
}

TEST(DocumentSaver, AFullDiskLeavesTheDocumentFile)
{
    // The 600 KB of noise cannot be packed below the 256 KB limit set next, so writing the save's
    // files must fail.
    OpenFile f(600 * 1024);
    f.change("乙");
    const QByteArray before = readFile(f.file);
    // Files may grow to 256 KB: the save's own files cannot be written whole.
    rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // SIGXFSZ is ignored so that a write past the limit fails with an error instead of ending the
    // process. Both the limit and the handler are restored before any check runs.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 256 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool threw = false;
    try {
        f.session.saveDocumentFile(f.file);
    } catch (const Error &e) {
        // The save counts as having failed only if the error carries a message.
        threw = !e.message().isEmpty();
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(threw);
    EXPECT_EQ(readFile(f.file), before);
    EXPECT_TRUE(f.session.hasUnsavedChanges());
    EXPECT_EQ(f.strayFiles(), QStringList());
}

TEST(DocumentSaver, ADamagedWorkingCopyIsNotSaved)
{
    OpenFile f(64 * 1024);
    const QByteArray before = readFile(f.file);
    const QString copy = f.session.workingCopyPath();
    // The connection is closed before the working copy's bytes are read and changed.
    f.session.connection().close();
    // Noise over the body's overflow pages: the file still opens, its pages do not check.
    QByteArray bytes = readFile(copy);
    for (qsizetype i = 8192; i < bytes.size() - 4096; i += 97)
        bytes[i] = char(bytes[i] ^ 0x5A);
    ASSERT_TRUE(writeFile(copy, bytes));
    EXPECT_THROW(f.session.saveDocumentFile(f.file), Error);
    EXPECT_EQ(readFile(f.file), before);
    // The failed save neither replaces the document file nor rewrites the damaged copy.
    EXPECT_EQ(readFile(copy), bytes);
}

TEST(DocumentSaver, TwoSavesOfOneFileLeaveOneWholeFile)
{
    OpenFile a;
    OpenFile b;
    a.change("甲的");
    b.change("乙的");
    const QString target = a.dir.filePath("shared.zvd");
    // Both sessions save to one target at once. The file that remains must unpack and hold one of
    // the two captions whole.
    std::thread other([&] { b.session.saveDocumentFile(target); });
    a.session.saveDocumentFile(target);
    other.join();
    const QString caption = OpenFile::caption(target);
    EXPECT_TRUE(caption == "甲的" || caption == "乙的") << caption.toStdString();
}

TEST(WorkingCopies, LeftoverCopiesAreFoundByTheirRecord)
{
    OpenFile f;
    QTemporaryDir temp;
    // A copy of a run that has ended (no process has this ID), saved once, then written.
    const QString leftover = temp.filePath("999999999");
    ASSERT_TRUE(QFile::copy(f.session.workingCopyPath(), leftover));
    // Both copies get an origin record naming the document file, with their change counter at that
    // moment. Only leftover is written afterwards, so it alone counts as unsaved.
    writeOriginRecord(leftover, f.file, fileChangeCounter(leftover));
    const QString clean = temp.filePath("999999998");
    ASSERT_TRUE(QFile::copy(f.session.workingCopyPath(), clean));
    writeOriginRecord(clean, f.file, fileChangeCounter(clean));
    {
        Connection c(JetConnectionString(leftover));
        c.execute("UPDATE Article SET Caption='留下的'");
    }
    // Not ours: no record, and a running process's copy.
    ASSERT_TRUE(writeFile(temp.filePath("999999997"), "some other file"));
    const QString running = temp.filePath(QString::number(QCoreApplication::applicationPid()));
    ASSERT_TRUE(QFile::copy(f.session.workingCopyPath(), running));
    // Of the two copies added here, one has no record and one is named after this process's ID, so
    // neither may be found.
    writeOriginRecord(running, f.file, 0);

    QList<LeftoverCopy> found = findLeftoverCopies(temp.path(), 1);
    // Sorting by path puts 999999998, the clean copy, first.
    std::sort(found.begin(), found.end(),
              [](const auto &x, const auto &y) { return x.workingCopy < y.workingCopy; });
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found.at(0).workingCopy, clean);
    EXPECT_FALSE(found.at(0).unsaved);
    EXPECT_EQ(found.at(1).workingCopy, leftover);
    EXPECT_EQ(found.at(1).documentFile, f.file);
    EXPECT_TRUE(found.at(1).unsaved);

    // Saving the leftover writes its caption into the document file it names. Removing it deletes
    // the copy and its origin record.
    saveLeftoverCopy(found.at(1));
    EXPECT_EQ(OpenFile::caption(f.file), "留下的");
    removeWorkingCopy(leftover);
    EXPECT_FALSE(QFile::exists(leftover));
    EXPECT_FALSE(QFile::exists(leftover + ".origin"));
}

TEST(DocumentSaver, ADocumentFileDeletedWhileOpenIsWrittenAnew)
{
    OpenFile f;
    f.change("乙");
    // With the target gone, the save writes it anew and makes no backup.
    QFile::remove(f.file);
    f.session.saveDocumentFile(f.file);
    EXPECT_EQ(OpenFile::caption(f.file), "乙");
    EXPECT_FALSE(QFile::exists(backupPathFor(f.file))) << "there was nothing to keep";
}
