#pragma once

#include <QByteArray>

namespace zuva::bench {

// About `bytes` of RTF as the rich-edit control writes a long chapter: GBK text in \'hh escapes
// with formatting runs, tables, links and pictures. The same bytes on every call.
QByteArray largeRtfBody(qsizetype bytes);

} // namespace zuva::bench
