#include "Snapshot.h"

#include "Database.h"

#include <QCoreApplication>
#include <QFile>
#include <QtEndian>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace zuva {
namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("Snapshot", text);
}

// Pages copied per step: small enough that progress moves, large enough to cost nothing.
constexpr int pagesPerStep = 1024;

// Closes a handle on every way out.
struct CopyHandle
{
    sqlite3 *db = nullptr;
    ~CopyHandle() { sqlite3_close_v2(db); }
};

void copyPages(sqlite3 *from, sqlite3 *to, const ProgressFn &progress)
{
    sqlite3_backup *backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup)
        throw DatabaseError(tr("无法复制数据库：%1").arg(QString::fromUtf8(sqlite3_errmsg(to))));
    int rc = SQLITE_OK;
    while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        rc = sqlite3_backup_step(backup, pagesPerStep);
        if (progress) {
            const int total = sqlite3_backup_pagecount(backup);
            progress(total - sqlite3_backup_remaining(backup), total);
        }
    }
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        throw DatabaseError(tr("无法复制数据库：%1").arg(QString::fromUtf8(sqlite3_errstr(rc))));
}

void checkIntegrity(sqlite3 *db)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &statement, nullptr) != SQLITE_OK)
        throw DatabaseError(tr("无法检查数据库：%1").arg(QString::fromUtf8(sqlite3_errmsg(db))));
    const bool ok = sqlite3_step(statement) == SQLITE_ROW
        && qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)), "ok") == 0;
    sqlite3_finalize(statement);
    if (!ok)
        throw DatabaseError(tr("数据库已损坏，未能通过完整性检查"));
}

} // namespace

void snapshotDatabase(Connection &source, const QString &target, const ProgressFn &progress)
{
    if (QFile::exists(target))
        throw DatabaseError(tr("无法复制数据库：%1 已存在").arg(target));
    try {
        CopyHandle copy;
        const QByteArray name = QFile::encodeName(target);
        // Exclusive creation: a file or link planted at the name is never written through. Made
        // here with mode 0600 (the engine would make it readable by all); an empty file opens
        // as an empty database.
        const int fd
            = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            throw DatabaseError(
                tr("无法创建 %1：%2").arg(target, QString::fromLocal8Bit(std::strerror(errno))));
        ::close(fd);
        if (sqlite3_open_v2(name.constData(), &copy.db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW
                                | SQLITE_OPEN_EXRESCODE,
                            nullptr)
            != SQLITE_OK)
            throw DatabaseError(
                tr("无法创建 %1：%2").arg(target, QString::fromUtf8(sqlite3_errmsg(copy.db))));
        // A scratch copy needs no journal and no flush to disk: it is made again if lost.
        sqlite3_exec(copy.db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr,
                     nullptr);
        copyPages(source.handle(), copy.db, progress);
    } catch (...) {
        QFile::remove(target);
        QFile::remove(target + QStringLiteral("-journal"));
        throw;
    }
}

void checkDatabaseFile(const QString &path)
{
    CopyHandle file;
    const QByteArray name = QFile::encodeName(path);
    if (sqlite3_open_v2(name.constData(), &file.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW,
                        nullptr)
        != SQLITE_OK)
        throw DatabaseError(
            tr("无法打开 %1：%2").arg(path, QString::fromUtf8(sqlite3_errmsg(file.db))));
    checkIntegrity(file.db);
}

quint32 fileChangeCounter(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    char header[28];
    if (file.read(header, sizeof header) != qint64(sizeof header))
        return 0;
    return qFromBigEndian<quint32>(header + 24);
}

} // namespace zuva
