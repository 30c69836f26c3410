#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace zuva {

// Readers of Word 97-2003 binary documents (.doc). They throw zuva::Error when the bytes are no
// such document or its container is damaged; text or formatting that runs past the file's
// streams is left out and the rest is read.

// Fills the text document (emptied first) with the main text: paragraphs with alignment and
// indents, character formats, tables, and links from HYPERLINK fields.
void readWordDocument(const QByteArray &docFile, QTextDocument &into);

// The main text as lines: one per paragraph, the cells of a table row joined by tabs, the
// paragraphs within one cell by blanks.
QString wordPlainText(const QByteArray &docFile);

} // namespace zuva
