#include "WordTestFiles.h"

#include <QFile>
#include <QtEndian>

namespace zuva::test {
namespace {

constexpr quint32 endOfChain = 0xFFFFFFFE;
constexpr quint32 freeSector = 0xFFFFFFFF;
constexpr quint32 fatSector = 0xFFFFFFFD;

void put16(QByteArray &b, qsizetype at, quint16 v)
{
    qToLittleEndian<quint16>(v, b.data() + at);
}

void put32(QByteArray &b, qsizetype at, quint32 v)
{
    qToLittleEndian<quint32>(v, b.data() + at);
}

QByteArray directoryEntry(const QString &name, quint8 type, quint32 right, quint32 child,
                          quint32 start, quint32 size)
{
    QByteArray e(128, '\0');
    for (qsizetype i = 0; i < name.size(); ++i)
        put16(e, 2 * i, name.at(i).unicode());
    put16(e, 64, quint16(2 * (name.size() + 1)));
    e[66] = char(type);
    e[67] = 1; // black
    put32(e, 68, freeSector);
    put32(e, 72, right);
    put32(e, 76, child);
    put32(e, 116, start);
    put32(e, 120, size);
    return e;
}

char toCp1252(QChar c)
{
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    for (int i = 0; i < 32; ++i) {
        if (high[i] == c.unicode())
            return char(0x80 + i);
    }
    return c.unicode() < 0x100 ? char(c.unicode()) : '?';
}

} // namespace

QByteArray wordFixture(const QString &name)
{
    QFile file(QStringLiteral(ZUVA_TEST_DATA "/word/data/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QByteArray buildCompoundFile(const QList<std::pair<QString, QByteArray>> &streams, int version)
{
    const quint32 sectorSize = version == 4 ? 4096 : 512;
    QList<quint32> fat;
    QByteArray body;
    QList<quint32> starts;
    QList<quint32> sizes;
    const auto appendChain = [&](QByteArray data) {
        const quint32 start = quint32(fat.size());
        const qsizetype padded = ((data.size() + sectorSize - 1) / sectorSize) * sectorSize;
        data.append(QByteArray(padded - data.size(), '\0'));
        const quint32 count = quint32(data.size() / sectorSize);
        for (quint32 i = 0; i < count; ++i)
            fat.append(i + 1 == count ? endOfChain : start + i + 1);
        body.append(data);
        return start;
    };
    for (const auto &[name, data] : streams) {
        QByteArray padded = data;
        if (padded.size() < 4096)
            padded.append(QByteArray(4096 - padded.size(), '\0'));
        starts.append(appendChain(padded));
        sizes.append(quint32(padded.size()));
    }
    QByteArray directory = directoryEntry(QStringLiteral("Root Entry"), 5, freeSector,
                                          streams.isEmpty() ? freeSector : 1, endOfChain, 0);
    for (qsizetype i = 0; i < streams.size(); ++i) {
        const quint32 right = i + 1 < streams.size() ? quint32(i + 2) : freeSector;
        directory
            += directoryEntry(streams.at(i).first, 2, right, freeSector, starts.at(i), sizes.at(i));
    }
    const quint32 directoryStart = appendChain(directory);
    const quint32 directorySectors = quint32(fat.size()) - directoryStart;

    const quint32 perFat = sectorSize / 4;
    quint32 fatCount = 1;
    while (quint32(fat.size()) + fatCount > fatCount * perFat)
        ++fatCount;
    const quint32 firstFat = quint32(fat.size());
    for (quint32 i = 0; i < fatCount; ++i)
        fat.append(fatSector);
    QByteArray fatBytes(qsizetype(fatCount) * sectorSize, '\xFF');
    for (qsizetype i = 0; i < fat.size(); ++i)
        put32(fatBytes, 4 * i, fat.at(i));
    body.append(fatBytes);

    QByteArray header(sectorSize, '\0');
    memcpy(header.data(), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    put16(header, 24, 0x3E);
    put16(header, 26, quint16(version));
    put16(header, 28, 0xFFFE);
    put16(header, 30, version == 4 ? 12 : 9);
    put16(header, 32, 6);
    put32(header, 40, version == 4 ? directorySectors : 0);
    put32(header, 44, fatCount);
    put32(header, 48, directoryStart);
    put32(header, 56, 4096);
    put32(header, 60, endOfChain);
    put32(header, 68, endOfChain);
    for (int i = 0; i < 109; ++i)
        put32(header, 76 + 4 * i, quint32(i) < fatCount ? firstFat + quint32(i) : freeSector);
    return header + body;
}

QByteArray buildWordFile(const QList<TextPiece> &pieces)
{
    constexpr qsizetype textStart = 1024;
    constexpr int pairs = 93;
    QByteArray word(textStart, '\0');
    put16(word, 0, 0xA5EC);
    put16(word, 2, 0xC1);
    put16(word, 10, 0x0200); // table stream 1Table
    put16(word, 32, 14);
    put16(word, 62, 22);
    put16(word, 152, pairs);

    QByteArray cps;
    QByteArray pcds;
    quint32 cp = 0;
    for (const TextPiece &piece : pieces) {
        cps.resize(cps.size() + 4);
        qToLittleEndian<quint32>(cp, cps.data() + cps.size() - 4);
        QByteArray pcd(8, '\0');
        const quint32 fc = piece.storedAt >= 0 ? quint32(piece.storedAt) : quint32(word.size());
        if (piece.compressed) {
            for (QChar c : piece.text)
                word.append(toCp1252(c));
            put32(pcd, 2, (fc * 2) | 0x40000000);
        } else {
            for (QChar c : piece.text) {
                word.append(char(c.unicode() & 0xFF));
                word.append(char(c.unicode() >> 8));
            }
            put32(pcd, 2, fc);
        }
        pcds += pcd;
        cp += quint32(piece.text.size());
    }
    cps.resize(cps.size() + 4);
    qToLittleEndian<quint32>(cp, cps.data() + cps.size() - 4);
    put32(word, 76, cp); // ccpText

    QByteArray table;
    table.append('\x02');
    table.resize(5);
    put32(table, 1, quint32(cps.size() + pcds.size()));
    table += cps + pcds;
    put32(word, 154 + 33 * 8, 0);
    put32(word, 154 + 33 * 8 + 4, quint32(table.size()));
    return buildCompoundFile(
        {{QStringLiteral("WordDocument"), word}, {QStringLiteral("1Table"), table}}, 3);
}

} // namespace zuva::test
