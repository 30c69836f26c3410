#include "word/CompoundFile.h"

#include "WordTestFiles.h"
#include "common/Error.h"
#include "word/WordReader.h"

#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

using namespace zuva;
using namespace zuva::test;

namespace {

// Offset of the directory entry with this name; entries sit on 128-byte boundaries.
qsizetype entryOffset(const QByteArray &file, const QString &name)
{
    const QByteArray utf16(reinterpret_cast<const char *>(name.utf16()), name.size() * 2);
    for (qsizetype at = 512; at + 128 <= file.size(); at += 128) {
        if (file.mid(at, utf16.size()) == utf16 && quint8(file.at(at + utf16.size())) == 0)
            return at;
    }
    return -1;
}

quint32 get32(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

void set32(QByteArray &b, qsizetype at, quint32 v)
{
    qToLittleEndian<quint32>(v, b.data() + at);
}

// Opens the file and reads every root stream, as a reader of the document would.
void readAll(const QByteArray &file)
{
    const CompoundFile storage(file);
    for (const QString &name : storage.rootEntries()) {
        if (storage.hasStream(name))
            storage.stream(name);
    }
}

} // namespace

TEST(CompoundFile, ReadsStreamsOfAVersion3File)
{
    const QByteArray file = wordFixture(QStringLiteral("formats.doc"));
    ASSERT_FALSE(file.isEmpty());
    const CompoundFile storage(file);
    const QStringList names = storage.rootEntries();
    EXPECT_TRUE(names.contains(QStringLiteral("WordDocument")));
    EXPECT_TRUE(names.contains(QStringLiteral("1Table")));

    // A large stream from the regular sectors, a small one from the mini stream.
    const QByteArray word = storage.stream(QStringLiteral("worddocument"));
    EXPECT_EQ(word.size(), qsizetype(get32(file, entryOffset(file, "WordDocument") + 120)));
    EXPECT_EQ(qFromLittleEndian<quint16>(word.constData()), 0xA5EC);
    const QByteArray compObj = storage.stream(QStringLiteral("\x01"
                                                             "CompObj"));
    EXPECT_EQ(compObj.size(), 106);
    EXPECT_EQ(compObj.left(4), QByteArray("\x01\x00\xFE\xFF", 4));

    EXPECT_FALSE(storage.hasStream(QStringLiteral("Missing")));
    EXPECT_FALSE(storage.hasStream(QStringLiteral("WordDocument/Inner")));
    EXPECT_THROW(storage.stream(QStringLiteral("Missing")), Error);
}

TEST(CompoundFile, ReadsVersion4WithLargeSectors)
{
    const QByteArray original = wordFixture(QStringLiteral("formats.doc"));
    const CompoundFile source(original);
    QList<std::pair<QString, QByteArray>> streams;
    for (const QString &name : {QStringLiteral("WordDocument"), QStringLiteral("1Table")})
        streams.append({name, source.stream(name)});
    const QByteArray version4 = buildCompoundFile(streams, 4);
    EXPECT_EQ(qFromLittleEndian<quint16>(version4.constData() + 30), 12);
    EXPECT_EQ(wordPlainText(version4), wordPlainText(original));
}

TEST(CompoundFile, RejectsDamagedFiles)
{
    const QByteArray good = wordFixture(QStringLiteral("formats.doc"));
    ASSERT_NO_THROW(readAll(good));
    const quint32 firstFat = get32(good, 76);
    const quint32 directory = get32(good, 48);
    const qsizetype fatAt = (qsizetype(firstFat) + 1) * 512;
    const qsizetype wordEntry = entryOffset(good, QStringLiteral("WordDocument"));
    const quint32 wordStart = get32(good, wordEntry + 116);

    struct Case
    {
        const char *what;
        std::function<void(QByteArray &)> damage;
    };
    const Case cases[] = {
        {"bad signature",
         [](QByteArray &f) {
             f[0] = 'X';
         }},
        {"not even a header",
         [](QByteArray &f) {
             f.truncate(100);
         }},
        {"cut in half",
         [](QByteArray &f) {
             f.truncate(f.size() / 2);
         }},
        {"cut after the header",
         [](QByteArray &f) {
             f.truncate(1024);
         }},
        {"unknown version",
         [](QByteArray &f) {
             f[26] = 7;
         }},
        {"directory chain loops",
         [&](QByteArray &f) {
             set32(f, fatAt + 4 * directory, directory);
         }},
        {"stream chain loops",
         [&](QByteArray &f) {
             set32(f, fatAt + 4 * wordStart, wordStart);
         }},
        {"stream chain leaves the file",
         [&](QByteArray &f) {
             set32(f, fatAt + 4 * wordStart, 0x00FFFFFF);
         }},
        {"free sector inside a chain",
         [&](QByteArray &f) {
             set32(f, fatAt + 4 * wordStart, 0xFFFFFFFF);
         }},
        {"stream longer than the file",
         [&](QByteArray &f) {
             set32(f, wordEntry + 120, 0x7FFFFFFF);
         }},
        {"stream starts past the end",
         [&](QByteArray &f) {
             set32(f, wordEntry + 116, 0x123456);
         }},
        {"directory past the end",
         [](QByteArray &f) {
             set32(f, 48, 0x00FFFFFF);
         }},
        {"more allocation sectors than the file has",
         [](QByteArray &f) {
             set32(f, 44, 100000);
         }},
        {"allocation index chain loops",
         [](QByteArray &f) {
             // Enough sectors that 237 allocation sectors are plausible, and more than the
             // header and one index sector can list, so the loop is followed.
             f.append(QByteArray(250 * 512, '\0'));
             set32(f, 44, 237);
             set32(f, 68, 0);
             set32(f, 72, 2);
             set32(f, 512 + 508, 0);
         }},
    };
    for (const Case &c : cases) {
        QByteArray file = good;
        c.damage(file);
        EXPECT_THROW(readAll(file), Error) << c.what;
    }
}

TEST(CompoundFile, SiblingCycleEndsTheLookup)
{
    QByteArray file = wordFixture(QStringLiteral("formats.doc"));
    const qsizetype root = entryOffset(file, QStringLiteral("Root Entry"));
    const quint32 child = get32(file, root + 76);
    // Every entry's left sibling leads back to the first child: loops all round.
    for (const char *name : {"\x01"
                             "CompObj",
                             "\x01"
                             "Ole",
                             "1Table", "Data", "WordDocument"}) {
        const qsizetype at = entryOffset(file, QString::fromLatin1(name));
        ASSERT_GT(at, 0) << name;
        set32(file, at + 68, child);
    }
    const CompoundFile storage(file);
    EXPECT_FALSE(storage.hasStream(QStringLiteral("NoSuchStream")));
    EXPECT_TRUE(storage.hasStream(QStringLiteral("WordDocument")));
}
