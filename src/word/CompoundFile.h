#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace zuva {

// Read-only view of a compound file (OLE structured storage, versions 3 and 4): the container
// of Word 97-2003 documents. The whole file is checked when it is opened, so a damaged file
// fails there with a zuva::Error instead of half-way through a read. Reads never allocate more
// than the input holds and never follow a sector chain twice round.
class CompoundFile
{
public:
    explicit CompoundFile(const QByteArray &data);

    // True when data starts with the compound file signature.
    static bool hasSignature(const QByteArray &data);

    // Path of a stream from the root, "/" between storages: "WordDocument", "ObjectPool/x/y".
    // Names compare without regard to case, as in the format.
    bool hasStream(const QString &path) const;
    QByteArray stream(const QString &path) const;

    // Names of the entries directly under the root storage.
    QStringList rootEntries() const;

private:
    struct Entry
    {
        QString name;
        quint8 type = 0;
        quint32 left = 0;
        quint32 right = 0;
        quint32 child = 0;
        quint32 start = 0;
        quint64 size = 0;
    };

    QByteArray readSector(quint32 sector) const;
    QByteArray readChain(quint32 start, quint64 size, bool mini) const;
    QList<quint32> chain(quint32 start, const QList<quint32> &table, quint32 limit) const;
    int findChild(int storage, const QString &name) const;
    int findPath(const QString &path) const;
    QList<int> children(int storage) const;

    QByteArray m_data;
    quint32 m_sectorSize = 512;
    quint32 m_sectorCount = 0;
    QList<quint32> m_fat;
    QList<quint32> m_miniFat;
    QByteArray m_miniStream;
    QList<Entry> m_entries;
};

} // namespace zuva
