#include "common/PackedForm.h"

#include "common/Error.h"
#include "support/ErrorOf.h"
#include "support/ScopedEnv.h"
#include "support/TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3)
        << "no temporary files left";
}

namespace {

QByteArray withHeader(QByteArray packed, qint64 stated)
{
    qToLittleEndian<qint64>(stated, packed.data());
    return packed;
}

} // namespace

TEST(PackedForm, BodiesAreBoundedInWhatTheyClaimAndInflateTo)
{
    const QByteArray zeros = packBytes(QByteArray(3 * 1024 * 1024, '\0'));
    // A header that claims gigabytes is refused before any byte is inflated: neither the bound
    // nor the few kilobytes of input allow it.
    EXPECT_TRUE(
        errorOf([&] { unpackBytes(withHeader(zeros, qint64(2) << 30)); }).contains(u"上限"));
    EXPECT_TRUE(
        errorOf([&] { unpackBytes(withHeader(zeros, qint64(40) << 20)); }).contains(u"远超"));
    {
        ScopedEnv bound("ZUVA_MAX_BODY_BYTES", "1048576");
        EXPECT_TRUE(errorOf([&] { unpackBytes(zeros); }).contains(u"上限"));
        QByteArray packed = zeros;
        QBuffer in(&packed);
        QBuffer out;
        in.open(QIODevice::ReadOnly);
        out.open(QIODevice::ReadWrite);
        EXPECT_THROW(UnpackStream(in, out), Error);
        EXPECT_EQ(out.size(), 0);
    }
    EXPECT_EQ(unpackBytes(zeros).size(), 3 * 1024 * 1024) << "the default bound is generous";
}

TEST(PackedForm, WorkingCopyIsBoundedAndNeverLeftHalfWritten)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("1234");
    ASSERT_TRUE(writeFile(target, "previous working copy"));
    const QString big = dir.filePath("big.zvd");
    ASSERT_TRUE(writeFile(big, packBytes(QByteArray(3 * 1024 * 1024, 'z'))));
    const QString lying = dir.filePath("lying.zvd");
    ASSERT_TRUE(
        writeFile(lying, withHeader(packBytes(QByteArray(3 * 1024 * 1024, 'z')), qint64(1) << 40)));
    const QString notDb = dir.filePath("notdb.zvd");
    ASSERT_TRUE(writeFile(notDb, packBytes("no database")));

    const auto leftOver = [&] {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size();
    };
    const qsizetype files = leftOver();
    EXPECT_TRUE(errorOf([&] { UnpackFile(lying, target); }).contains(u"过大"));
    {
        ScopedEnv bound("ZUVA_MAX_COPY_BYTES", "1048576");
        EXPECT_TRUE(errorOf([&] { UnpackFile(big, target); }).contains(u"1 MB"));
    }
    // The caller's check sees the unpacked file before it takes the target's place.
    EXPECT_THROW(UnpackFile(notDb, target,
                            [](const QString &unpacked) {
                                if (readFile(unpacked) != "a database")
                                    throw Error("not a database");
                            }),
                 Error);
    EXPECT_EQ(readFile(target), QByteArray("previous working copy"));
    EXPECT_EQ(leftOver(), files) << "no partial files";
}

TEST(PackedForm, UnpackFileReplacesALinkAtTheTargetInsteadOfWritingThroughIt)
{
    QTemporaryDir dir;
    const QString victim = dir.filePath("victim");
    ASSERT_TRUE(writeFile(victim, "someone else's file"));
    const QString target = dir.filePath("1234");
    ASSERT_TRUE(QFile::link(victim, target));
    const QString packed = dir.filePath("doc.zvd");
    ASSERT_TRUE(writeFile(packed, packBytes("working copy")));

    UnpackFile(packed, target);
    EXPECT_FALSE(QFileInfo(target).isSymLink());
    EXPECT_EQ(readFile(target), QByteArray("working copy"));
    EXPECT_EQ(readFile(victim), QByteArray("someone else's file"));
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
