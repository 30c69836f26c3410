#pragma once

#include <QByteArray>

class QTextDocument;

namespace zuva {

// Writes a document as RTF that RtfReader reads back to the same document: text, character
// formats (font, size, bold, italic, underline, strike-out, colours, super- and subscript,
// hyperlinks), paragraph formats (alignment, indents, spacing), tables (nested too) and
// pictures (as PNG). Non-ASCII text is written as \uN with a two-byte GBK fallback, so that
// readers on Chinese Windows that ignore \uN still show it.
class RtfWriter
{
public:
    static QByteArray write(const QTextDocument &doc);
};

} // namespace zuva
