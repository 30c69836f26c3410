#include "Shell.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace zuva {
namespace {

QString opener()
{
    const QString custom = qEnvironmentVariable("ZUVA_OPENER");
    return custom.isEmpty() ? QStringLiteral("xdg-open") : custom;
}

// A local file that the opener would run rather than show.
bool runsSomething(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return false;
    const QString real = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    return real.endsWith(QLatin1StringView(".desktop"), Qt::CaseInsensitive)
        || path.endsWith(QLatin1StringView(".desktop"), Qt::CaseInsensitive)
        || (info.exists() && info.isExecutable());
}

} // namespace

bool isSafeLink(const QString &target)
{
    const QUrl url(target.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"mailto")
        return !url.path().isEmpty();
    return (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

LinkOutcome openLink(const QString &target, const std::function<bool(const QString &)> &confirm)
{
    const QString trimmed = target.trimmed();
    if (trimmed.isEmpty())
        return LinkOutcome::Refused;
    if (isSafeLink(trimmed))
        return ShellOpenFile(QUrl(trimmed, QUrl::StrictMode).toString(QUrl::FullyEncoded))
            ? LinkOutcome::Opened
            : LinkOutcome::Failed;

    // Decide what would be handed over before asking, so that nothing is asked in vain.
    const QUrl url(trimmed);
    const bool local = url.scheme().isEmpty() || url.isLocalFile() || trimmed.startsWith(u'/');
    QString handOver = trimmed;
    if (local) {
        const QString path = url.isLocalFile() ? url.toLocalFile() : trimmed;
        // A relative path means nothing outside its document; an argument that starts with '-'
        // would reach the opener as an option.
        if (!QFileInfo(path).isAbsolute() || runsSomething(path))
            return LinkOutcome::Refused;
        handOver = path;
    } else if (!url.isValid() || trimmed.startsWith(u'-')) {
        return LinkOutcome::Refused;
    }
    if (!confirm || !confirm(trimmed))
        return LinkOutcome::Declined;
    // Checked again: the file may have changed while the question was open.
    if (local && runsSomething(handOver))
        return LinkOutcome::Refused;
    return ShellOpenFile(handOver) ? LinkOutcome::Opened : LinkOutcome::Failed;
}

bool ShellOpenFile(const QString &target)
{
    if (target.isEmpty())
        return false;
    return QProcess::startDetached(opener(), {target});
}

bool ShellOpenFileAndWait(const QString &target)
{
    if (target.isEmpty())
        return false;
    QProcess process;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    process.start(opener(), {target});
    if (!process.waitForStarted())
        return false;
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace zuva
