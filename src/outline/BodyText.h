#pragma once

#include <QByteArray>
#include <QString>

namespace zuva {

// The text of an unpacked section body, for search, statistics and export: a Word body ("BDOC"
// header) through the Word reader, anything else through the RTF reader. A Word body that cannot
// be read has no text (and clears `readable` when given); nothing here throws.
QString bodyPlainText(const QByteArray &body, bool *readable = nullptr);

} // namespace zuva
