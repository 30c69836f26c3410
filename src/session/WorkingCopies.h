#pragma once

#include <QList>
#include <QString>

namespace zuva {

// Beside each working copy lies a small record, NAME.origin: the document file it came from and
// the change counter of the copy when it last matched that file. A run that ends normally
// removes both; a record left behind by a run that did not end normally tells the next start
// which document file the copy belongs to and whether it holds unsaved changes.
void writeOriginRecord(const QString &workingCopy, const QString &documentFile, quint32 counter);

// Removes a working copy with its journal, record and scratch files.
void removeWorkingCopy(const QString &workingCopy);

struct LeftoverCopy
{
    QString workingCopy;
    QString documentFile;
    bool unsaved = false; // written after it last matched its document file
};

// The working copies in `folder` (files named by a process ID, with their record) that belong to
// this user and to no running process, with what their records say.
QList<LeftoverCopy> findLeftoverCopies(const QString &folder, qint64 ownProcessId);

// Saves a leftover copy into its document file, as a save does (the earlier file kept beside
// it). Errors throw zuva::Error.
void saveLeftoverCopy(const LeftoverCopy &copy);

} // namespace zuva
