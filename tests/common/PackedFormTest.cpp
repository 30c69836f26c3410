#include "common/PackedForm.h"

#include "common/Error.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace zuva;

namespace {

QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator rng(seed);
    QByteArray out(size, Qt::Uninitialized);
    for (char &c : out)
        c = char(rng.bounded(256));
    return out;
}

} // namespace

TEST(PackedForm, RoundTripsAnyBytesWithLengthHeader)
{
    const QByteArray inputs[] = {
        {},
        QByteArray("a"),
        QByteArray("{\\rtf1\\ansi\\ansicpg936 \\'d6\\'d0\\'ce\\'c4}"),
        QByteArray(1 << 20, 'x'), // compresses to a few bytes
        randomBytes(700 * 1024, 7), // does not compress, spans many chunks
    };
    for (const QByteArray &input : inputs) {
        const QByteArray packed = packBytes(input);
        ASSERT_GE(packed.size(), 8);
        EXPECT_EQ(qFromLittleEndian<qint64>(packed.constData()), input.size());
        EXPECT_EQ(uchar(packed.at(8)), 0x78) << "zlib header";
        EXPECT_EQ(unpackBytes(packed), input);
    }
}

TEST(PackedForm, IgnoresBytesAfterTheStream)
{
    EXPECT_EQ(unpackBytes(packBytes("body") + "trailing junk"), QByteArray("body"));
}

TEST(PackedForm, RejectsBadInput)
{
    const QByteArray good = packBytes(QByteArray(5000, 'z') + randomBytes(5000, 3));
    QByteArray claimsMore = good;
    qToLittleEndian<qint64>(20000, claimsMore.data());
    QByteArray claimsLess = good;
    qToLittleEndian<qint64>(100, claimsLess.data());
    QByteArray negative = good;
    qToLittleEndian<qint64>(-1, negative.data());
    QByteArray corrupt = good;
    corrupt[good.size() / 2] = char(corrupt.at(good.size() / 2) ^ 0x5A);

    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"short header", QByteArray("\x05\0\0", 3)},
        {"header only", good.left(8)},
        {"truncated stream", good.left(good.size() - 10)},
        {"header claims more", claimsMore},
        {"header claims less", claimsLess},
        {"negative length", negative},
        {"corrupt stream", corrupt},
        {"not packed", QByteArray("SQLite format 3\0 and then some more bytes", 40)},
    };
    for (const auto &c : cases)
        EXPECT_THROW(unpackBytes(c.bytes), Error) << c.what;
}

TEST(PackedForm, UnpackFileReplacesTargetOnlyOnSuccess)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("good.zvd");
    const QString bad = dir.filePath("bad.zvd");
    const QString target = dir.filePath("1234");
    const QByteArray content = randomBytes(600 * 1024, 11);
    ASSERT_TRUE(writeFile(good, packBytes(content)));
    ASSERT_TRUE(writeFile(bad, packBytes(content).left(300 * 1024)));

    ASSERT_TRUE(writeFile(target, "previous working copy"));
    EXPECT_THROW(UnpackFile(bad, target), Error);
    EXPECT_EQ(readFile(target), QByteArray("previous working copy"));
    EXPECT_THROW(UnpackFile(dir.filePath("missing.zvd"), target), Error);
    EXPECT_EQ(readFile(target), QByteArray("previous working copy"));

    UnpackFile(good, target);
    EXPECT_EQ(readFile(target), content);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3) << "no temporary files left";
}

TEST(PackedForm, PackFileMatchesPackStream)
{
    QTemporaryDir dir;
    const QByteArray content = randomBytes(300 * 1024, 5) + QByteArray(300 * 1024, 'q');
    ASSERT_TRUE(writeFile(dir.filePath("db"), content));
    PackFile(dir.filePath("db"), dir.filePath("out.zvd"));
    EXPECT_EQ(readFile(dir.filePath("out.zvd")), packBytes(content));
}

TEST(PackedForm, LargeInputsPackedOnEveryCoreReadBackWhole)
{
    const QByteArray text
        = QByteArray("雨是江南的魂。没有雨，这些白墙黑瓦不过是些房子罢了。").repeated(9000);
    struct Case
    {
        const char *what;
        QByteArray content;
    };
    const Case cases[] = {
        // Repeats reach back across piece boundaries: the primed pieces must still agree.
        {"text just past the threshold", text.repeated(20).left(4 * 1024 * 1024 + 1)},
        {"whole pieces", text.repeated(20).left(5 * 1024 * 1024)},
        {"noise and text", randomBytes(3 * 1024 * 1024, 9) + text.repeated(8)},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        ASSERT_TRUE(writeFile(dir.filePath("db"), c.content)) << c.what;
        PackFile(dir.filePath("db"), dir.filePath("out.zvd"));
        const QByteArray packed = readFile(dir.filePath("out.zvd"));
        EXPECT_LT(packed.size(), c.content.size()) << c.what;
        EXPECT_EQ(unpackBytes(packed), c.content) << c.what;
        UnpackFile(dir.filePath("out.zvd"), dir.filePath("back"));
        EXPECT_EQ(readFile(dir.filePath("back")), c.content) << c.what;
        EXPECT_EQ(packBytes(c.content), packed) << c.what << ": one way to pack";
    }
}
