#pragma once

#include <QString>
#include <functional>

namespace zuva {

class Connection;

// Called between steps of long work with what is done and the whole, in any unit.
using ProgressFn = std::function<void(qint64 done, qint64 total)>;

// Copies the database of a connection into a new file as one consistent state, page by page
// (SQLite's online backup, never a file copy under an open connection). The target must not
// exist; it is removed when anything fails. Errors throw DatabaseError.
void snapshotDatabase(Connection &source, const QString &target, const ProgressFn &progress = {});

// Checks the integrity of a database file no connection writes to; a damaged one throws
// DatabaseError. Safe to run on any thread.
void checkDatabaseFile(const QString &path);

// The change counter in a database file's header. It moves with every committed write, from any
// connection, so comparing two readings tells whether the file was written in between. 0 when
// the header cannot be read.
quint32 fileChangeCounter(const QString &path);

} // namespace zuva
