#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

namespace zuva::test {

// Bytes of a file under tests/word/data.
QByteArray wordFixture(const QString &name);

// Writes a compound file holding the given root streams, version 3 (512-byte sectors) or 4
// (4096-byte sectors). Streams are padded to the mini stream cutoff so that all of them live
// in regular sectors; readers rely on the stated sizes anyway.
QByteArray buildCompoundFile(const QList<std::pair<QString, QByteArray>> &streams, int version);

// A minimal Word 97 document whose main text is made of the given pieces, each stored as
// cp1252 bytes (compressed) or UTF-16, with no formatting.
struct TextPiece
{
    QString text;
    bool compressed;
    qint64 storedAt = -1; // byte offset to record instead of the real one, to break a file
};
QByteArray buildWordFile(const QList<TextPiece> &pieces);

} // namespace zuva::test
