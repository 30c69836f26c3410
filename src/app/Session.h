#pragma once

#include "store/DataSource.h"
#include "store/Database.h"
#include "store/Settings.h"

#include <QString>

namespace zuva {

// The open document file: where it came from, its working copy, the one main connection to that
// copy, and which document of it is open. Windows share one Session.
class Session
{
public:
    Session()
        : m_settings(*this)
    { }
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
    // file leaves the session where it was. Errors throw zuva::Error.
    void openDocumentFile(const QString &path, const QString &workingCopy);

    QString documentFilePath; // the .zvd file
    QString workingCopyPath; // its unpacked copy

    // The document that is open; reset by closing it.
    QString articleName;
    int folderId = -1;
    int rootId = 0;
    bool isDocumentOpen() const { return !articleName.isEmpty(); }
    void clearDocument()
    {
        articleName.clear();
        folderId = -1;
        rootId = 0;
    }

    // Unsaved changes in the open document.
    bool pendingChange = false;

private:
    Connection m_connection;
    DataSource m_dataSource;
    Settings m_settings;
};

} // namespace zuva
