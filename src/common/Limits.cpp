#include "Limits.h"

#include <QStorageInfo>

namespace zuva::Limits {
namespace {

constexpr qint64 MiB = 1024 * 1024;
constexpr qint64 freeSpaceMargin = 256 * MiB;

// A positive whole number from the environment, or the default.
qint64 setting(const char *name, qint64 fallback)
{
    bool ok = false;
    const qint64 value = qEnvironmentVariable(name).trimmed().toLongLong(&ok);
    return ok && value > 0 ? value : fallback;
}

} // namespace

qint64 maxBodyBytes()
{
    // A body is shown whole: its text, its laid-out document and the editor's copy each take a
    // few times its size, and the reader should stay within about a gigabyte.
    return setting("ZUVA_MAX_BODY_BYTES", 64 * MiB);
}

qint64 maxResultBytes()
{
    return 2 * maxBodyBytes();
}

qint64 maxWorkingCopyBytes(const QString &folder)
{
    const qint64 wanted = setting("ZUVA_MAX_COPY_BYTES", 4096 * MiB);
    const QStorageInfo storage(folder);
    if (!storage.isValid())
        return wanted;
    return qBound<qint64>(0, storage.bytesAvailable() - freeSpaceMargin, wanted);
}

int statementSeconds()
{
    return int(qMin<qint64>(setting("ZUVA_MAX_STATEMENT_SECONDS", 10), 24 * 3600));
}

} // namespace zuva::Limits
