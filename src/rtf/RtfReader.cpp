#include "RtfReader.h"

#include "CodePage.h"
#include "DocumentSink.h"
#include "PlainTextSink.h"
#include "RtfParser.h"

#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>

namespace zuva {

namespace {

qsizetype headerStart(const QByteArray &data)
{
    qsizetype i = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < data.size()
           && (data.at(i) == ' ' || data.at(i) == '\t' || data.at(i) == '\r' || data.at(i) == '\n'))
        ++i;
    return i;
}

QString decodeText(const QByteArray &data)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    if (utf8.hasError()) {
        text.clear();
        rtf::CodePage::get(936).decode(data.constData(), data.size(), text);
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

} // namespace

bool looksLikeRtf(const QByteArray &data)
{
    const qsizetype start = headerStart(data);
    return data.mid(start, 5) == "{\\rtf";
}

QString RtfReader::toPlainText(const QByteArray &rtf)
{
    if (!looksLikeRtf(rtf))
        return decodeText(rtf);
    rtf::PlainTextSink sink;
    rtf::RtfParser(rtf, sink).run();
    return sink.takeText();
}

void RtfReader::toDocument(const QByteArray &rtf, QTextDocument &doc)
{
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    doc.clear();
    if (looksLikeRtf(rtf)) {
        // One edit block: Qt rescans the document's frames when an edit that touched a table
        // ends, and per table that would be quadratic in the document.
        QTextCursor cursor(&doc);
        cursor.beginEditBlock();
        rtf::DocumentSink sink(cursor, true);
        rtf::RtfParser(rtf, sink).run();
        cursor.endEditBlock();
    } else {
        doc.setPlainText(decodeText(rtf));
    }
    doc.setUndoRedoEnabled(undo);
}

void RtfReader::insert(const QByteArray &rtf, QTextCursor &cursor)
{
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    if (looksLikeRtf(rtf)) {
        rtf::DocumentSink sink(cursor, false);
        rtf::RtfParser(rtf, sink).run();
        cursor.setPosition(sink.cursor().position());
    } else {
        cursor.insertText(decodeText(rtf));
    }
    cursor.endEditBlock();
}

} // namespace zuva
