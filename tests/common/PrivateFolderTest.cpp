#include "common/PrivateFolder.h"

#include "common/PubFuns.h"
#include "common/SafeFileName.h"
#include "support/ErrorOf.h"
#include "support/ScopedEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zuva;

namespace {

mode_t modeOf(const QString &path)
{
    struct stat st
    {
    };
    lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

} // namespace

TEST(PrivateFolder, IsTheUsersOwnFolderMadeWithMode0700)
{
    QTemporaryDir temp;
    ScopedEnv env("TMPDIR", temp.path().toLocal8Bit() + "//");
    const QString expected = temp.path() + QStringLiteral("/zuva-%1/").arg(getuid());
    EXPECT_EQ(privateFolderPath(), expected);
    EXPECT_EQ(GetTempDir(), expected);
    EXPECT_TRUE(QFileInfo(expected).isDir());
    EXPECT_EQ(modeOf(expected), 0700u);
    EXPECT_EQ(workingCopyPath(), expected + QString::number(QCoreApplication::applicationPid()));
    EXPECT_TRUE(isInPrivateFolder(workingCopyPath()));
    EXPECT_FALSE(isInPrivateFolder(temp.filePath("elsewhere")));
}

TEST(PrivateFolder, RefusesALinkAFileOrAnOpenFolder)
{
    QTemporaryDir temp;
    ScopedEnv env("TMPDIR", temp.path().toLocal8Bit());
    const QString folder = privateFolderPath().chopped(1);
    QTemporaryDir elsewhere;

    struct Case
    {
        const char *what;
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"a link to another folder",
         [&] {
             QFile::link(elsewhere.path(), folder);
         }},
        {"a plain file",
         [&] {
             QFile f(folder);
             f.open(QIODevice::WriteOnly);
         }},
        {"a folder others can enter",
         [&] {
             QDir().mkdir(folder);
             chmod(QFile::encodeName(folder).constData(), 0755);
         }},
    };
    for (const Case &c : cases) {
        c.plant();
        const QString error = errorOf([] { GetTempDir(); });
        EXPECT_TRUE(error.contains(folder)) << c.what << ": " << qPrintable(error);
        QFile::remove(folder);
        QDir().rmdir(folder);
    }
    // Nothing was written into the linked folder.
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
}

TEST(PrivateFolder, FileInFolderReplacesAPlantedLinkWithoutFollowingIt)
{
    QTemporaryDir dir;
    QTemporaryDir victimDir;
    const QString victim = victimDir.filePath("victim");
    {
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    ASSERT_TRUE(QFile::link(victim, dir.filePath("a.txt")));

    FileInFolder file(dir.path(), "a.txt");
    file.device().write("new");
    const QString path = file.commit();

    EXPECT_EQ(path, dir.filePath("a.txt"));
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(modeOf(path), 0600u);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "new");
    QFile kept(victim);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "keep");
}

TEST(PrivateFolder, AnUncommittedFileLeavesNothingBehind)
{
    QTemporaryDir dir;
    {
        FileInFolder file(dir.path(), "a.txt");
        file.device().write("half");
    }
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_FALSE(errorOf([] { FileInFolder("/nonexistent-folder", "a"); }).isEmpty());
}

TEST(SafeFileName, ReducesHostileNamesToOnePlainFileName)
{
    struct Case
    {
        QString name;
        QString expectedPrefix; // before the mark of the original
        QString extension;
        bool marked;
    };
    const Case cases[] = {
        {"报告.doc", "报告", ".doc", false},
        {"a b.txt", "a b", ".txt", false},
        {"../../etc/passwd", "_._etc_passwd", "", true},
        {"/abs/path.sh", "_abs_path", ".sh", true},
        {"..\\..\\win.ini", "_._win", ".ini", true},
        {"-rf.txt", "rf", ".txt", true},
        {".hidden", "hidden", "", true},
        {"a\nb\x01"
         "c.wav",
         "a_b_c", ".wav", true},
        {QString::fromUtf8("evil\u202Etxt.exe"), "evil_txt", ".exe", true},
        {"", "附件", "", true},
        {"..", "附件", "", true},
        {"name.", "name", "", true},
    };
    for (const Case &c : cases) {
        const QString safe = safeFileName(c.name);
        EXPECT_TRUE(safe.startsWith(c.expectedPrefix))
            << qPrintable(c.name) << " -> " << qPrintable(safe);
        EXPECT_TRUE(safe.endsWith(c.extension)) << qPrintable(safe);
        EXPECT_EQ(safe.contains(u'~'), c.marked) << qPrintable(safe);
        EXPECT_FALSE(safe.contains(u'/')) << qPrintable(safe);
        EXPECT_FALSE(safe.contains(QStringLiteral(".."))) << qPrintable(safe);
        EXPECT_FALSE(safe.startsWith(u'.') || safe.startsWith(u'-')) << qPrintable(safe);
    }
}

TEST(SafeFileName, BoundsTheLengthKeepsTheExtensionAndKeepsNamesApart)
{
    const QString longName = QString(300, QChar(0x6587)) + ".docx";
    const QString safe = safeFileName(longName);
    EXPECT_LE(safe.toUtf8().size(), maxFileNameBytes);
    EXPECT_TRUE(safe.endsWith(".docx"));
    EXPECT_NE(safeFileName(QString(300, QChar(0x6587)) + "a.docx"), safe);
    // Two names that reduce alike name two files.
    EXPECT_NE(safeFileName("a/b.txt"), safeFileName("a\\b.txt"));
    EXPECT_NE(safeFileName("a/b.txt"), safeFileName("a_b.txt"));
}
