#include "PackedForm.h"

#include "Error.h"
#include "ParallelDeflate.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QtEndian>
#include <array>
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

// Reads the header and inflates the stream that follows, handing each piece to the sink.
// Returns only when the stream ended at exactly the stated length.
void inflatePacked(QIODevice &in, const std::function<void(const char *, qint64)> &sink)
{
    char header[headerSize];
    if (in.read(header, headerSize) != headerSize)
        throw Error(tr("不是有效的压缩数据：文件头不足 8 字节"));
    const qint64 expected = qFromLittleEndian<qint64>(header);
    if (expected < 0)
        throw Error(tr("不是有效的压缩数据：长度为负"));

    ZStream z(ZStream::Inflate);
    std::array<char, chunkSize> inBuf;
    std::array<char, chunkSize> outBuf;
    qint64 produced = 0;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        const qint64 got = in.read(inBuf.data(), inBuf.size());
        if (got < 0)
            throw Error(tr("读取失败：%1").arg(in.errorString()));
        if (got == 0)
            throw Error(tr("压缩数据不完整：数据流提前结束"));
        z->next_in = reinterpret_cast<Bytef *>(inBuf.data());
        z->avail_in = uInt(got);
        while (z->avail_in > 0 && rc != Z_STREAM_END) {
            z->next_out = reinterpret_cast<Bytef *>(outBuf.data());
            z->avail_out = uInt(outBuf.size());
            rc = inflate(z.get(), Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END)
                throw Error(
                    tr("压缩数据已损坏：%1").arg(QString::fromLatin1(z->msg ? z->msg : "")));
            const qint64 n = qint64(outBuf.size()) - z->avail_out;
            produced += n;
            if (produced > expected)
                throw Error(tr("压缩数据与文件头所记长度不符"));
            if (n > 0)
                sink(outBuf.data(), n);
        }
    }
    if (produced != expected)
        throw Error(tr("压缩数据不完整：应为 %1 字节，实为 %2 字节").arg(expected).arg(produced));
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
    inflatePacked(input, [&result](const char *data, qint64 n) { result.append(data, n); });
    const qint64 start = output.pos();
    writeAll(output, result.constData(), result.size());
    output.seek(start);
    return true;
}

void UnpackFile(const QString &source, const QString &target)
{
    QFile in(source);
    openOrThrow(in, QIODevice::ReadOnly, source);
    // QSaveFile writes beside the target and renames on commit: a failure leaves the old copy.
    QSaveFile out(target);
    openOrThrow(out, QIODevice::WriteOnly, target);
    try {
        inflatePacked(in, [&out](const char *data, qint64 n) { writeAll(out, data, n); });
    } catch (const Error &e) {
        out.cancelWriting();
        throw Error(tr("文档文件 %1 无法解压：%2").arg(source, e.message()));
    }
    if (!out.commit())
        throw Error(tr("无法写入 %1：%2").arg(target, out.errorString()));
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
    QByteArray in = packed;
    QBuffer input(&in);
    input.open(QIODevice::ReadOnly);
    QByteArray result;
    // Bodies are shown as they are read: inflate straight into one buffer of the stated size,
    // trusting the header no further than zlib's greatest ratio allows.
    if (packed.size() >= headerSize) {
        const qint64 stated = qFromLittleEndian<qint64>(packed.constData());
        const qint64 possible = (packed.size() - headerSize) * 1032 + chunkSize;
        result.reserve(qsizetype(qBound<qint64>(0, stated, qMin<qint64>(possible, 1 << 30))));
    }
    inflatePacked(input, [&result](const char *data, qint64 n) { result.append(data, n); });
    return result;
}

} // namespace zuva
