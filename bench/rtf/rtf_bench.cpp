// The RTF engine on a large body of the kind the rich-edit control writes: GBK text in \'hh
// escapes with formatting, tables, pictures and links.
//
//   rtf_bench                     Google Benchmark runs (ZUVA_BENCH_RTF_MB: size, default 5)
//   rtf_bench --write FILE        writes the generated body, for timing other tools on it
//   rtf_bench --time MODE FILE    best of five runs of one reader on FILE, in ms of processor time
//   rtf_bench --peak MODE FILE    memory the reader holds at its peak on FILE, in bytes
//
// MODE is "text" (plain-text extraction) or "document" (building the QTextDocument).
#include "LargeRtf.h"
#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

namespace {

qsizetype benchBytes()
{
    const int mb = qEnvironmentVariableIntValue("ZUVA_BENCH_RTF_MB");
    return qsizetype(mb > 0 ? mb : 5) * 1024 * 1024;
}

const QByteArray &body()
{
    static const QByteArray rtf = zuva::bench::largeRtfBody(benchBytes());
    return rtf;
}

void BM_PlainText(benchmark::State &state)
{
    const QByteArray &rtf = body();
    for (auto _ : state)
        benchmark::DoNotOptimize(zuva::RtfReader::toPlainText(rtf));
    state.SetBytesProcessed(int64_t(state.iterations()) * rtf.size());
}
BENCHMARK(BM_PlainText)->Unit(benchmark::kMillisecond);

void BM_Document(benchmark::State &state)
{
    const QByteArray &rtf = body();
    for (auto _ : state) {
        QTextDocument doc;
        zuva::RtfReader::toDocument(rtf, doc);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * rtf.size());
}
BENCHMARK(BM_Document)->Unit(benchmark::kMillisecond);

void BM_Write(benchmark::State &state)
{
    QTextDocument doc;
    zuva::RtfReader::toDocument(body(), doc);
    for (auto _ : state)
        benchmark::DoNotOptimize(zuva::RtfWriter::write(doc));
}
BENCHMARK(BM_Write)->Unit(benchmark::kMillisecond);

// Resident memory now and at its peak since the last reset, in bytes (Linux).
qint64 statusField(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0)
            return std::stoll(line.substr(std::string(field).size())) * 1024;
    }
    return -1;
}

double cpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void runOnce(const QString &mode, const QByteArray &rtf)
{
    if (mode == QLatin1String("text")) {
        benchmark::DoNotOptimize(zuva::RtfReader::toPlainText(rtf));
    } else {
        QTextDocument doc;
        zuva::RtfReader::toDocument(rtf, doc);
        benchmark::DoNotOptimize(doc.characterCount());
    }
}

int handTools(const QStringList &args)
{
    if (args.size() == 2 && args[0] == QLatin1String("--write")) {
        QFile file(args[1]);
        if (!file.open(QIODevice::WriteOnly) || file.write(body()) != body().size())
            return 1;
        return 0;
    }
    if (args.size() != 3)
        return -1;
    QFile file(args[2]);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray rtf = file.readAll();
    if (args[0] == QLatin1String("--time")) {
        // Processor time, not wall time: the machine is shared, and unrtf is timed the same way.
        double best = -1;
        for (int i = 0; i < 5; ++i) {
            const double start = cpuSeconds();
            runOnce(args[1], rtf);
            const double spent = cpuSeconds() - start;
            best = best < 0 ? spent : std::min(best, spent);
        }
        std::printf("%.1f\n", best * 1000);
        return 0;
    }
    if (args[0] == QLatin1String("--peak")) {
        // A small body first sets up what stays for the whole run (fonts, code page tables,
        // image decoders), so that the figure is what the large body itself costs.
        runOnce(args[1], zuva::bench::largeRtfBody(64 * 1024));
        const qint64 before = statusField("VmRSS:");
        std::ofstream("/proc/self/clear_refs") << "5"; // resets the peak to the current size
        runOnce(args[1], rtf);
        std::printf("%lld\n", static_cast<long long>(statusField("VmHWM:") - before));
        return 0;
    }
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int handled = handTools(app.arguments().mid(1));
    if (handled >= 0)
        return handled;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
