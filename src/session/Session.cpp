/*
 * Opens a document file by unpacking it to NAME.incoming, probing it, and only then renaming it
 * over the working copy, so a failure removes the incoming file and keeps the old copy. Unsaved
 * changes are found by comparing the copy's change counter with the value stored by the last
 * markSaved. markSaved also rewrites the origin record that lets a later run recover the copy.
 * Saving passes NAME.snapshot as scratch, which is one of the names removeWorkingCopy deletes.
 */
#include "Session.h"

#include "DocumentSaver.h"
#include "WorkingCopies.h"
#include "common/ConnectionString.h"
#include "common/PackedForm.h"
#include "common/PrivateFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

namespace zuva {

bool Session::openDocumentFile(const QString &path, const QString &workingCopy,
                               const std::function<bool()> &beforeReplace)
{
    if (isInPrivateFolder(workingCopy))
        requirePrivateFolder();
    const QString incoming = workingCopy + QStringLiteral(".incoming");
    UnpackFile(path, incoming);
    try {
        // Reading the version proves a database with a version table before it replaces the
        // copy the session has now.
        Connection probe(JetConnectionString(incoming));
        // probe and version go out of scope at the end of this try block, before the rename below.
        Query version(probe);
        version.open(QStringLiteral("SELECT * FROM ZUVAVersion"));
        version.field(QStringLiteral("Version"));
    } catch (const Error &e) {
        QFile::remove(incoming);
        throw Error(QCoreApplication::translate("Session", "%1 不是可用的文档文件：%2")
                        .arg(path, e.message()));
    }
    try {
        // Declining or throwing removes the incoming file, and no member has changed yet.
        if (beforeReplace && !beforeReplace()) {
            QFile::remove(incoming);
            return false;
        }
    } catch (...) {
        QFile::remove(incoming);
        throw;
    }
    // Both connections close before the rename, so neither is left on the replaced copy.
    m_connection.close();
    m_dataSource.connection().close();
    // rename() replaces the old copy (or whatever sits at its name) without following links.
    if (std::rename(QFile::encodeName(incoming).constData(),
                    QFile::encodeName(workingCopy).constData())
        != 0) {
        QFile::remove(incoming);
        throw Error(QCoreApplication::translate("Session", "无法写入 %1").arg(workingCopy));
    }
    // Paths are assigned only after the rename succeeds. markSaved then takes the new copy's
    // counter as the baseline, so hasUnsavedChanges starts false.
    m_dataSource.setPath(workingCopy);
    m_dataSource.testConnection();
    m_workingCopyPath = workingCopy;
    m_documentFilePath = path;
    m_connection.setConnectionString(JetConnectionString(workingCopy));
    markSaved();
    return true;
}

bool Session::hasUnsavedChanges() const
{
    // With no copy this is false. Example: saved counter 7, one write makes it 8, so the result is
    // true.
    return !m_workingCopyPath.isEmpty() && fileChangeCounter(m_workingCopyPath) != m_savedCounter;
}

void Session::markSaved()
{
    m_savedCounter = fileChangeCounter(m_workingCopyPath);
    // The record pairs the document path with this counter, so a crash later shows whether the
    // copy had changed.
    writeOriginRecord(m_workingCopyPath, m_documentFilePath, m_savedCounter);
}

void Session::saveDocumentFile(const QString &target, const ProgressFn &progress)
{
    zuva::saveDocumentFile(m_connection, target, m_workingCopyPath + QStringLiteral(".snapshot"),
                           progress);
    // Reached only when the saver returns, so a thrown Error leaves the path and counter as they
    // were.
    m_documentFilePath = target;
    markSaved();
}

void Session::removeWorkingCopy()
{
    // Clearing the path below makes a second call do nothing.
    if (m_workingCopyPath.isEmpty())
        return;
    m_connection.close();
    m_dataSource.connection().close();
    zuva::removeWorkingCopy(m_workingCopyPath);
    m_workingCopyPath.clear();
}

} // namespace zuva
