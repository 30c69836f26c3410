#include "Shell.h"

#include <QEventLoop>
#include <QProcess>

namespace zuva {
namespace {

QString opener()
{
    const QString custom = qEnvironmentVariable("ZUVA_OPENER");
    return custom.isEmpty() ? QStringLiteral("xdg-open") : custom;
}

} // namespace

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
