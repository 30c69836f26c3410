#pragma once

#include <QModelIndex>
#include <QString>

namespace zuva {

class Connection;

// A document may be dropped on any folder but its own.
bool acceptsDocumentDrop(qint64 documentFolder, qint64 targetFolder);

// A folder may be dropped on any node that is neither the folder itself nor in its subtree: the
// target's ancestors, the target first, must not include the dragged folder. The IDs are the
// nodes' SectionTree IDs.
bool acceptsFolderDrop(qint64 draggedFolder, const QModelIndex &target);

// The number of rows of a document (a name in a folder).
int documentRowCount(Connection &db, const QString &name, qint64 folder);

// Files every row of a document in another folder, in one transaction; with `replace`, a
// same-named document there is removed first. Either all of it happens or, on an error (which
// is thrown), nothing. A document without rows moves nothing and replaces nothing; returns the
// number of rows moved.
int moveDocument(Connection &db, const QString &name, qint64 fromFolder, qint64 toFolder,
                 bool replace);

// Makes a folder the child of another. A move onto itself or into its own subtree, or of a
// folder that is not there, is refused with an error and changes nothing.
void moveFolder(Connection &db, qint64 folder, qint64 newParent);

} // namespace zuva
