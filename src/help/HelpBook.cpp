#include "HelpBook.h"

#include <QDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace zuva {

QString helpFilePath(const QString &programFolder, HelpBook book)
{
    const QString file = book == HelpBook::Reader ? QStringLiteral("help/reader.html")
                                                  : QStringLiteral("help/manual.html");
    return QDir(programFolder).filePath(file);
}

QList<HelpHeading> helpContents(const QTextDocument &page, int deepest)
{
    QList<HelpHeading> headings;
    for (QTextBlock block = page.begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        const QString title = block.text().simplified();
        if (level > 0 && level <= deepest && !title.isEmpty())
            headings.append({title, level, block.position()});
    }
    return headings;
}

FoundRange findInPage(const QTextDocument &page, const QString &text, int from, bool backward)
{
    if (text.isEmpty())
        return {};
    const QTextDocument::FindFlags flags
        = backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    QTextCursor hit = page.find(text, from, flags);
    if (hit.isNull()) {
        // Round the page once: from the other end.
        hit = page.find(text, backward ? page.characterCount() - 1 : 0, flags);
    }
    if (hit.isNull())
        return {};
    return {hit.selectionStart(), hit.selectionEnd()};
}

} // namespace zuva
