// Document files and the database: unpacking beside plain zlib inflation, and opening a
// connection with the version check. Run: build/bench/store/store_bench
// ZUVA_BENCH_MB sets the size of the unpacked document (default 200).

#include "PeakMemory.h"
#include "common/ConnectionString.h"
#include "common/PackedForm.h"
#include "store/DataSource.h"
#include "store/Database.h"
#include "store/LibraryWriter.h"
#include "store/Schema.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <array>
#include <benchmark/benchmark.h>
#include <fstream>
#include <string>
#include <zlib.h>

using namespace zuva;

namespace {

// A document file whose unpacked size is ZUVA_BENCH_MB megabytes: text-like pages with some
// incompressible ones, like a library with pictures. Written in pieces, packed by streaming.
struct BigDocument
{
    BigDocument()
    {
        const qint64 mb = qEnvironmentVariableIntValue("ZUVA_BENCH_MB") > 0
            ? qEnvironmentVariableIntValue("ZUVA_BENCH_MB")
            : 200;
        raw = dir.filePath("big.db");
        packed = dir.filePath("big.zvd");
        QFile out(raw);
        out.open(QIODevice::WriteOnly);
        QRandomGenerator rng(42);
        const QByteArray text
            = QStringLiteral("雨是江南的魂。没有雨，这些白墙黑瓦不过是些房子罢了。 ")
                  .toUtf8()
                  .repeated(64);
        QByteArray page(4096, Qt::Uninitialized);
        for (qint64 written = 0; written < mb * 1024 * 1024; written += page.size()) {
            if (rng.bounded(8) == 0) {
                for (char &c : page)
                    c = char(rng.bounded(256));
            } else {
                const int at = int(rng.bounded(text.size() - page.size()));
                page = text.mid(at, 4096);
            }
            out.write(page);
        }
        out.close();
        PackFile(raw, packed);
    }
    QTemporaryDir dir;
    QString raw;
    QString packed;
};

BigDocument &bigDocument()
{
    static BigDocument document;
    return document;
}

void BM_UnpackFile(benchmark::State &state)
{
    BigDocument &doc = bigDocument();
    const QString target = doc.dir.filePath("unpacked");
    for (auto _ : state)
        UnpackFile(doc.packed, target);
    state.SetBytesProcessed(state.iterations() * QFile(doc.raw).size());
    state.counters["peak_MiB"] = double(peakKiB()) / 1024;
}

// What any program must do at least: inflate the same stream into a file.
void BM_PlainInflate(benchmark::State &state)
{
    BigDocument &doc = bigDocument();
    const QByteArray target = doc.dir.filePath("plain").toLocal8Bit();
    std::array<char, 256 * 1024> in;
    std::array<char, 256 * 1024> out;
    for (auto _ : state) {
        FILE *src = fopen(doc.packed.toLocal8Bit().constData(), "rb");
        FILE *dst = fopen(target.constData(), "wb");
        fseek(src, 8, SEEK_SET);
        z_stream z {};
        inflateInit(&z);
        int rc = Z_OK;
        while (rc != Z_STREAM_END) {
            z.avail_in = uInt(fread(in.data(), 1, in.size(), src));
            if (z.avail_in == 0)
                break;
            z.next_in = reinterpret_cast<Bytef *>(in.data());
            while (z.avail_in > 0 && rc != Z_STREAM_END) {
                z.next_out = reinterpret_cast<Bytef *>(out.data());
                z.avail_out = uInt(out.size());
                rc = inflate(&z, Z_NO_FLUSH);
                fwrite(out.data(), 1, out.size() - z.avail_out, dst);
            }
        }
        inflateEnd(&z);
        fclose(dst);
        fclose(src);
    }
    state.SetBytesProcessed(state.iterations() * QFile(doc.raw).size());
}

// A small library, as a reader opens it: the first open of a file checks its integrity.
void BM_OpenAndVersionCheck(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("small.db");
    {
        Connection::createFile(source);
        Connection db(JetConnectionString(source));
        Schema::create(db);
        LibraryWriter writer(db);
        const int folder = writer.addFolder(0, "根");
        for (int i = 0; i < 50; ++i)
            writer.addSection({"文档", folder, "", "1", {}},
                              {.pid = i ? 1 : 0, .order = i, .caption = QString::number(i)});
    }
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString copy = dir.filePath(QString::number(n++));
        QFile::copy(source, copy);
        state.ResumeTiming();
        DataSource ds;
        ds.setPath(copy);
        ds.GetVersion();
        Connection main(JetConnectionString(copy));
        main.open();
    }
}

} // namespace

BENCHMARK(BM_UnpackFile)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_PlainInflate)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_OpenAndVersionCheck)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
