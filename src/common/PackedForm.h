#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

namespace zuva {

// The packed form of document files and blobs: an 8-byte little-endian length of the unpacked
// data, then one zlib stream of it (level 9). Errors throw zuva::Error.

// Packs everything from the input's start into the output, which is emptied first.
bool PackStream(QIODevice &input, QIODevice &output);

// Unpacks a packed input into the output at its current position; on a short, damaged or
// mismatched stream nothing is written.
bool UnpackStream(QIODevice &input, QIODevice &output);

// Unpacks a packed file into the target without holding either in memory; the target is
// replaced only once the whole stream has inflated to the stated length.
void UnpackFile(const QString &source, const QString &target);

// Packs a file into a target the same way (the target is replaced only on success).
void PackFile(const QString &source, const QString &target);

QByteArray packBytes(const QByteArray &data);
QByteArray unpackBytes(const QByteArray &packed);

} // namespace zuva
