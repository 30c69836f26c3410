/*
 * Provides paragraph commands on a QTextCursor, each wrapped in one edit block so it undoes as a
 * single step. toggleList and changeIndent walk from the block at the selection start through the
 * block that holds the selection end. dateTimeChoices formats one moment in several fixed forms.
 */
#include "TextFormat.h"

#include <QLocale>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>

namespace zuva {

void toggleList(QTextCursor &cursor, QTextListFormat::Style style)
{
    cursor.beginEditBlock();
    const QTextList *current = cursor.currentList();
    // Removal applies only when the cursor's list has the same style; a list of another style is
    // replaced by a new list instead.
    if (current && current->format().style() == style) {
        QTextCursor walk(cursor);
        const int end = cursor.selectionEnd();
        walk.setPosition(cursor.selectionStart());
        for (;;) {
            QTextBlock block = walk.block();
            // remove() takes the block out of its list, and the indent is then cleared so the
            // paragraph does not stay indented.
            if (QTextList *list = block.textList())
                list->remove(block);
            QTextBlockFormat plain = walk.blockFormat();
            plain.setIndent(0);
            walk.setBlockFormat(plain);
            // Stops at the block that runs past the selection end, or at the last block. For a
            // block at 20 with length 10 and an end of 30, 30 > 30 is false, so the walk goes on
            // into the block at 30.
            if (block.position() + block.length() > end
                || !walk.movePosition(QTextCursor::NextBlock))
                break;
        }
    } else {
        QTextListFormat format;
        format.setStyle(style);
        // A switch between list styles keeps the old list's indent; a plain paragraph goes one
        // step deeper than its own indent.
        format.setIndent(current ? current->format().indent() : cursor.blockFormat().indent() + 1);
        if (style == QTextListFormat::ListDecimal)
            format.setNumberSuffix(QStringLiteral(")"));
        cursor.createList(format);
    }
    cursor.endEditBlock();
}

void changeIndent(QTextCursor &cursor, int steps)
{
    cursor.beginEditBlock();
    if (QTextList *list = cursor.currentList()) {
        QTextListFormat format = list->format();
        // The whole list moves, not only the selected items, and it never goes below indent 1;
        // plain paragraphs stop at 0.
        format.setIndent(qMax(1, format.indent() + steps));
        list->setFormat(format);
    } else {
        QTextCursor walk(cursor);
        const int end = cursor.selectionEnd();
        walk.setPosition(cursor.selectionStart());
        for (;;) {
            const QTextBlock block = walk.block();
            QTextBlockFormat format = walk.blockFormat();
            format.setIndent(qMax(0, format.indent() + steps));
            walk.setBlockFormat(format);
            if (block.position() + block.length() > end
                || !walk.movePosition(QTextCursor::NextBlock))
                break;
        }
    }
    cursor.endEditBlock();
}

QStringList dateTimeChoices(const QDateTime &when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    // The C locale makes the output independent of the system locale. Only the minutes are
    // zero-padded in the Chinese form, so 9:05 gives "9时05分".
    const QLocale c = QLocale::c();
    return {
        c.toString(d, QStringLiteral("yyyy-MM-dd")),
        c.toString(d, QStringLiteral("yyyy/M/d")),
        QStringLiteral("%1年%2月%3日").arg(d.year()).arg(d.month()).arg(d.day()),
        c.toString(d, QStringLiteral("yyyy-MM-dd")) + u' '
            + c.toString(t, QStringLiteral("HH:mm:ss")),
        QStringLiteral("%1年%2月%3日 %4时%5分")
            .arg(d.year())
            .arg(d.month())
            .arg(d.day())
            .arg(t.hour())
            .arg(t.minute(), 2, 10, QLatin1Char('0')),
        c.toString(t, QStringLiteral("HH:mm")),
        c.toString(t, QStringLiteral("HH:mm:ss")),
    };
}

} // namespace zuva
