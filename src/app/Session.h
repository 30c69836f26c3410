#pragma once

#include "store/DataSource.h"
#include "store/Database.h"

#include <QString>

namespace zuva {

// The open document file: where it came from, its working copy, the one main connection to that
// copy, and which document of it is open. Windows share one Session.
class Session
{
public:
    Session() = default;
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    Connection &connection() { return m_connection; }
    // The settings dialog's data source: the path being opened, its own connection, the version.
    DataSource &dataSource() { return m_dataSource; }

    QString documentFilePath; // the .zvd file
    QString workingCopyPath;  // its unpacked copy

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
};

} // namespace zuva
