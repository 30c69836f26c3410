#pragma once

#include "store/Snapshot.h"

#include <QString>

namespace zuva {

class Connection;

// Writes a working copy back into a document file, as the user's save does:
//  1. a consistent snapshot of the database in `scratch`;
//  2. the snapshot packed into a new file beside the target, flushed to disk, while its
//     integrity is checked;
//  3. the earlier document file kept as NAME.bak, then the new file renamed over the target.
// A failure at any step leaves the target and the working copy as they were, removes what the
// save wrote, and throws zuva::Error with a text for the user. Packing runs on a worker thread;
// `progress` is called on the calling thread, every few tens of milliseconds, with the bytes
// done out of the whole, so a window can paint in between.
void saveDocumentFile(Connection &workingCopy, const QString &target, const QString &scratch,
                      const ProgressFn &progress = {});

// Where the earlier document file is kept by a save.
QString backupPathFor(const QString &target);

} // namespace zuva
