#pragma once

#include <QString>

namespace zuva {

// An attachment's name comes from someone else's file. Before it names a file on disk it is
// reduced to one plain file name: no folder parts, no "..", no control or direction-changing
// characters, no leading '-' or '.', at most maxFileNameBytes bytes of UTF-8, the extension kept
// (it picks the opening program). A name that had to change gets a short mark of the original
// before its extension, so two names that reduce alike still name two files. An empty result
// becomes `fallback`.
QString safeFileName(const QString &name, const QString &fallback = QStringLiteral("附件"));

inline constexpr int maxFileNameBytes = 200;

} // namespace zuva
