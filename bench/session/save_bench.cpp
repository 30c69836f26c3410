// Saving a working copy into its document file beside plain packing of the same database at the
// format's level. Run: build/bench/session/save_bench
// ZUVA_BENCH_MB sets the size of the database (default 200).

#include "PeakMemory.h"
#include "common/ConnectionString.h"
#include "common/PackedForm.h"
#include "session/DocumentSaver.h"
#include "store/Database.h"
#include "store/Schema.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

using namespace zuva;

namespace {

// A library database of ZUVA_BENCH_MB megabytes: sections whose stored bodies are text-like,
// one in eight incompressible, like a library with pictures.
struct BigLibrary
{
    BigLibrary()
    {
        const qint64 mb = qEnvironmentVariableIntValue("ZUVA_BENCH_MB") > 0
            ? qEnvironmentVariableIntValue("ZUVA_BENCH_MB")
            : 200;
        Connection::createFile(path);
        Connection db(JetConnectionString(path));
        Schema::create(db);
        QRandomGenerator rng(42);
        const QByteArray text
            = QStringLiteral("雨是江南的魂。没有雨，这些白墙黑瓦不过是些房子罢了。 ")
                  .toUtf8()
                  .repeated(4096);
        constexpr int bodySize = 256 * 1024;
        Transaction transaction(db);
        for (qint64 n = 0; n * bodySize < mb * 1024 * 1024; ++n) {
            QByteArray body;
            if (n % 8 == 7) {
                body.resize(bodySize);
                for (char &c : body)
                    c = char(rng.bounded(256));
            } else {
                body = text.mid(int(rng.bounded(text.size() - bodySize)), bodySize);
            }
            db.execute(QStringLiteral("INSERT INTO Article (PID, Order1, Name1, vFolder, Caption, "
                                      "Content) VALUES (?, ?, ?, 1, ?, ?)"),
                       {n ? 1 : 0, int(n), QStringLiteral("长卷"), QString::number(n), body});
        }
        transaction.commit();
    }
    QTemporaryDir dir;
    QString path = dir.filePath("working-copy");
};

BigLibrary &bigLibrary()
{
    static BigLibrary library;
    return library;
}

void BM_SaveDocumentFile(benchmark::State &state)
{
    BigLibrary &library = bigLibrary();
    Connection db(JetConnectionString(library.path));
    const QString target = library.dir.filePath("saved.zvd");
    for (auto _ : state)
        saveDocumentFile(db, target, library.dir.filePath("scratch"));
    state.SetBytesProcessed(state.iterations() * QFile(library.path).size());
    state.counters["peak_MiB"] = double(peakKiB()) / 1024;
    state.counters["packed_MiB"] = double(QFile(target).size()) / (1024 * 1024);
}

// What any save must do at least: pack the database file at the format's level, as one zlib
// stream on one core, into a file.
void BM_PlainPack(benchmark::State &state)
{
    BigLibrary &library = bigLibrary();
    const QByteArray source = library.path.toLocal8Bit();
    const QByteArray target = library.dir.filePath("plain.zvd").toLocal8Bit();
    std::vector<char> in(256 * 1024);
    std::vector<char> out(256 * 1024);
    for (auto _ : state) {
        FILE *src = fopen(source.constData(), "rb");
        FILE *dst = fopen(target.constData(), "wb");
        const qint64 size = QFile(library.path).size();
        fwrite(&size, 1, 8, dst);
        z_stream z {};
        deflateInit(&z, Z_BEST_COMPRESSION);
        int flush = Z_NO_FLUSH;
        do {
            z.avail_in = uInt(fread(in.data(), 1, in.size(), src));
            flush = feof(src) ? Z_FINISH : Z_NO_FLUSH;
            z.next_in = reinterpret_cast<Bytef *>(in.data());
            do {
                z.next_out = reinterpret_cast<Bytef *>(out.data());
                z.avail_out = uInt(out.size());
                deflate(&z, flush);
                fwrite(out.data(), 1, out.size() - z.avail_out, dst);
            } while (z.avail_out == 0);
        } while (flush != Z_FINISH);
        deflateEnd(&z);
        fflush(dst);
        fsync(fileno(dst));
        fclose(dst);
        fclose(src);
    }
    state.SetBytesProcessed(state.iterations() * QFile(library.path).size());
}

// The consistent copy a save packs, alone.
void BM_Snapshot(benchmark::State &state)
{
    BigLibrary &library = bigLibrary();
    Connection db(JetConnectionString(library.path));
    const QString target = library.dir.filePath("snapshot");
    for (auto _ : state) {
        snapshotDatabase(db, target);
        state.PauseTiming();
        QFile::remove(target);
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_Snapshot)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PlainPack)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_SaveDocumentFile)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PlainPack)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_MAIN();
