/*
 * Tracks working copies across runs through an origin record beside each copy. The record holds
 * two lines, the document path and the copy's change counter, and is written through QSaveFile so
 * it is replaced whole. findLeftoverCopies scans a folder for files named by a process ID whose
 * process has ended, owned by this user, with a readable record. It reports whether each copy
 * changed since its record. saveLeftoverCopy saves such a copy through the ordinary save path, and
 * removeWorkingCopy deletes a copy with every companion file.
 */
#include "WorkingCopies.h"

#include "DocumentSaver.h"
#include "common/ConnectionString.h"
#include "store/Database.h"
#include "store/Snapshot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace zuva {
namespace {

const QString originSuffix = QStringLiteral(".origin");

bool processRuns(qint64 pid)
{
    // Signal 0 only tests existence. EPERM means the process exists under another user, so it
    // still counts as running.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace

void writeOriginRecord(const QString &workingCopy, const QString &documentFile, quint32 counter)
{
    QSaveFile record(workingCopy + originSuffix);
    // A record that cannot be written is skipped without an error.
    if (!record.open(QIODevice::WriteOnly))
        return;
    // Example content: "a.zvd\n42\n".
    record.write(documentFile.toUtf8() + '\n' + QByteArray::number(counter) + '\n');
    // Which document the copy came from is the user's business alone.
    if (record.commit())
        QFile::setPermissions(workingCopy + originSuffix, QFile::ReadOwner | QFile::WriteOwner);
}

void removeWorkingCopy(const QString &workingCopy)
{
    // The suffixes cover the journal, the origin record, the save's scratch snapshot and
    // openDocumentFile's incoming file.
    for (const char *suffix : {"", "-journal", ".origin", ".snapshot", ".incoming"})
        QFile::remove(workingCopy + QString::fromLatin1(suffix));
}

QList<LeftoverCopy> findLeftoverCopies(const QString &folder, qint64 ownProcessId)
{
    QList<LeftoverCopy> found;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks);
    for (const QFileInfo &file : files) {
        bool isNumber = false;
        // "4211" parses as 4211. "4211.origin" fails to parse, so records are never taken for
        // copies.
        const qint64 pid = file.fileName().toLongLong(&isNumber);
        if (!isNumber || pid <= 0 || pid == ownProcessId || processRuns(pid))
            continue;
        if (file.ownerId() != ::getuid())
            continue;
        // Only a copy with its record is known to be ours: any other file is left alone.
        QFile record(file.absoluteFilePath() + originSuffix);
        if (!record.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> lines = record.readAll().split('\n');
        // "a.zvd\n42\n" splits into three parts, the last empty; fewer than two means no counter
        // line.
        if (lines.size() < 2)
            continue;
        // The copy is unsaved when its counter differs from the recorded one. A counter line that
        // fails to parse reads as 0.
        found.append({file.absoluteFilePath(), QString::fromUtf8(lines.at(0)),
                      fileChangeCounter(file.absoluteFilePath()) != lines.at(1).toUInt()});
    }
    return found;
}

void saveLeftoverCopy(const LeftoverCopy &copy)
{
    Connection connection(JetConnectionString(copy.workingCopy));
    // The target is the recorded document file, so the save keeps its earlier content as NAME.bak.
    saveDocumentFile(connection, copy.documentFile, copy.workingCopy + QStringLiteral(".snapshot"));
}

} // namespace zuva
