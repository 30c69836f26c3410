/*
 * Connects the find dialogs' options to two back ends: a QTextDocument body searched with
 * QTextDocument::find, and a WordDocument driven through its own find, delete and insert calls.
 * Each replace function first runs the matching find and edits only on a hit, so what gets
 * replaced is always the range that find selected. nextInTreeOrder takes one depth-first step
 * through an item model per call.
 */
#include "FindReplace.h"

#include "word/WordDocument.h"

#include <QTextDocument>

namespace zuva {

namespace {

QTextDocument::FindFlags flagsOf(const BodyFindOptions &options)
{
    // With neither box checked the flags stay empty: the find ignores case and matches inside
    // words.
    QTextDocument::FindFlags flags;
    if (options.matchCase)
        flags |= QTextDocument::FindCaseSensitively;
    if (options.wholeWord)
        flags |= QTextDocument::FindWholeWords;
    return flags;
}

} // namespace

QTextCursor findInBody(const QTextDocument &body, const QTextCursor &selection, const QString &text,
                       const BodyFindOptions &options)
{
    if (text.isEmpty())
        return {};
    // Repeated finds advance only because each hit comes back as a selection that the caller
    // passes in next time.
    const int from = selection.hasSelection() ? selection.selectionEnd() : 0;
    return body.find(text, from, flagsOf(options));
}

QTextCursor replaceInBody(QTextDocument &body, const QTextCursor &selection, const QString &text,
                          const QString &replacement, const BodyFindOptions &options)
{
    QTextCursor hit = findInBody(body, selection, text, options);
    if (hit.isNull())
        return {};
    // Saved first, because insertText replaces the selection and leaves the cursor collapsed
    // behind the new text.
    const int start = hit.selectionStart();
    hit.insertText(replacement);
    hit.setPosition(start);
    // For example, "cat" at 10 replaced by "tiger" selects 10 to 15, so the next find starts at 15
    // and never matches inside the replacement.
    hit.setPosition(start + int(replacement.size()), QTextCursor::KeepAnchor);
    return hit;
}

bool findInWord(WordDocument &document, const QString &text, const BodyFindOptions &options)
{
    WordFindOptions find;
    find.forward = true;
    find.matchCase = options.matchCase;
    find.matchWholeWord = options.wholeWord;
    return document.find(text, find);
}

bool replaceInWord(WordDocument &document, const QString &text, const QString &replacement,
                   const BodyFindOptions &options)
{
    if (!findInWord(document, text, options))
        return false;
    // Reached only after a hit, so the deleted selection is exactly the occurrence that the find
    // selected.
    document.deleteSelectionRange();
    document.insertBeforeSelectionRange(replacement);
    return true;
}

QModelIndex nextInTreeOrder(const QModelIndex &node)
{
    if (!node.isValid())
        return {};
    const QAbstractItemModel *model = node.model();
    // Children come before siblings, which makes the order depth-first.
    if (model->rowCount(node) > 0)
        return model->index(0, 0, node);
    // Climbing is bounded by the tree's depth; no recursion.
    for (QModelIndex at = node; at.isValid(); at = at.parent()) {
        const QModelIndex sibling = at.sibling(at.row() + 1, 0);
        if (sibling.isValid())
            return sibling;
    }
    return {};
}

} // namespace zuva
