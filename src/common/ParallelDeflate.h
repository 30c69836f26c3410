#pragma once

#include <QtGlobal>

class QIODevice;

namespace zuva {

// Inputs larger than this are packed on every core.
inline constexpr qint64 parallelDeflateThreshold = 4 * 1024 * 1024;

// Writes one zlib stream at level 9 of everything `in` holds from its position on, compressing
// pieces of it on worker threads: each piece is a raw deflate stream primed with the 32 KiB
// before it and ended on a byte boundary, so the pieces joined in order, between the zlib header
// and the checksum of the whole, are one stream any inflater reads. Memory stays at a few pieces
// whatever the size. Errors throw zuva::Error.
void deflateParallel(QIODevice &in, QIODevice &out);

} // namespace zuva
