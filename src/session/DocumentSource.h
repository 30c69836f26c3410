#pragma once

#include <QString>
#include <QStringList>

namespace zuva {

// The prefix the authoring product puts in front of a document path on the clipboard.
inline constexpr QStringView handOffPrefix = u"#@ZVD:";

// Where the document file of a session start comes from.
struct DocumentSource
{
    enum Kind {
        Argument, // the program's one argument
        Clipboard, // handed over on the clipboard
        Ask, // nothing handed over: the open-file dialog decides
    };
    Kind kind = Ask;
    QString path; // empty for Ask; may be empty for a hand-off without a path (the program ends)
    bool clearClipboard = false; // only a taken hand-off is removed from the clipboard
};

// Decides from the command-line arguments (without the program name) and the clipboard text.
// A hand-off path is taken whole, up to the end of its first line.
DocumentSource chooseDocumentSource(const QStringList &arguments, const QString &clipboardText);

} // namespace zuva
