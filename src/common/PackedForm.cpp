#include "PackedForm.h"

#include "Error.h"
#include "Limits.h"
#include "ParallelDeflate.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QtEndian>
#include <array>
#include <cstdio>
#include <functional>
#include <zlib.h>

namespace zuva {
namespace {

constexpr qint64 headerSize = 8;
constexpr int chunkSize = 256 * 1024;

QString tr(const char *text)
{
    return QCoreApplication::translate("PackedForm", text);
}

// Owns a zlib stream so that every way out, including a throw, releases it.
class ZStream
{
public:
    enum Mode { Deflate, Inflate };
    explicit ZStream(Mode mode)
        : m_mode(mode)
    {
        const int rc = mode == Deflate ? deflateInit(&m_z, Z_BEST_COMPRESSION) : inflateInit(&m_z);
        if (rc != Z_OK)
            throw Error(tr("压缩库初始化失败"));
    }
    ~ZStream() { m_mode == Deflate ? deflateEnd(&m_z) : inflateEnd(&m_z); }
    ZStream(const ZStream &) = delete;
    ZStream &operator=(const ZStream &) = delete;
    z_stream *operator->() { return &m_z; }
    z_stream *get() { return &m_z; }

private:
    Mode m_mode;
    z_stream m_z {};
};

void writeAll(QIODevice &out, const char *data, qint64 size)
{
    if (out.write(data, size) != size)
        throw Error(tr("写入失败：%1").arg(out.errorString()));
}

// Why unpacking failed: callers word it for what they were reading.
class UnpackError : public Error
{
public:
    enum Kind { NotPacked, Damaged, TooLarge };
    UnpackError(Kind kind, const QString &message)
        : Error(message)
        , m_kind(kind)
    { }
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// Reads the header and inflates the stream that follows, handing each piece to the sink.
// Returns only when the stream ended at exactly the stated length. A header that claims more than
// `limit`, or more than the input could inflate to, is refused before anything is inflated; the
// output is watched against both as it grows.
void inflatePacked(QIODevice &in, qint64 limit,
                   const std::function<void(const char *, qint64)> &sink)
{
    char header[headerSize];
    if (in.read(header, headerSize) != headerSize)
        throw UnpackError(UnpackError::NotPacked, tr("不是压缩数据：不足 8 字节"));
    const qint64 expected = qFromLittleEndian<qint64>(header);
    // Without a zlib header the input was never packed, whatever its first bytes claim.
    const QByteArray zlibHeader = in.peek(2);
    if (zlibHeader.size() == 2) {
        const auto cmf = uchar(zlibHeader.at(0));
        const auto flg = uchar(zlibHeader.at(1));
        if ((cmf & 0x0F) != Z_DEFLATED || (cmf >> 4) > 7 || ((cmf << 8) | flg) % 31 != 0)
            throw UnpackError(UnpackError::NotPacked, tr("不是压缩数据"));
    }
    if (expected < 0)
        throw UnpackError(UnpackError::NotPacked, tr("不是压缩数据：长度记录无效"));
    if (expected > limit)
        throw UnpackError(UnpackError::TooLarge,
                          tr("解压后应有 %1 字节，超过上限 %2 字节").arg(expected).arg(limit));
    if (!in.isSequential()) {
        const qint64 packed = qMax<qint64>(0, in.size() - headerSize);
        if (expected > packed * Limits::maxInflateRatio + chunkSize)
            throw UnpackError(
                UnpackError::Damaged,
                tr("数据已损坏：所记长度 %1 字节远超压缩数据所能容纳的").arg(expected));
    }

    ZStream z(ZStream::Inflate);
    std::array<char, chunkSize> inBuf;
    std::array<char, chunkSize> outBuf;
    qint64 produced = 0;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        const qint64 got = in.read(inBuf.data(), inBuf.size());
        if (got < 0)
            throw UnpackError(UnpackError::Damaged, tr("读取失败"));
        if (got == 0)
            throw UnpackError(UnpackError::Damaged, tr("数据不完整：压缩数据提前结束"));
        z->next_in = reinterpret_cast<Bytef *>(inBuf.data());
        z->avail_in = uInt(got);
        while (z->avail_in > 0 && rc != Z_STREAM_END) {
            z->next_out = reinterpret_cast<Bytef *>(outBuf.data());
            z->avail_out = uInt(outBuf.size());
            rc = inflate(z.get(), Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END) {
                // A first block that is no zlib header means the input was never packed.
                if (produced == 0 && z->total_in <= 2)
                    throw UnpackError(UnpackError::NotPacked, tr("不是压缩数据"));
                throw UnpackError(UnpackError::Damaged, tr("数据已损坏，无法解压"));
            }
            const qint64 n = qint64(outBuf.size()) - z->avail_out;
            produced += n;
            if (produced > expected)
                throw UnpackError(UnpackError::Damaged, tr("数据已损坏：解压结果比所记长度长"));
            if (produced > qint64(z->total_in) * Limits::maxInflateRatio + chunkSize)
                throw UnpackError(UnpackError::Damaged, tr("数据已损坏：压缩比不可能这么高"));
            if (n > 0)
                sink(outBuf.data(), n);
        }
    }
    if (produced != expected)
        throw UnpackError(UnpackError::Damaged,
                          tr("数据不完整：应为 %1 字节，实为 %2 字节").arg(expected).arg(produced));
}

void deflatePacked(QIODevice &in, QIODevice &out)
{
    char header[headerSize];
    qToLittleEndian<qint64>(in.size(), header);
    writeAll(out, header, headerSize);
    if (in.size() - in.pos() > parallelDeflateThreshold) {
        deflateParallel(in, out);
        return;
    }

    ZStream z(ZStream::Deflate);
    std::array<char, chunkSize> inBuf;
    std::array<char, chunkSize> outBuf;
    int flush = Z_NO_FLUSH;
    do {
        const qint64 got = in.read(inBuf.data(), inBuf.size());
        if (got < 0)
            throw Error(tr("读取失败：%1").arg(in.errorString()));
        flush = in.atEnd() || got == 0 ? Z_FINISH : Z_NO_FLUSH;
        z->next_in = reinterpret_cast<Bytef *>(inBuf.data());
        z->avail_in = uInt(got);
        do {
            z->next_out = reinterpret_cast<Bytef *>(outBuf.data());
            z->avail_out = uInt(outBuf.size());
            deflate(z.get(), flush);
            writeAll(out, outBuf.data(), qint64(outBuf.size()) - z->avail_out);
        } while (z->avail_out == 0);
    } while (flush != Z_FINISH);
}

void openOrThrow(QIODevice &device, QIODevice::OpenMode mode, const QString &name)
{
    if (!device.open(mode))
        throw Error(tr("无法打开文件 %1：%2").arg(name, device.errorString()));
}

} // namespace

bool PackStream(QIODevice &input, QIODevice &output)
{
    input.seek(0);
    if (auto *buffer = qobject_cast<QBuffer *>(&output))
        buffer->buffer().clear();
    else if (auto *file = qobject_cast<QFile *>(&output))
        file->resize(0);
    output.seek(0);
    deflatePacked(input, output);
    output.seek(0);
    return true;
}

bool UnpackStream(QIODevice &input, QIODevice &output)
{
    input.seek(0);
    QByteArray result;
    inflatePacked(input, Limits::maxBodyBytes(),
                  [&result](const char *data, qint64 n) { result.append(data, n); });
    const qint64 start = output.pos();
    writeAll(output, result.constData(), result.size());
    output.seek(start);
    return true;
}

void UnpackFile(const QString &source, const QString &target,
                const std::function<void(const QString &)> &check)
{
    const QFileInfo sourceInfo(source);
    if (sourceInfo.isDir())
        throw Error(tr("%1 是文件夹，不是文档文件。请选择一个 .zvd 文档文件。").arg(source));
    if (!sourceInfo.exists())
        throw Error(tr("找不到文件 %1。请检查路径。").arg(source));
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw Error(tr("无法读取文件 %1：没有读取权限。").arg(source));

    // The copy is written under a temporary name beside the target and renamed over it only once
    // complete: a failure leaves the old copy, and rename replaces a link planted at the target
    // instead of writing through it. The temporary file goes on every other way out.
    const QFileInfo targetInfo(target);
    const QString folder = targetInfo.absolutePath();
    QTemporaryFile out(folder + QStringLiteral("/.") + targetInfo.fileName()
                       + QStringLiteral(".XXXXXX"));
    if (!out.open())
        throw Error(tr("无法在 %1 中写入工作副本：没有写权限或空间不足。").arg(folder));
    const qint64 limit = Limits::maxWorkingCopyBytes(folder);
    try {
        inflatePacked(in, limit, [&out](const char *data, qint64 n) {
            if (out.write(data, n) != n)
                throw UnpackError(UnpackError::TooLarge, tr("写入失败"));
        });
        if (!out.flush())
            throw UnpackError(UnpackError::TooLarge, tr("写入失败"));
    } catch (const UnpackError &e) {
        switch (e.kind()) {
        case UnpackError::NotPacked:
            throw Error(tr("%1 不是 ZUVA 文档文件（%2）。请选择由 ZUVA 保存的 .zvd 文档文件。")
                            .arg(source, e.message()));
        case UnpackError::Damaged:
            throw Error(tr("%1 是损坏或不完整的文档文件（%2）。请重新复制或下载该文件。")
                            .arg(source, e.message()));
        case UnpackError::TooLarge:
            throw Error(tr("文档文件 %1 解压后过大，工作副本最多 %2 MB，已停止（%3）。"
                           "请腾出临时文件夹的空间，或用 ZUVA_MAX_COPY_BYTES 调整上限。")
                            .arg(source)
                            .arg(limit / (1024 * 1024))
                            .arg(e.message()));
        }
    }
    out.close();
    if (check)
        check(out.fileName());
    if (::rename(QFile::encodeName(out.fileName()).constData(),
                 QFile::encodeName(target).constData())
        != 0)
        throw Error(tr("无法写入 %1：它是文件夹，或没有写权限。").arg(target));
    out.setAutoRemove(false);
}

void PackFile(const QString &source, const QString &target)
{
    QFile in(source);
    openOrThrow(in, QIODevice::ReadOnly, source);
    QSaveFile out(target);
    openOrThrow(out, QIODevice::WriteOnly, target);
    try {
        deflatePacked(in, out);
    } catch (const Error &) {
        out.cancelWriting();
        throw;
    }
    if (!out.commit())
        throw Error(tr("无法写入 %1：%2").arg(target, out.errorString()));
}

QByteArray packBytes(const QByteArray &data)
{
    QByteArray in = data;
    QBuffer input(&in);
    QBuffer output;
    input.open(QIODevice::ReadOnly);
    output.open(QIODevice::ReadWrite);
    PackStream(input, output);
    return output.data();
}

QByteArray unpackBytes(const QByteArray &packed)
{
    return unpackBytes(packed, {});
}

QByteArray unpackBytes(const QByteArray &packed, const std::function<void()> &onPiece)
{
    QByteArray in = packed;
    QBuffer input(&in);
    input.open(QIODevice::ReadOnly);
    QByteArray result;
    const qint64 limit = Limits::maxBodyBytes();
    // Bodies are shown as they are read: inflate straight into one buffer of the stated size,
    // once the header has been checked against the bound and against what the input can hold.
    inflatePacked(input, limit, [&result, &packed, limit, &onPiece](const char *data, qint64 n) {
        if (result.isEmpty()) {
            const qint64 stated = qFromLittleEndian<qint64>(packed.constData());
            result.reserve(qsizetype(qMin(stated, limit)));
        }
        result.append(data, n);
        if (onPiece)
            onPiece();
    });
    return result;
}

} // namespace zuva
