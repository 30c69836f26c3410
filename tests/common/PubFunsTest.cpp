#include "common/PubFuns.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zuva;

TEST(PubFuns, TempDirEndsInExactlyOneSlash)
{
    const QByteArray saved = qgetenv("TMPDIR");
    QTemporaryDir dir;
    for (const QString &value : QStringList {dir.path(), dir.path() + "/", dir.path() + "//"}) {
        qputenv("TMPDIR", value.toLocal8Bit());
        const QString temp = GetTempDir();
        EXPECT_TRUE(temp.endsWith('/')) << qPrintable(temp);
        EXPECT_FALSE(temp.endsWith("//")) << qPrintable(temp);
    }
    EXPECT_EQ(workingCopyPath(),
              GetTempDir() + QString::number(QCoreApplication::applicationPid()));
    qputenv("TMPDIR", saved);
}

TEST(PubFuns, DelayWaitsAtLeastOneTickAndRunsEvents)
{
    bool fired = false;
    QTimer::singleShot(0, [&fired] { fired = true; });
    QElapsedTimer clock;
    clock.start();
    Delay(0);
    EXPECT_GE(clock.elapsed(), 1);
    EXPECT_TRUE(fired) << "events are handled while waiting";
}

TEST(PubFuns, SetFileAttributeTogglesReadOnlyAndIgnoresTheRest)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("copy");
    QFile(path).open(QIODevice::WriteOnly);
    EXPECT_TRUE(SetFileAttribute(path, 5, 1));
    EXPECT_FALSE(QFile(path).permissions() & QFileDevice::WriteOwner);
    EXPECT_TRUE(SetFileAttribute(path, 2, 1)); // hidden: nothing to do here
    EXPECT_TRUE(SetFileAttribute(path, 5, 0));
    EXPECT_TRUE(QFile(path).permissions() & QFileDevice::WriteOwner);
    EXPECT_FALSE(SetFileAttribute(dir.filePath("missing"), 5, 0));
}

TEST(PubFuns, QuoteSqlNameMakesOneStringLiteral)
{
    struct Case
    {
        QString name, quoted;
    };
    const Case cases[]
        = {{"abc", "'abc' "}, {"  O'Brien ", "'O''Brien' "}, {"", "'' "}, {"''", "'''''' "}};
    for (const Case &c : cases)
        EXPECT_EQ(QuoteSqlName(c.name), c.quoted) << qPrintable(c.name);
}
