#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

namespace zuva {

// The packed form of document files and blobs: an 8-byte little-endian length of the unpacked
// data, then one zlib stream of it (level 9). Errors throw zuva::Error.

// Packs everything from the input's start into the output, which is emptied first.
bool PackStream(QIODevice &input, QIODevice &output);

// Unpacks a packed input into the output at its current position; on a short, damaged or
// mismatched stream, or one that claims more than a body may hold, nothing is written.
bool UnpackStream(QIODevice &input, QIODevice &output);

// Unpacks a packed file into the target without holding either in memory; the target is
// replaced only once the whole stream has inflated to the stated length and `check` (given the
// unpacked file before it takes the target's place) did not throw. The copy may grow no larger
// than the working-copy bound (Limits.h); a partial file never stays behind.
void UnpackFile(const QString &source, const QString &target,
                const std::function<void(const QString &unpacked)> &check = {});

// Packs a file into a target the same way (the target is replaced only on success).
void PackFile(const QString &source, const QString &target);

QByteArray packBytes(const QByteArray &data);
// A packed body, bounded like UnpackStream.
QByteArray unpackBytes(const QByteArray &packed);
// The same, calling `onPiece` after every piece inflated: a long body can be given up half way
// by throwing from it.
QByteArray unpackBytes(const QByteArray &packed, const std::function<void()> &onPiece);

} // namespace zuva
