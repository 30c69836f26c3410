/*
 * Builds one zlib stream from a device by splitting the input into 1 MiB pieces and deflating them
 * at the same time with std::async. deflateParallel reads the pieces in order and folds each into
 * a running Adler-32. It starts deflatePiece on each, with the previous piece's last 32 KiB as the
 * dictionary. The finished outputs are written strictly in the order they were started, between a
 * fixed two-byte header and the big-endian checksum.
 */
#include "ParallelDeflate.h"

#include "Error.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QIODevice>
#include <QThread>
#include <QtEndian>
#include <deque>
#include <future>
#include <zlib.h>

namespace zuva {
namespace {

constexpr qint64 pieceSize = 1024 * 1024;
constexpr int windowSize = 32 * 1024;

QString tr(const char *text)
{
    return QCoreApplication::translate("PackedForm", text);
}

// One piece as raw deflate, primed with what precedes it; a piece that is not the last ends with
// a sync flush, which leaves the stream on a byte boundary for the next piece.
QByteArray deflatePiece(const QByteArray &primer, const QByteArray &piece, bool last)
{
    z_stream z {};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw Error(tr("无法初始化压缩"));
    if (!primer.isEmpty())
        deflateSetDictionary(&z, reinterpret_cast<const Bytef *>(primer.constData()),
                             uInt(primer.size()));
    // The buffer starts at deflate's bound plus some slack. If a sync flush still fills it, the
    // loop below doubles it and carries on from `produced`.
    QByteArray out(qsizetype(deflateBound(&z, uLong(piece.size()))) + 64, Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(piece.constData()));
    z.avail_in = uInt(piece.size());
    qsizetype produced = 0;
    const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
    for (;;) {
        z.next_out = reinterpret_cast<Bytef *>(out.data() + produced);
        z.avail_out = uInt(out.size() - produced);
        const int rc = deflate(&z, flush);
        produced = out.size() - z.avail_out;
        // A piece that is not the last is complete once all its input is used and deflate left
        // output space free, meaning the flush marker fit. Until then, Z_BUF_ERROR only means the
        // buffer was full.
        const bool done = last ? rc == Z_STREAM_END : z.avail_in == 0 && z.avail_out > 0;
        if (done)
            break;
        if (rc != Z_OK && rc != Z_BUF_ERROR) {
            deflateEnd(&z);
            throw Error(tr("压缩失败"));
        }
        out.resize(out.size() * 2);
    }
    deflateEnd(&z);
    out.truncate(produced);
    return out;
}

void write(QIODevice &out, const QByteArray &bytes)
{
    if (out.write(bytes) != bytes.size())
        throw Error(tr("写入失败：%1").arg(out.errorString()));
}

} // namespace

void deflateParallel(QIODevice &in, QIODevice &out)
{
    // Level 9 with the default window: 0x78 0xDA.
    write(out, QByteArray("\x78\xDA", 2));
    uLong checksum = adler32(0, nullptr, 0);
    // Keeps at least three pieces in flight, or one more than the core count. This bounds memory
    // to that many 1 MiB inputs plus their outputs.
    const size_t inFlight = size_t(qMax(2, QThread::idealThreadCount()) + 1);
    std::deque<std::future<QByteArray>> pieces;
    QByteArray primer;
    for (bool last = false; !last;) {
        QByteArray piece(pieceSize, Qt::Uninitialized);
        const qint64 got = in.read(piece.data(), pieceSize);
        if (got < 0)
            throw Error(tr("读取失败：%1").arg(in.errorString()));
        piece.truncate(got);
        // A short read or the end of input marks the final piece. An empty input yields a single
        // empty last piece, which Z_FINISH still closes into a valid stream.
        last = piece.size() < pieceSize || in.atEnd();
        checksum = adler32(checksum, reinterpret_cast<const Bytef *>(piece.constData()),
                           uInt(piece.size()));
        pieces.push_back(std::async(std::launch::async, deflatePiece, primer, piece, last));
        primer = piece.right(windowSize);
        while (pieces.size() >= inFlight || (last && !pieces.empty())) {
            write(out, pieces.front().get());
            pieces.pop_front();
        }
    }
    char trailer[4];
    qToBigEndian<quint32>(quint32(checksum), trailer);
    write(out, QByteArray(trailer, 4));
}

} // namespace zuva
