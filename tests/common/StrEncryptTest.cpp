#include "common/StrEncrypt.h"

#include "common/ConnectionString.h"

#include <gtest/gtest.h>

using namespace zuva;

TEST(StrEncrypt, LiteralToBytesReadsRunsAndCodes)
{
    const struct
    {
        const char *literal;
        QByteArray bytes;
    } cases[] = {
        {"'abc'", "abc"},
        {"'it''s'#65#$42", "it's\x41\x42"},
        {"#72#$65'llo'", "Hello"},
        {"#$4a#$6B", "Jk"},
        {"#321", "\x41"}, // low 8 bits
        {"#$zz'x'", QByteArray("\0x", 2)}, // letters past F are skipped: "$" alone is no number
        {"''", ""},
        {"'unterminated", ""},
        {"   #49  #50 ", "12"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LiteralToBytes(QString::fromLatin1(c.literal)), c.bytes) << c.literal;
}

TEST(StrEncrypt, XorWithKeyIsItsOwnInverseAndWalksTheKey)
{
    const QByteArray key = "K3y!9char";
    const QByteArray data = "The quick brown fox jumps over the lazy dog";
    const QByteArray once = XorWithKey(data, key);
    EXPECT_EQ(once.size(), data.size());
    EXPECT_NE(once, data);
    EXPECT_EQ(XorWithKey(once, key), data);
    EXPECT_EQ(XorWithKey("", key), QByteArray());
    EXPECT_EQ(XorWithKey(QByteArray(10, '\0'), "ab"), QByteArray("ababababab"));
}

TEST(StrEncrypt, ScrambledLiteralsReadBack)
{
    for (const QString &text :
         {QStringLiteral("Jet OLEDB:Database Password="), QStringLiteral("中文 text")})
        EXPECT_EQ(unscramble(scramble(text)), text);
}

TEST(ConnectionString, HasFivePiecesAndGivesBackThePath)
{
    const QString path = QStringLiteral("/tmp/dir;with semicolon/4711");
    const QString text = JetConnectionString(path);
    EXPECT_TRUE(text.startsWith("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path
                                + ";Persist Security Info=False;Jet OLEDB:Database Password="));
    EXPECT_EQ(dataSourceOf(text), path);
    EXPECT_EQ(dataSourceOf("Data Source=/a/b;x=y"), "/a/b");
}
