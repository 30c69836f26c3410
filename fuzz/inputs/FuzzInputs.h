#pragma once

#include <QByteArray>

// What each fuzz target does with one input. The targets and the corpus replay test share these,
// so an input that once crashed a target is replayed exactly as the target ran it. Every input
// must end in a result or a zuva::Error: never a crash, a hang or a runaway allocation.
namespace fuzzInputs {

// The bounds in force while fuzzing (environment names and values): small, so that a bomb is
// caught by its bound, not by the fuzzer's memory limit.
inline constexpr const char *fuzzLimits[][2] = {
    {"ZUVA_MAX_BODY_BYTES", "16777216"},
    {"ZUVA_MAX_COPY_BYTES", "67108864"},
    {"ZUVA_MAX_STATEMENT_SECONDS", "2"},
};

void packedForm(const QByteArray &input); // unpackBytes, UnpackStream, UnpackFile
void literal(const QByteArray &input); // LiteralToBytes and XorWithKey
void document(const QByteArray &input); // a working copy opened and read as the reader does
void rtf(const QByteArray &input); // both RTF readers and the writer
void word(const QByteArray &input); // the compound file and Word readers

} // namespace fuzzInputs
