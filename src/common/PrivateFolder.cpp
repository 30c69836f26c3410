/*
 * Provides per-user temporary storage under the system temp folder, and ways to write files there
 * without following links or opening them to other users. requirePrivateFolder creates the
 * uid-named folder, then checkPrivateFolder checks it with lstat. FileInFolder writes through an
 * exclusively created QTemporaryFile and renames it onto the target in commit. createPrivateFile
 * opens a file where it lies, with O_EXCL and O_NOFOLLOW.
 */
#include "PrivateFolder.h"

#include "Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zuva {
namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("PrivateFolder", text);
}

QString systemTemp()
{
    QString dir = QDir::tempPath();
    // Trailing slashes are dropped, though a lone "/" is kept, so the folder name below gets
    // exactly one separator.
    while (dir.size() > 1 && dir.endsWith(u'/'))
        dir.chop(1);
    return dir;
}

} // namespace

QString privateFolderPath()
{
    return systemTemp() + QStringLiteral("/zuva-%1/").arg(uint(::getuid()));
}

void checkPrivateFolder(const QString &folder)
{
    QString path = folder;
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    struct stat st
    {
    };
    // Uses lstat rather than stat, so a link at the path is seen as a link and not as whatever it
    // points to.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        throw Error(
            tr("临时文件夹 %1 无法使用：%2。").arg(path, QString::fromLocal8Bit(strerror(errno))));
    const char *why = nullptr;
    if (S_ISLNK(st.st_mode))
        why = QT_TRANSLATE_NOOP("PrivateFolder", "它是一个链接");
    else if (!S_ISDIR(st.st_mode))
        why = QT_TRANSLATE_NOOP("PrivateFolder", "它不是文件夹");
    else if (st.st_uid != ::getuid())
        why = QT_TRANSLATE_NOOP("PrivateFolder", "它属于另一个用户");
    else if ((st.st_mode & 07777) != 0700)
        why = QT_TRANSLATE_NOOP("PrivateFolder", "其他用户可以访问它（权限应为 0700）");
    if (why)
        throw Error(tr("临时文件夹 %1 不安全：%2。请删除或改正它后再试。").arg(path, tr(why)));
}

QString requirePrivateFolder()
{
    const QString folder = privateFolderPath();
    // The trailing '/' is chopped because mkdir and the check act on the folder name itself.
    const QByteArray name = QFile::encodeName(folder.chopped(1));
    // mkdir never follows a link at the name; the check below refuses whatever was there.
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        throw Error(
            tr("无法创建临时文件夹 %1：%2。").arg(folder, QString::fromLocal8Bit(strerror(errno))));
    checkPrivateFolder(folder);
    return folder;
}

bool isInPrivateFolder(const QString &path)
{
    return QFileInfo(path).absolutePath() + u'/' == privateFolderPath();
}

FileInFolder::FileInFolder(const QString &folder, const QString &fileName)
    : m_file(QDir(folder).filePath(QStringLiteral(".zuva-XXXXXX.part")))
    , m_target(QDir(folder).filePath(fileName))
{
    // QTemporaryFile creates exclusively with mode 0600.
    if (!m_file.open())
        throw Error(tr("无法写入 %1：%2。").arg(m_target, m_file.errorString()));
}

QString FileInFolder::commit()
{
    if (!m_file.flush())
        throw Error(tr("无法写入 %1：%2。").arg(m_target, m_file.errorString()));
    const QString temporary = m_file.fileName();
    if (std::rename(QFile::encodeName(temporary).constData(),
                    QFile::encodeName(m_target).constData())
        != 0)
        throw Error(tr("无法写入 %1：%2。").arg(m_target, QString::fromLocal8Bit(strerror(errno))));
    // Once renamed, the temporary name no longer exists, so auto-removal is turned off before
    // closing.
    m_file.setAutoRemove(false);
    m_file.close();
    return m_target;
}

std::unique_ptr<QFile> createPrivateFile(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    const auto fail = [&] {
        return Error(tr("无法创建文件“%1”：%2").arg(path, QString::fromLocal8Bit(strerror(errno))));
    };
    // ENOENT means nothing was there, which is the usual case and not an error.
    if (::unlink(native.constData()) != 0 && errno != ENOENT)
        throw fail();
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0)
        throw fail();
    // The umask may only take bits away; this makes the mode exactly the owner's read and write.
    if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
        const Error error = fail();
        ::close(fd);
        throw error;
    }
    auto file = std::make_unique<QFile>(path);
    // With AutoCloseHandle, the QFile owns fd from here on. The fd is closed by hand only when
    // this open fails.
    if (!file->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw Error(tr("无法创建文件“%1”：%2").arg(path, file->errorString()));
    }
    return file;
}

} // namespace zuva
