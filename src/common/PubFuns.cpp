/*
 * Process-wide helpers: temporary folder paths built on the private folder, the application's wait
 * cursor, a delay that keeps events running, SQL-literal quoting for display, and a Linux mapping
 * of file attributes onto the owner's write permission.
 */
#include "PubFuns.h"

#include "PrivateFolder.h"

#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>

namespace zuva {

QString GetTempDir()
{
    return requirePrivateFolder();
}

QString workingCopyPath()
{
    // No separator is added because privateFolderPath already ends in '/'. For uid 1000 and pid
    // 4321 this gives, say, "/tmp/zuva-1000/4321".
    return privateFolderPath() + QString::number(QCoreApplication::applicationPid());
}

QString QuoteSqlName(const QString &name)
{
    QString quoted = name.trimmed();
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + QStringLiteral("' ");
}

static void processPendingEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

bool BeginWait()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    processPendingEvents();
    return true;
}

bool EndWait()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::restoreOverrideCursor();
    processPendingEvents();
    return true;
}

void Delay(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    const qint64 wanted = qMax(0, milliseconds);
    // The loop wakes on its timer, not by polling; other events are handled while it waits.
    while (clock.elapsed() <= wanted) {
        QEventLoop loop;
        // The timer waits for the remaining time plus 1 ms. With 100 ms wanted and 40 elapsed, it
        // fires after 61 ms. The outer loop repeats while the elapsed time is not yet past the
        // wanted time.
        QTimer::singleShot(int(wanted - clock.elapsed()) + 1, Qt::PreciseTimer, &loop,
                           &QEventLoop::quit);
        loop.exec();
    }
}

bool SetFileAttribute(const QString &path, int kind, int mode)
{
    QFile file(path);
    if (!file.exists() || kind < 1 || kind > 7)
        return false;
    const auto attribute = FileAttribute(kind);
    if (attribute != FileAttribute::ReadOnly && attribute != FileAttribute::All)
        return true;
    constexpr auto writeBits = QFileDevice::WriteOwner | QFileDevice::WriteUser;
    QFileDevice::Permissions perms = file.permissions();
    // Mode 1 clears both the owner and the user write bits, making the file read-only. Any other
    // mode sets them.
    perms = mode == 1 ? perms & ~writeBits : perms | writeBits;
    return file.setPermissions(perms);
}

} // namespace zuva
