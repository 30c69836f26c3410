#include "DictionaryBridge.h"

#include "rtf/CodePage.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>

namespace zuva {
namespace {

// How long a dictionary may take to take the text; the window never waits longer.
constexpr int sendTimeoutMs = 1000;
constexpr int startDelayMs = 500;
constexpr int retryMs = 250;
constexpr int startWaitMs = 10000;

} // namespace

DictionaryBridge::DictionaryBridge(const QString &programFolder, qint64 processId, QObject *parent)
    : QObject(parent)
    , m_programFolder(programFolder)
    , m_processId(processId >= 0 ? processId : QCoreApplication::applicationPid())
{
    m_timer3.setObjectName(QStringLiteral("Timer3"));
    m_timer3.setSingleShot(true);
    connect(&m_timer3, &QTimer::timeout, this, [this] {
        const bool ok = send(m_pendingName, m_pendingPayload);
        // A dictionary just started may take longer than the half second to listen on a busy
        // machine; keep trying for a while rather than dropping the user's word.
        if (!ok && m_started.isValid() && m_started.elapsed() < startWaitMs) {
            m_timer3.start(retryMs);
            return;
        }
        m_started.invalidate();
        emit sent(m_pendingName, ok);
    });
}

QString DictionaryBridge::stem(Dictionary dictionary)
{
    return dictionary == Dictionary::Idioms ? QStringLiteral("KOLM") : QStringLiteral("HANQ");
}

QString DictionaryBridge::programPath(Dictionary dictionary) const
{
    QString folder = m_programFolder;
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder + stem(dictionary);
}

QString DictionaryBridge::windowName(Dictionary dictionary) const
{
    return stem(dictionary) + QString::number(m_processId);
}

QString DictionaryBridge::downloadHost()
{
    return QStringLiteral("www.zuva.example");
}

QString DictionaryBridge::missingMessage(Dictionary dictionary) const
{
    const QFileInfo program(programPath(dictionary));
    if (program.isFile() && program.isExecutable())
        return {};
    if (dictionary == Dictionary::Idioms)
        return tr("未安装<成语词典>KOLM.exe程序，可到") + downloadHost() + tr("下载");
    return tr("未安装<汉字字典>ZUVA_HANQ.exe程序，可到") + downloadHost() + tr("下载");
}

QString DictionaryBridge::memoText(Dictionary dictionary, const QString &text,
                                   const QString &modeLine)
{
    if (dictionary != Dictionary::Idioms)
        return text;
    return text + u'\n' + modeLine;
}

QByteArray DictionaryBridge::payload(const QString &memo)
{
    const rtf::CodePage &gbk = rtf::CodePage::get(936);
    QByteArray bytes;
    bytes.reserve(memo.size() * 2 + 1);
    for (QChar c : memo) {
        const QByteArray encoded = gbk.encode(c.unicode());
        bytes += encoded.isEmpty() ? QByteArray("?") : encoded;
    }
    bytes += '\0';
    return bytes;
}

bool DictionaryBridge::answers(const QString &windowName)
{
    QLocalSocket socket;
    socket.connectToServer(windowName);
    const bool connected = socket.waitForConnected(sendTimeoutMs);
    socket.abort();
    return connected;
}

bool DictionaryBridge::send(const QString &windowName, const QByteArray &payload)
{
    QLocalSocket socket;
    socket.connectToServer(windowName);
    if (!socket.waitForConnected(sendTimeoutMs))
        return false;
    socket.write(payload);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(sendTimeoutMs))
            return false;
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(sendTimeoutMs);
    return true;
}

void DictionaryBridge::lookUp(Dictionary dictionary, const QString &memo)
{
    m_pendingName = windowName(dictionary);
    m_pendingPayload = payload(memo);
    m_started.invalidate();
    if (!answers(m_pendingName)
        && QProcess::startDetached(programPath(dictionary), {m_pendingName}))
        m_started.start();
    m_timer3.start(startDelayMs);
}

} // namespace zuva
