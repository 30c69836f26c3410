#include "output/DictionaryBridge.h"

#include "rtf/CodePage.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zuva;
using Dictionary = DictionaryBridge::Dictionary;

namespace {

// A program folder holding the test dictionary as KOLM and HANQ, and the log it writes.
struct Dictionaries
{
    Dictionaries()
    {
        for (const char *stem : {"KOLM", "HANQ"})
            QFile::link(QStringLiteral(DICTIONARY_STANDIN), dir.filePath(stem));
        qputenv("ZUVA_DICTIONARY_LOG", log.toLocal8Bit());
        qputenv("ZUVA_DICTIONARY_LIFETIME", "6000");
    }
    QStringList lines() const
    {
        return QString::fromUtf8(readFile(log)).split(u'\n', Qt::SkipEmptyParts);
    }
    // The dictionary writes a text down once the bridge has let go of it: give it a moment.
    QStringList linesOnce(int count) const
    {
        for (int waited = 0; lines().size() < count && waited < 3000; waited += 20) {
            QEventLoop loop;
            QTimer::singleShot(20, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return lines();
    }
    QTemporaryDir dir;
    QString log = dir.filePath("log");
};

// Waits for the bridge's one send.
bool waitForSend(DictionaryBridge &bridge)
{
    QEventLoop loop;
    bool reached = false;
    QObject::connect(&bridge, &DictionaryBridge::sent, &loop, [&](const QString &, bool ok) {
        reached = ok;
        loop.quit();
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit); // a loaded machine starts programs slowly
    loop.exec();
    return reached;
}

QString expectedLine(const QString &name, const QString &memo)
{
    QByteArray gbk;
    for (QChar c : memo)
        gbk += rtf::CodePage::get(936).encode(c.unicode());
    return name + u'\t' + QString::fromLatin1(QByteArray(gbk + '\0').toHex());
}

} // namespace

TEST(DictionaryBridge, TellsWhenADictionaryIsNotInstalled)
{
    QTemporaryDir empty;
    DictionaryBridge bridge(empty.path(), 77);
    EXPECT_EQ(bridge.missingMessage(Dictionary::Idioms),
              "未安装<成语词典>KOLM.exe程序，可到" + DictionaryBridge::downloadHost() + "下载");
    EXPECT_EQ(bridge.missingMessage(Dictionary::Characters),
              "未安装<汉字字典>ZUVA_HANQ.exe程序，可到" + DictionaryBridge::downloadHost()
                  + "下载");
    Dictionaries installed;
    EXPECT_EQ(DictionaryBridge(installed.dir.path(), 77).missingMessage(Dictionary::Idioms), "");
    EXPECT_EQ(bridge.windowName(Dictionary::Idioms), "KOLM77");
}

TEST(DictionaryBridge, StartsTheDictionaryAndSendsTheTextInGbk)
{
    Dictionaries dictionaries;
    DictionaryBridge bridge(dictionaries.dir.path(), 900001);
    const QString memo = DictionaryBridge::memoText(Dictionary::Idioms, "画蛇添足", "1");
    EXPECT_EQ(memo, "画蛇添足\n1");
    bridge.lookUp(Dictionary::Idioms, memo);
    ASSERT_TRUE(waitForSend(bridge));
    EXPECT_EQ(dictionaries.linesOnce(2),
              QStringList({"started KOLM900001", expectedLine("KOLM900001", memo)}));

    // Running already: the text goes to it, no second copy starts. The characters have no mode.
    const QString character = DictionaryBridge::memoText(Dictionary::Characters, "龘", "1");
    bridge.lookUp(Dictionary::Idioms, character);
    ASSERT_TRUE(waitForSend(bridge));
    EXPECT_EQ(dictionaries.linesOnce(3).size(), 3);
    EXPECT_EQ(dictionaries.lines().last(), expectedLine("KOLM900001", "龘"));
}

TEST(DictionaryBridge, ReadersSideBySideReachTheirOwnCopies)
{
    Dictionaries dictionaries;
    DictionaryBridge first(dictionaries.dir.path(), 900002);
    DictionaryBridge second(dictionaries.dir.path(), 900003);
    first.lookUp(Dictionary::Characters, "甲");
    second.lookUp(Dictionary::Characters, "乙");
    ASSERT_TRUE(waitForSend(first));
    ASSERT_TRUE(waitForSend(second) || dictionaries.linesOnce(4).size() == 4);
    QStringList lines = dictionaries.linesOnce(4);
    lines.sort();
    EXPECT_EQ(lines,
              QStringList({expectedLine("HANQ900002", "甲"), expectedLine("HANQ900003", "乙"),
                           "started HANQ900002", "started HANQ900003"}));
}

TEST(DictionaryBridge, NothingListeningMeansNothingSent)
{
    EXPECT_FALSE(DictionaryBridge::send("KOLM-nobody-listens", "x"));
    EXPECT_EQ(DictionaryBridge::payload("a€😀"), QByteArray("a\x80??", 4) + '\0');
}
