#pragma once

#include <QByteArray>
#include <QString>

namespace zuva {

// Reads the literal notation of the stored hidden texts: quoted runs ('' is one quote) and
// character codes (#65, #$41), in any order.
QByteArray LiteralToBytes(const QString &literal);

// XORs every byte with the key, walked cyclically from its first byte.
QByteArray XorWithKey(const QByteArray &data, const QByteArray &key);

// A stored hidden text turned back into text.
QString unscramble(const QString &literal);

// Builds a scrambled literal for a text (used to make the stored literals, and by tests).
QString scramble(const QString &text);

} // namespace zuva
