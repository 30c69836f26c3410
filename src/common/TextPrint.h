#pragma once

class QPagedPaintDevice;
class QTextDocument;

namespace zuva {

// Prints a copy of a document on a printer or PDF writer, laid out for its pages. Chinese text
// falls back to a font whose glyphs map to the unified ideographs: some CJK fonts share glyphs
// with the Kangxi radicals, and a PDF then carries 文 as U+2F42, so that copying or searching
// it gives other characters.
void printTextDocument(const QTextDocument &document, QPagedPaintDevice &device);

} // namespace zuva
