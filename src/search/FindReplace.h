#pragma once

#include <QModelIndex>
#include <QString>
#include <QTextCursor>

class QTextDocument;

namespace zuva {

class WordDocument;

// The boxes of the find dialogs; every find runs forward.
struct BodyFindOptions
{
    bool wholeWord = false;
    bool matchCase = false;
};

// The next occurrence in a rich-text body: from the end of the selection when text is selected,
// else from the beginning (a caret alone does not count). A null cursor when there is none or the
// text is empty; otherwise a cursor that selects exactly the occurrence.
QTextCursor findInBody(const QTextDocument &body, const QTextCursor &selection, const QString &text,
                       const BodyFindOptions &options);

// Finds the next occurrence as findInBody does and puts the replacement in its place. Returns a
// cursor that selects the replacement, so that the next find goes on behind it; null when
// nothing was found (and nothing changed).
QTextCursor replaceInBody(QTextDocument &body, const QTextCursor &selection, const QString &text,
                          const QString &replacement, const BodyFindOptions &options);

// Selection.Find.Execute forward on a Word body; on a hit the selection covers it.
bool findInWord(WordDocument &document, const QString &text, const BodyFindOptions &options);
// The same, then Selection.Range.Delete and InsertBefore with the replacement.
bool replaceInWord(WordDocument &document, const QString &text, const QString &replacement,
                   const BodyFindOptions &options);

// The node after `node` in tree order: its first child, else its next sibling, else the next
// sibling of the nearest ancestor that has one. Invalid when `node` is the last.
QModelIndex nextInTreeOrder(const QModelIndex &node);

} // namespace zuva
