#pragma once

#include <QString>
#include <QtGlobal>

namespace zuva {

// How far the reader follows what a document file claims. A document file is someone else's
// file: every bound has a generous default and an environment variable to move it.
namespace Limits {

// ZUVA_MAX_BODY_BYTES (default 64 MiB): what one packed body or attachment may claim and inflate
// to; also the longest single value the database layer reads.
qint64 maxBodyBytes();

// What one query may hold in memory: two bodies' worth.
qint64 maxResultBytes();

// ZUVA_MAX_COPY_BYTES (default 4 GiB): the largest working copy, and never more than the free
// space of the folder it goes into, less a margin.
qint64 maxWorkingCopyBytes(const QString &folder);

// ZUVA_MAX_STATEMENT_SECONDS (default 10): how long one statement may run before it is ended.
int statementSeconds();

// The deepest outline a tree shows; deeper rows count as misplaced.
inline constexpr int maxTreeDepth = 1000;

// Deflate cannot expand more than this: a stream that inflates further is no zlib stream, and a
// header that claims more than its input could hold is a lie.
inline constexpr qint64 maxInflateRatio = 1032;

} // namespace Limits
} // namespace zuva
