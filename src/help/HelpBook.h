#pragma once

#include <QList>
#include <QString>

class QTextDocument;

namespace zuva {

// The two help books: the short reader help (F1) and the full manual (操作手册).
enum class HelpBook { Reader, Manual };

// Where a book lives: the help folder beside the program's other data.
QString helpFilePath(const QString &programFolder, HelpBook book);

// One heading of a help page, for the contents list.
struct HelpHeading
{
    QString title;
    int level = 1; // 1 for <h1>, 2 for <h2>, ...
    int position = 0; // where its block starts in the document
};

// The headings of a page in document order, down to `deepest`.
QList<HelpHeading> helpContents(const QTextDocument &page, int deepest = 3);

// Finds `text` after `from` (or before it), wrapping round the page once. Returns the found
// range as {start, end}, or {-1, -1}.
struct FoundRange
{
    int start = -1;
    int end = -1;
    bool found() const { return start >= 0; }
};
FoundRange findInPage(const QTextDocument &page, const QString &text, int from, bool backward);

} // namespace zuva
