#include "library/DocumentFind.h"

#include "store/LibraryWriter.h"
#include "support/TestLibrary.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace zuva;

namespace {

QStringList namesOf(const QList<FoundDocument> &found)
{
    QStringList names;
    for (const FoundDocument &document : found)
        names.append(document.name);
    return names;
}

} // namespace

class DocumentFindTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LibraryWriter writer(lib.db);
        top = writer.addFolder(0, u"顶层"_qs);
        sub = writer.addFolder(top, u"子夹"_qs);
        for (const char *name : {"O'Brien", "100%", "a_b", "c:\\x", "abc", "小说"}) {
            writer.addSection({QString::fromUtf8(name), top, u"类"_qs, u"1"_qs,
                               QDateTime(QDate(2005, 3, 7), QTime(9, 5, 2))},
                              {.caption = u"根"_qs});
        }
        // A second section, and the same name in another folder.
        const qint64 root = writer.addSection({u"小说"_qs, sub, u"类"_qs, u"2"_qs}, {});
        writer.addSection({u"小说"_qs, sub, u"类"_qs, u"2"_qs}, {.pid = root, .order = 1});
        // A document whose folder is gone.
        writer.addSection({u"小说外"_qs, 9999, u"类"_qs, u"1"_qs}, {});
    }
    TestLibrary lib;
    qint64 top = 0;
    qint64 sub = 0;
};

TEST_F(DocumentFindTest, TheTextIsPlainTextNeverAPattern)
{
    struct Case
    {
        const char *part;
        QStringList names;
    };
    const Case cases[] = {
        {"'", {"O'Brien"}}, {"%", {"100%"}},
        {"_", {"a_b"}},     {"\\", {"c:\\x"}},
        {"AB", {"abc"}}, // Latin letters in either case, as before
        {"a%b", {}},        {"小说", {"小说", "小说"}},
    };
    EXPECT_TRUE(findDocumentsByName(lib.db, QString(100000, u'%')).isEmpty());
    for (const Case &c : cases)
        EXPECT_EQ(namesOf(findDocumentsByName(lib.db, QString::fromUtf8(c.part))), c.names)
            << c.part;
}

TEST_F(DocumentFindTest, AnEmptyTextFindsEveryDocumentInAnExistingFolder)
{
    const QList<FoundDocument> all = findDocumentsByName(lib.db, {});
    EXPECT_EQ(all.size(), 7); // not the one whose folder is gone, one row per document
    const QList<FoundDocument> novels = findDocumentsByName(lib.db, u"小说"_qs);
    ASSERT_EQ(novels.size(), 2);
    EXPECT_EQ(novels[0].folder, top); // by name, then folder
    EXPECT_EQ(novels[0].folderCaption, u"顶层"_qs);
    EXPECT_EQ(novels[0].format, u"RTF"_qs);
    EXPECT_FALSE(novels[0].date.isEmpty());
    EXPECT_EQ(novels[1].folder, sub);
    EXPECT_EQ(novels[1].format, u"WORD"_qs);
    EXPECT_EQ(novels[1].type, u"类"_qs);
    EXPECT_GT(novels[1].id, 0);
}
