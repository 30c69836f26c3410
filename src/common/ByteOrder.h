#pragma once

#include <QByteArray>
#include <QtEndian>

namespace zuva {

// Appends a number as Windows file formats store it: little-endian, low byte first.
inline void appendLittleEndian32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

inline void appendLittleEndian16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

} // namespace zuva
