#include "UrlMarks.h"

#include <QColor>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace zuva {

namespace {

const QRegularExpression &urlPattern()
{
    static const QRegularExpression url(
        QStringLiteral(R"((?:https?://|ftp://|mailto:|www\.)[^\s<>"'，。；！？、）》】]+)"),
        QRegularExpression::CaseInsensitiveOption);
    return url;
}

// Marks the URLs of `text`, which starts at document position `offset`; true when one was
// marked.
bool markIn(QTextDocument &doc, const QString &text, int offset, const QColor &linkColor,
            bool joinPrevious)
{
    bool marked = false;
    for (auto it = urlPattern().globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const int start = offset + int(m.capturedStart());
        QTextCursor cursor(&doc);
        cursor.setPosition(start + 1); // the format of the first character
        if (cursor.charFormat().isAnchor())
            continue;
        cursor.setPosition(start);
        cursor.setPosition(offset + int(m.capturedEnd()), QTextCursor::KeepAnchor);
        QString target = m.captured();
        if (target.startsWith(QLatin1StringView("www."), Qt::CaseInsensitive))
            target.prepend(QLatin1StringView("http://"));
        QTextCharFormat link;
        link.setAnchor(true);
        link.setAnchorHref(target);
        link.setForeground(linkColor);
        link.setFontUnderline(true);
        if (joinPrevious)
            cursor.joinPreviousEditBlock();
        cursor.mergeCharFormat(link);
        if (joinPrevious)
            cursor.endEditBlock();
        marked = true;
    }
    return marked;
}

} // namespace

void markUrls(QTextDocument &doc, const QColor &linkColor)
{
    const bool wasModified = doc.isModified();
    // One pass over the whole text: its positions are the document's, one character for each
    // paragraph and frame mark, and a URL never spans a paragraph.
    markIn(doc, doc.toPlainText(), 0, linkColor, false);
    doc.setModified(wasModified);
}

void markUrls(const QTextBlock &block, const QColor &linkColor)
{
    if (!block.isValid())
        return;
    markIn(*const_cast<QTextDocument *>(block.document()), block.text(), block.position(),
           linkColor, true);
}

} // namespace zuva
