// Attachments: refreshing the panel for a section with many attachments, and writing a large
// file attachment to disk beside a plain copy of the same bytes.
// Run: build/bench/attach/attach_bench (offscreen unless a display is chosen).
// ZUVA_BENCH_MB sets the size of the large attachment (default 200); ZUVA_BENCH_ATTACHMENTS the
// number of attachments of the section (default 1000); ZUVA_BENCH_OUT the folder the attachment
// and the copy are written into (default the system's temporary folder; a tmpfs such as /dev/shm
// leaves out the disk's writeback, which other jobs on the machine share).

#include "PeakMemory.h"
#include "attach/AttachmentPane.h"
#include "common/ConnectionString.h"
#include "store/Attachments.h"
#include "store/Database.h"
#include "store/LibraryWriter.h"
#include "store/Schema.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <fstream>
#include <sqlite3.h>

using namespace zuva;

namespace {

int setting(const char *name, int fallback)
{
    const int value = qEnvironmentVariableIntValue(name);
    return value > 0 ? value : fallback;
}

// A library with one section of many small attachments and one section with one large file
// attachment. The large one is written into the database piece by piece, and its bytes into a
// plain file the same way, so that making them costs the benchmark no memory of its own.
struct Library
{
    Library()
    {
        path = dir.filePath("library.db");
        plain = dir.filePath("plain.bin");
        Connection::createFile(path);
        Connection db(JetConnectionString(path));
        Schema::create(db);
        LibraryWriter w(db);
        const qint64 folder = w.addFolder(0, "根");
        const LibraryWriter::Document book {"书", folder};
        busy = w.addSection(book, {.caption = "书"});
        const qint64 large = w.addSection(book, {.pid = busy, .order = 1, .caption = "大"});
        const int count = setting("ZUVA_BENCH_ATTACHMENTS", 1000);
        for (int i = 0; i < count; ++i) {
            const auto kind = LibraryWriter::AttachmentKind(1 + i % 4);
            const bool file = kind == LibraryWriter::AttachmentKind::Material
                || kind == LibraryWriter::AttachmentKind::Voice;
            w.addAttachment(busy,
                            {.kind = kind,
                             .name = QStringLiteral("附件 %1").arg(i),
                             .content = QByteArray(2048, 'x'),
                             .flag = file ? "2" : "1"});
        }
        db.close();

        const qint64 bytes = qint64(setting("ZUVA_BENCH_MB", 200)) * 1024 * 1024;
        sqlite3 *raw = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &raw);
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(raw,
                           "INSERT INTO Affix (ArticleID, Type1, Name1, Content, flag) "
                           "VALUES (?, '2', 'large.bin', zeroblob(?), '2')",
                           -1, &insert, nullptr);
        sqlite3_bind_int64(insert, 1, large);
        sqlite3_bind_int64(insert, 2, bytes);
        sqlite3_step(insert);
        sqlite3_finalize(insert);
        largeId = sqlite3_last_insert_rowid(raw);
        sqlite3_blob *blob = nullptr;
        sqlite3_blob_open(raw, "main", "Affix", "Content", largeId, 1, &blob);
        QFile out(plain);
        out.open(QIODevice::WriteOnly);
        QRandomGenerator rng(7);
        QByteArray piece(1 << 20, Qt::Uninitialized);
        for (qint64 at = 0; at < bytes; at += piece.size()) {
            rng.fillRange(reinterpret_cast<quint32 *>(piece.data()), piece.size() / 4);
            sqlite3_blob_write(blob, piece.constData(), int(piece.size()), int(at));
            out.write(piece);
        }
        sqlite3_blob_close(blob);
        sqlite3_close(raw);
        out.close();
        this->bytes = bytes;
    }
    QTemporaryDir dir;
    QString path;
    QString plain;
    qint64 busy = 0;
    qint64 largeId = 0;
    qint64 bytes = 0;
};

// Making the library builds the large record in memory once (SQLite fills a zeroblob that is not
// the last column); the peak is measured from after that.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

QString outputFolder()
{
    const QString chosen = qEnvironmentVariable("ZUVA_BENCH_OUT");
    return chosen.isEmpty() ? QDir::tempPath() : chosen;
}

Library &library()
{
    static Library lib;
    return lib;
}

void BM_WriteLargeAttachment(benchmark::State &state)
{
    Library &lib = library();
    resetPeak();
    Connection db(JetConnectionString(lib.path));
    const auto row = attachmentById(db, lib.largeId);
    QTemporaryDir out(outputFolder() + QStringLiteral("/attach_bench-XXXXXX"));
    for (auto _ : state)
        benchmark::DoNotOptimize(writeAttachmentFile(db, *row, out.path()));
    state.SetBytesProcessed(state.iterations() * lib.bytes);
    state.counters["peak_MiB"] = double(peakKiB()) / 1024;
}

// The engine's part alone: the same bytes read out of the database and dropped.
class Discard : public QIODevice
{
protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 size) override { return size; }
};

void BM_ReadLargeAttachment(benchmark::State &state)
{
    Library &lib = library();
    Connection db(JetConnectionString(lib.path));
    Discard out;
    out.open(QIODevice::WriteOnly);
    for (auto _ : state)
        copyAttachmentContent(db, lib.largeId, out);
    state.SetBytesProcessed(state.iterations() * lib.bytes);
}

// What any program must do at least: read the same number of bytes and write them to a file.
void BM_PlainCopy(benchmark::State &state)
{
    Library &lib = library();
    QTemporaryDir out(outputFolder() + QStringLiteral("/attach_bench-XXXXXX"));
    QByteArray piece(1 << 20, Qt::Uninitialized);
    for (auto _ : state) {
        QFile in(lib.plain);
        QFile copy(out.filePath("copy.bin"));
        in.open(QIODevice::ReadOnly);
        copy.open(QIODevice::WriteOnly | QIODevice::Truncate);
        for (qint64 n; (n = in.read(piece.data(), piece.size())) > 0;)
            copy.write(piece.constData(), n);
    }
    state.SetBytesProcessed(state.iterations() * lib.bytes);
}

void BM_PanelRefresh(benchmark::State &state)
{
    Library &lib = library();
    Connection db(JetConnectionString(lib.path));
    db.open();
    AttachmentPane pane(db);
    pane.notePage()->resize(800, 200);
    pane.notePage()->show();
    int total = 0;
    for (auto _ : state) {
        total = pane.DisplayAffixNum(lib.busy);
        QApplication::processEvents(); // the lists lay themselves out and paint
    }
    state.counters["attachments"] = total;
}

} // namespace

BENCHMARK(BM_WriteLargeAttachment)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_ReadLargeAttachment)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond)->MinTime(3)->MeasureProcessCPUTime();
BENCHMARK(BM_PanelRefresh)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
