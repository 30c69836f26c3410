#pragma once

#include "DocumentSource.h"
#include "store/Snapshot.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace zuva {

class Session;

// The life of a document file in one run: opening it (at the start, and again for another file)
// into the working copy, the version check and the settings that come with it, and opening and
// closing one document of its library. The main window asks it and shows what it reports.
class DocumentController : public QObject
{
    Q_OBJECT
public:
    enum class State {
        NoFile, // nothing opened yet, or the last open failed before anything was opened
        FileOpen, // a document file is open, none of its documents
        DocumentOpen,
    };

    DocumentController(Session &session, const QString &workingCopy);

    State state() const { return m_state; }
    // Where document files are unpacked; tests keep their own.
    const QString &workingCopy() const { return m_workingCopy; }
    void setWorkingCopy(const QString &path) { m_workingCopy = path; }

    // The session start: where its document file comes from, decided from the program's
    // arguments and the clipboard text. Nothing pending is carried into a new session.
    DocumentSource start(const QStringList &arguments, const QString &clipboardText);
    // Unpacks a document file into the working copy and connects to it; `clearReadOnly` makes
    // the copy writable (the session start does). Errors throw zuva::Error, and a file that is
    // no document file leaves the session as it was. `beforeReplace` runs once the new file is
    // known to open, before the working copy is replaced (closing what is open); false from it
    // keeps everything as it is and returns false.
    bool openDocumentFile(const QString &path, bool clearReadOnly,
                          const std::function<bool()> &beforeReplace = {});
    // The version check of the working copy and its default settings row.
    void loadSettings();

    // Opening one document of the library: first its name and folder, then its root section
    // once the outline is loaded.
    void beginArticle(const QString &name, qint64 folderId);
    void finishArticle(qint64 rootId);
    // The document closes: nothing of it stays in the session, and its connection closes.
    void closeArticle();

    // Saves the working copy into a document file, which becomes the session's (see
    // Session::saveDocumentFile); reported like an opened file.
    void saveDocumentFile(const QString &target, const ProgressFn &progress = {});
    // The run ends normally: the working copy and its files go.
    void endSession();

    static QString titlePrefix();
    static QString closedCaption();

signals:
    void documentFileOpened(const QString &path);
    void captionChanged(const QString &caption);
    void stateChanged(zuva::DocumentController::State state);

private:
    void setState(State state);

    Session &m_session;
    QString m_workingCopy;
    State m_state = State::NoFile;
};

} // namespace zuva
