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
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

DocumentSource DocumentController::start(const QStringList &arguments, const QString &clipboardText)
{
    m_session.pendingChange = false;
    return chooseDocumentSource(arguments, clipboardText);
}

void DocumentController::openDocumentFile(const QString &path, bool clearReadOnly)
{
    m_session.openDocumentFile(path, m_workingCopy);
    setState(State::FileOpen);
    emit documentFileOpened(path);
    if (clearReadOnly)
        SetFileAttribute(m_session.workingCopyPath(), int(FileAttribute::ReadOnly), 0);
}

void DocumentController::loadSettings()
{
    Settings &settings = m_session.settings();
    settings.GetVersion();
    settings.GetConfig(Settings::defaultRow);
}

void DocumentController::beginArticle(const QString &name, int folderId)
{
    m_session.pendingChange = false;
    m_session.beginDocument(name, folderId);
    emit captionChanged(titlePrefix() + QCoreApplication::translate("TForm1", "    文件名称：")
                        + name);
}

void DocumentController::finishArticle(int rootId)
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
    if (m_state == State::DocumentOpen)
        setState(State::FileOpen);
    emit captionChanged(closedCaption());
}

} // namespace zuva
