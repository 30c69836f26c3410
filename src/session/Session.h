#pragma once

#include "settings/Settings.h"
#include "store/DataSource.h"
#include "store/Database.h"
#include "store/OpenDocument.h"
#include "store/Snapshot.h"

#include <QString>
#include <functional>

namespace zuva {

// The open document file: where it came from, its working copy, the one main connection to that
// copy, which document of it is open, and the settings in force. Windows share one Session.
class Session
{
public:
    Session() = default;
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    Connection &connection() { return m_connection; }
    // The settings dialog's data source: the path being opened, its own connection, the version.
    DataSource &dataSource() { return m_dataSource; }
    const DataSource &dataSource() const { return m_dataSource; }
    // The display and output settings in force, and the settings dialog's controls.
    Settings &settings() { return m_settings; }
    const Settings &settings() const { return m_settings; }

    // Unpacks a document file into the working copy and points both connections at it. The
    // previous copy is replaced only once the new one reads as a document database, so a bad
    // file leaves the session where it was. `beforeReplace` runs once the new file is known to
    // open, before the previous copy goes; when it returns false nothing changes and the call
    // returns false. Errors throw zuva::Error.
    bool openDocumentFile(const QString &path, const QString &workingCopy,
                          const std::function<bool()> &beforeReplace = {});

    // Whether the working copy holds writes that are in no document file: writes of any
    // connection since it was opened or last saved.
    bool hasUnsavedChanges() const;
    // The working copy now matches its document file.
    void markSaved();
    // Saves the working copy into a document file (see saveDocumentFile), which then becomes
    // the session's document file. Errors throw zuva::Error and change nothing.
    void saveDocumentFile(const QString &target, const ProgressFn &progress = {});
    // The run ends: the connections close and the working copy with its files is removed.
    void removeWorkingCopy();
    const QString &documentFilePath() const { return m_documentFilePath; } // the .zvd file
    const QString &workingCopyPath() const { return m_workingCopyPath; } // its unpacked copy

    // The document that is open; cleared by closing it.
    const OpenDocument &document() const { return m_document; }
    bool isDocumentOpen() const { return m_document.isOpen(); }
    void beginDocument(const QString &name, qint64 folderId) { m_document = {name, folderId, 0}; }
    void setRootId(qint64 rootId) { m_document.rootId = rootId; }
    // The open document was moved to another folder of the library.
    void setDocumentFolder(qint64 folderId) { m_document.folderId = folderId; }
    void clearDocument() { m_document.clear(); }

    // The shown tree differs from the stored one (a repair moved nodes).
    bool pendingChange = false;

private:
    Connection m_connection;
    DataSource m_dataSource;
    OpenDocument m_document;
    Settings m_settings {m_connection, m_dataSource, m_document};
    QString m_documentFilePath;
    QString m_workingCopyPath;
    quint32 m_savedCounter = 0;
};

} // namespace zuva
