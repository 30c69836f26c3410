#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryFile>
#include <memory>

namespace zuva {

// The user's own folder inside the system's temporary folder, "zuva-<uid>/", ending in '/'.
// A shared /tmp belongs to everyone; documents, attachments and recordings are private.
QString privateFolderPath();

// Creates the private folder when it is missing (mode 0700) and checks it: a real directory,
// not a link, owned by this user, mode 0700. Throws zuva::Error with a clear text otherwise, and
// nothing is written. Returns privateFolderPath().
QString requirePrivateFolder();

// The same checks on any folder that is meant to be private.
void checkPrivateFolder(const QString &folder);

// Whether a path lies directly in the private folder.
bool isInPrivateFolder(const QString &path);

// One file written into a folder under a given name: the bytes go into a fresh file of mode 0600
// that no one else made (exclusive create), which then takes the name with rename(2). A link
// planted at the name is replaced, not followed, and a program that holds an earlier copy open
// keeps its copy. Leaving the scope without commit() removes the fresh file.
class FileInFolder
{
public:
    FileInFolder(const QString &folder, const QString &fileName); // throws on failure
    QIODevice &device() { return m_file; }
    // Flushes and renames into place; returns the final path. Throws on failure.
    QString commit();
    QString targetPath() const { return m_target; }

private:
    QTemporaryFile m_file;
    QString m_target;
};

// Opens `path` for writing as a new file of the user's own (mode 0600), for a file that is
// written where it lies (a recording as it records): whatever is at the path is removed first (a
// link itself, never what it points to), and the file is created exclusively, so a file or link
// someone places there in between makes it fail instead. Throws zuva::Error.
std::unique_ptr<QFile> createPrivateFile(const QString &path);

} // namespace zuva
