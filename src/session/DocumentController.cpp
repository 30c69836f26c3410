/*
 * Drives the document-file lifecycle over one shared Session. Each method hands the data work to
 * Session, then reports through signals. State moves from NoFile to FileOpen on a successful open,
 * to DocumentOpen on finishArticle, back to FileOpen on closeArticle, and to NoFile on endSession.
 * setState is the only writer of m_state and emits stateChanged only on a real change. Window
 * captions are built from titlePrefix and closedCaption.
 */
#include "DocumentController.h"

#include "Session.h"
#include "common/PubFuns.h"

#include <QCoreApplication>

namespace zuva {

DocumentController::DocumentController(Session &session, const QString &workingCopy)
    : m_session(session)
    , m_workingCopy(workingCopy)
{ }

QString DocumentController::titlePrefix()
{
    return QCoreApplication::translate("TForm1", "  ZUVA 文档阅读器 - ");
}

QString DocumentController::closedCaption()
{
    return QCoreApplication::translate("TForm1", "计算机辅助写作系统   ");
}

void DocumentController::setState(State state)
{
    // Setting the state it already has emits nothing, so opening another file while in FileOpen
    // sends no stateChanged.
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

DocumentSource DocumentController::start(const QStringList &arguments, const QString &clipboardText)
{
    // The flag is cleared before the source is chosen, so a new session starts with no tree repair
    // pending.
    m_session.pendingChange = false;
    return chooseDocumentSource(arguments, clipboardText);
}

bool DocumentController::openDocumentFile(const QString &path, bool clearReadOnly,
                                          const std::function<bool()> &beforeReplace)
{
    // A false return (beforeReplace declined) or a throw leaves the state and signals untouched.
    if (!m_session.openDocumentFile(path, m_workingCopy, beforeReplace))
        return false;
    setState(State::FileOpen);
    emit documentFileOpened(path);
    // This runs after Session has taken the new copy, so workingCopyPath() names the freshly
    // unpacked file.
    if (clearReadOnly)
        SetFileAttribute(m_session.workingCopyPath(), int(FileAttribute::ReadOnly), 0);
    return true;
}

void DocumentController::loadSettings()
{
    Settings &settings = m_session.settings();
    settings.GetVersion();
    settings.GetConfig(Settings::defaultRow);
    // An upgrade by the version check is no change of the user's.
    m_session.markSaved();
}

void DocumentController::saveDocumentFile(const QString &target, const ProgressFn &progress)
{
    m_session.saveDocumentFile(target, progress);
    // Emitted only when the save returns; a thrown Error skips the signal.
    emit documentFileOpened(target);
}

void DocumentController::endSession()
{
    // The copy is removed before the document is cleared; a session with no copy path skips the
    // removal.
    m_session.removeWorkingCopy();
    m_session.clearDocument();
    setState(State::NoFile);
}

void DocumentController::beginArticle(const QString &name, qint64 folderId)
{
    m_session.pendingChange = false;
    m_session.beginDocument(name, folderId);
    emit captionChanged(titlePrefix() + QCoreApplication::translate("TForm1", "    文件名称：")
                        + name);
}

void DocumentController::finishArticle(qint64 rootId)
{
    m_session.setRootId(rootId);
    setState(State::DocumentOpen);
}

void DocumentController::closeArticle()
{
    m_session.pendingChange = false;
    m_session.clearDocument();
    m_session.settings().unlockChoices();
    m_session.connection().close();
    // Only DocumentOpen steps back. Closing in NoFile or FileOpen keeps the state but still emits
    // the closed caption.
    if (m_state == State::DocumentOpen)
        setState(State::FileOpen);
    emit captionChanged(closedCaption());
}

} // namespace zuva
