#pragma once

#include <QByteArray>
#include <QString>

class QTextCursor;
class QTextDocument;

namespace zuva {

// True when the bytes start (after blanks or a UTF-8 byte-order mark) with an RTF header.
bool looksLikeRtf(const QByteArray &data);

// Reads section bodies and note cards. Input that is not RTF is taken as plain text: UTF-8 when
// it is valid UTF-8, else GBK. Damaged RTF gives what could be read before and around the
// damage; nothing here throws.
class RtfReader
{
public:
    // The text alone, for search, statistics and export: paragraphs separated by '\n', each
    // table row on one line with its cells separated by '\t', no pictures, no trailing newline
    // for a closing paragraph mark. Builds no document.
    static QString toPlainText(const QByteArray &rtf);

    // Replaces the document's content with the rich text (undo history is not kept).
    static void toDocument(const QByteArray &rtf, QTextDocument &doc);

    // Inserts the rich text at the cursor, replacing its selection, as one undo step; the cursor
    // ends up after the inserted content.
    static void insert(const QByteArray &rtf, QTextCursor &cursor);
};

} // namespace zuva
