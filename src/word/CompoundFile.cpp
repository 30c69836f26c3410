#include "CompoundFile.h"

#include "common/Error.h"

#include <QBitArray>
#include <QCoreApplication>
#include <QtEndian>

namespace zuva {
namespace {

constexpr quint32 maxRegularSector = 0xFFFFFFFA;
constexpr quint32 endOfChain = 0xFFFFFFFE;
constexpr quint32 noStream = 0xFFFFFFFF;
constexpr quint32 miniSectorSize = 64;
constexpr quint64 miniStreamCutoff = 4096;
constexpr int headerDifatEntries = 109;
constexpr int entrySize = 128;

enum EntryType : quint8 { Storage = 1, Stream = 2, Root = 5 };

QString tr(const char *text)
{
    return QCoreApplication::translate("CompoundFile", text);
}

[[noreturn]] void damaged(const QString &why)
{
    throw Error(tr("复合文档已损坏：%1").arg(why));
}

quint16 u16(const char *p)
{
    return qFromLittleEndian<quint16>(p);
}

quint32 u32(const char *p)
{
    return qFromLittleEndian<quint32>(p);
}

const char signature[8] = {'\xD0', '\xCF', '\x11', '\xE0', '\xA1', '\xB1', '\x1A', '\xE1'};

} // namespace

bool CompoundFile::hasSignature(const QByteArray &data)
{
    return data.size() >= 8 && memcmp(data.constData(), signature, 8) == 0;
}

CompoundFile::CompoundFile(const QByteArray &data)
    : m_data(data)
{
    if (m_data.size() < 512)
        damaged(tr("文件头不完整"));
    if (!hasSignature(m_data))
        damaged(tr("签名不符"));
    const char *h = m_data.constData();
    const quint16 major = u16(h + 26);
    const quint16 shift = u16(h + 30);
    if (u16(h + 28) != 0xFFFE)
        damaged(tr("字节序标记不符"));
    if (!((major == 3 && shift == 9) || (major == 4 && shift == 12)))
        damaged(tr("不支持的版本 %1 或扇区大小").arg(major));
    if (u16(h + 32) != 6 || u32(h + 56) != miniStreamCutoff)
        damaged(tr("小扇区参数不符"));
    m_sectorSize = 1u << shift;
    if (quint64(m_data.size()) <= m_sectorSize)
        damaged(tr("文件头不完整"));
    // A short last sector is read as if padded with zeros: some writers stop at the data's end.
    m_sectorCount
        = quint32((quint64(m_data.size()) - m_sectorSize + m_sectorSize - 1) / m_sectorSize);

    // The sectors that hold the allocation table: 109 in the header, the rest in a chain of
    // DIFAT sectors whose last slot points on.
    const quint32 fatSectorCount = u32(h + 44);
    if (fatSectorCount > m_sectorCount)
        damaged(tr("分配表扇区数超出文件"));
    QList<quint32> fatSectors;
    fatSectors.reserve(fatSectorCount);
    for (int i = 0; i < headerDifatEntries && quint32(fatSectors.size()) < fatSectorCount; ++i)
        fatSectors.append(u32(h + 76 + 4 * i));
    quint32 difat = u32(h + 68);
    QBitArray seenDifat(static_cast<qsizetype>(m_sectorCount));
    const quint32 perDifat = m_sectorSize / 4 - 1;
    while (quint32(fatSectors.size()) < fatSectorCount) {
        if (difat >= m_sectorCount)
            damaged(tr("分配表索引链中断"));
        if (seenDifat.testBit(int(difat)))
            damaged(tr("分配表索引链成环"));
        seenDifat.setBit(int(difat));
        const QByteArray sector = readSector(difat);
        for (quint32 i = 0; i < perDifat && quint32(fatSectors.size()) < fatSectorCount; ++i)
            fatSectors.append(u32(sector.constData() + 4 * i));
        difat = u32(sector.constData() + 4 * perDifat);
    }

    m_fat.reserve(qsizetype(fatSectorCount) * (m_sectorSize / 4));
    for (quint32 sector : std::as_const(fatSectors)) {
        if (sector >= m_sectorCount)
            damaged(tr("分配表扇区号越界"));
        const QByteArray bytes = readSector(sector);
        for (quint32 i = 0; i < m_sectorSize / 4; ++i)
            m_fat.append(u32(bytes.constData() + 4 * i));
    }

    // The directory's length is known only from its chain.
    const QList<quint32> dirChain = chain(u32(h + 48), m_fat, m_sectorCount);
    if (dirChain.isEmpty())
        damaged(tr("没有目录"));
    const int perSector = int(m_sectorSize) / entrySize;
    m_entries.reserve(dirChain.size() * perSector);
    for (quint32 sector : dirChain) {
        const QByteArray bytes = readSector(sector);
        for (int i = 0; i < perSector; ++i) {
            const char *e = bytes.constData() + i * entrySize;
            Entry entry;
            const int nameBytes = qMin<int>(u16(e + 64), 64);
            const int nameChars = qMax(0, nameBytes / 2 - 1);
            entry.name = QString::fromUtf16(reinterpret_cast<const char16_t *>(e), nameChars);
            entry.type = quint8(e[66]);
            entry.left = u32(e + 68);
            entry.right = u32(e + 72);
            entry.child = u32(e + 76);
            entry.start = u32(e + 116);
            // Version 3 writers may leave garbage in the high half of the size.
            entry.size = major == 3 ? u32(e + 120) : qFromLittleEndian<quint64>(e + 120);
            m_entries.append(entry);
        }
    }
    if (m_entries.first().type != Root)
        damaged(tr("根目录项缺失"));

    const Entry &root = m_entries.first();
    if (root.size > 0) {
        m_miniStream = readChain(root.start, root.size, false);
        const quint32 miniFatStart = u32(h + 60);
        const quint32 miniFatSectors = u32(h + 64);
        if (miniFatSectors > m_sectorCount)
            damaged(tr("小扇区分配表超出文件"));
        const QByteArray miniFat
            = readChain(miniFatStart, quint64(miniFatSectors) * m_sectorSize, false);
        m_miniFat.reserve(miniFat.size() / 4);
        for (qsizetype i = 0; i + 4 <= miniFat.size(); i += 4)
            m_miniFat.append(u32(miniFat.constData() + i));
    }
}

QByteArray CompoundFile::readSector(quint32 sector) const
{
    const qint64 offset = (qint64(sector) + 1) * m_sectorSize;
    QByteArray bytes = m_data.mid(offset, m_sectorSize);
    if (bytes.size() < qsizetype(m_sectorSize))
        bytes.append(QByteArray(m_sectorSize - bytes.size(), '\0'));
    return bytes;
}

QList<quint32> CompoundFile::chain(quint32 start, const QList<quint32> &table, quint32 limit) const
{
    QList<quint32> sectors;
    QBitArray seen(static_cast<qsizetype>(limit));
    quint32 sector = start;
    while (sector != endOfChain) {
        if (sector >= limit || sector >= quint32(table.size()) || sector > maxRegularSector)
            damaged(tr("扇区号 %1 越界").arg(sector));
        if (seen.testBit(int(sector)))
            damaged(tr("扇区链成环"));
        seen.setBit(int(sector));
        sectors.append(sector);
        sector = table.at(sector);
    }
    return sectors;
}

QByteArray CompoundFile::readChain(quint32 start, quint64 size, bool mini) const
{
    if (size == 0)
        return {};
    const quint32 unit = mini ? miniSectorSize : m_sectorSize;
    const quint64 available = mini ? quint64(m_miniStream.size()) : quint64(m_data.size());
    if (size > available)
        damaged(tr("数据流长度超出文件"));
    const QList<quint32> &table = mini ? m_miniFat : m_fat;
    const quint32 limit = mini ? quint32(m_miniStream.size() / miniSectorSize) : m_sectorCount;
    const quint64 needed = (size + unit - 1) / unit;

    QByteArray out;
    out.reserve(qsizetype(size));
    QBitArray seen(static_cast<qsizetype>(limit));
    quint32 sector = start;
    for (quint64 n = 0; n < needed; ++n) {
        if (sector == endOfChain)
            damaged(tr("数据流比扇区链长"));
        if (sector >= limit || sector >= quint32(table.size()))
            damaged(tr("扇区号 %1 越界").arg(sector));
        if (seen.testBit(int(sector)))
            damaged(tr("扇区链成环"));
        seen.setBit(int(sector));
        if (mini)
            out.append(m_miniStream.constData() + qsizetype(sector) * miniSectorSize,
                       miniSectorSize);
        else
            out.append(readSector(sector));
        sector = table.at(sector);
    }
    out.truncate(qsizetype(size));
    return out;
}

QList<int> CompoundFile::children(int storage) const
{
    QList<int> found;
    QBitArray seen(m_entries.size());
    QList<quint32> pending {m_entries.at(storage).child};
    while (!pending.isEmpty()) {
        const quint32 id = pending.takeLast();
        if (id == noStream || id >= quint32(m_entries.size()) || seen.testBit(int(id)))
            continue;
        seen.setBit(int(id));
        found.append(int(id));
        pending.append(m_entries.at(id).left);
        pending.append(m_entries.at(id).right);
    }
    return found;
}

int CompoundFile::findChild(int storage, const QString &name) const
{
    for (int id : children(storage)) {
        if (id != 0 && m_entries.at(id).name.compare(name, Qt::CaseInsensitive) == 0)
            return id;
    }
    return -1;
}

int CompoundFile::findPath(const QString &path) const
{
    int id = 0;
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0 && m_entries.at(id).type != Storage)
            return -1;
        id = findChild(id, parts.at(i));
        if (id < 0)
            return -1;
    }
    return parts.isEmpty() ? -1 : id;
}

bool CompoundFile::hasStream(const QString &path) const
{
    const int id = findPath(path);
    return id > 0 && m_entries.at(id).type == Stream;
}

QByteArray CompoundFile::stream(const QString &path) const
{
    const int id = findPath(path);
    if (id <= 0 || m_entries.at(id).type != Stream)
        throw Error(tr("复合文档中没有数据流 %1").arg(path));
    const Entry &entry = m_entries.at(id);
    return readChain(entry.start, entry.size, entry.size < miniStreamCutoff);
}

QStringList CompoundFile::rootEntries() const
{
    QStringList names;
    for (int id : children(0))
        names.append(m_entries.at(id).name);
    return names;
}

} // namespace zuva
