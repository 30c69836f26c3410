#include "DocumentSaver.h"

#include "common/Error.h"
#include "common/PackedForm.h"
#include "store/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <future>
#include <unistd.h>

namespace zuva {
namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("DocumentSaver", text);
}

// Reads a file and counts what has been read, for a progress display on another thread.
class CountingReader : public QIODevice
{
public:
    CountingReader(const QString &path, std::atomic<qint64> &count)
        : m_file(path)
        , m_count(count)
    { }
    bool open(OpenMode mode) override { return m_file.open(mode) && QIODevice::open(mode); }
    qint64 size() const override { return m_file.size(); }
    bool seek(qint64 pos) override { return QIODevice::seek(pos) && m_file.seek(pos); }
    QString fileError() const { return m_file.errorString(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 got = m_file.read(data, maxSize);
        if (got > 0)
            m_count.fetch_add(got, std::memory_order_relaxed);
        return got;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QFile m_file;
    std::atomic<qint64> &m_count;
};

// Removes a file on every way out unless released.
struct RemoveOnExit
{
    QString path;
    ~RemoveOnExit()
    {
        if (!path.isEmpty())
            QFile::remove(path);
    }
};

// Keeps the target's present content as NAME.bak: a second name for the same file where the
// file system allows it, else a copy. The new .bak replaces an older one only once it is whole.
void keepBackup(const QString &target)
{
    if (!QFileInfo::exists(target))
        return;
    const QString backup = backupPathFor(target);
    const QString partial = backup + QStringLiteral(".part");
    QFile::remove(partial);
    const QByteArray from = QFile::encodeName(target);
    const QByteArray to = QFile::encodeName(partial);
    if (::link(from.constData(), to.constData()) != 0 && !QFile::copy(target, partial)) {
        QFile::remove(partial);
        throw Error(tr("无法保留原文档文件的备份 %1").arg(backup));
    }
    if (std::rename(to.constData(), QFile::encodeName(backup).constData()) != 0) {
        QFile::remove(partial);
        throw Error(tr("无法保留原文档文件的备份 %1").arg(backup));
    }
}

void packInto(QSaveFile &out, const QString &snapshot, std::atomic<qint64> &count)
{
    CountingReader in(snapshot, count);
    if (!in.open(QIODevice::ReadOnly))
        throw Error(tr("无法读取 %1：%2").arg(snapshot, in.fileError()));
    PackStream(in, out);
    if (!out.flush())
        throw Error(tr("无法写入 %1：%2").arg(out.fileName(), out.errorString()));
}

} // namespace

QString backupPathFor(const QString &target)
{
    return target + QStringLiteral(".bak");
}

void saveDocumentFile(Connection &workingCopy, const QString &target, const QString &scratch,
                      const ProgressFn &progress)
{
    const QFileInfo info(target);
    if (!info.dir().exists())
        throw Error(tr("无法保存：文件夹 %1 不存在").arg(info.absolutePath()));
    // The owner's write permission counts even for a user whom the system lets write anyway.
    if (info.exists() && (!info.isWritable() || !(info.permissions() & QFile::WriteOwner)))
        throw Error(tr("无法保存：文档文件 %1 是只读的").arg(target));

    QFile::remove(scratch);
    RemoveOnExit removeScratch {scratch};
    // Progress in thousandths: the copy takes a small part of the time, packing at the format's
    // level the rest.
    constexpr qint64 whole = 1000, copyPart = 50;
    snapshotDatabase(workingCopy, scratch, [&](qint64 done, qint64 total) {
        if (progress && total > 0)
            progress(done * copyPart / total, whole);
    });
    const qint64 snapshotSize = qMax<qint64>(1, QFileInfo(scratch).size());

    QSaveFile out(target);
    // A target that is a link is written as the link's file, as an editor would save it.
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly))
        throw Error(tr("无法保存到 %1：%2").arg(target, out.errorString()));

    // The snapshot is checked while it is packed, one on each core; a damaged one is never
    // renamed over the document file.
    std::atomic<qint64> packed {0};
    auto work = std::async(std::launch::async, [&] { packInto(out, scratch, packed); });
    auto check = std::async(std::launch::async, [&] { checkDatabaseFile(scratch); });
    while (work.wait_for(std::chrono::milliseconds(40)) != std::future_status::ready) {
        if (progress)
            progress(copyPart
                         + packed.load(std::memory_order_relaxed) * (whole - copyPart)
                             / snapshotSize,
                     whole);
    }
    try {
        work.get();
        check.get();
        keepBackup(target);
    } catch (...) {
        out.cancelWriting();
        throw;
    }
    if (!out.commit())
        throw Error(tr("无法保存到 %1：%2").arg(target, out.errorString()));
    if (progress)
        progress(whole, whole);
}

} // namespace zuva
