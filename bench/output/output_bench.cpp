// Output and text tools: the statistics of a 5 MB body, and zvd pdf of a 100-section document.
// Run: build/bench/output/output_bench

#include "LargeRtf.h"
#include "common/ConnectionString.h"
#include "common/PackedForm.h"
#include "rtf/RtfReader.h"
#include "store/Database.h"
#include "store/LibraryWriter.h"
#include "store/Schema.h"
#include "view/SectionStatistics.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>

using namespace zuva;

namespace {

// What the statistics box does with a shown 5 MB body: its text, then one counting pass.
void BM_StatisticsOfAFiveMegabyteBody(benchmark::State &state)
{
    QTextDocument document;
    RtfReader::toDocument(bench::largeRtfBody(5 * 1024 * 1024), document);
    for (auto _ : state) {
        const QString body = document.toPlainText();
        benchmark::DoNotOptimize(richTextStatistics(u"第一章 雨", body, 0));
    }
    state.counters["characters"] = double(document.characterCount());
}

// The counting pass alone.
void BM_CountingAlone(benchmark::State &state)
{
    QTextDocument document;
    RtfReader::toDocument(bench::largeRtfBody(5 * 1024 * 1024), document);
    const QString body = document.toPlainText();
    for (auto _ : state)
        benchmark::DoNotOptimize(richTextStatistics(u"第一章 雨", body, 0));
}

// zvd pdf of a document of 100 sections of about 20 KB each, as a user runs it.
void BM_ZvdPdfOfAHundredSections(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString db = dir.filePath("lib.db");
    {
        Connection::createFile(db);
        Connection connection(JetConnectionString(db));
        Schema::create(connection);
        LibraryWriter writer(connection);
        Transaction transaction(connection);
        const int folder = writer.addFolder(0, QStringLiteral("根"));
        const LibraryWriter::Document doc {QStringLiteral("长卷"), folder};
        const int root = writer.addSection(doc, {.caption = QStringLiteral("长卷")});
        const QByteArray body = bench::largeRtfBody(20 * 1024);
        for (int n = 1; n < 100; ++n)
            writer.addSection(doc,
                              {.pid = root,
                               .order = n,
                               .caption = QStringLiteral("第%1节").arg(n),
                               .tital = QStringLiteral("第%1节").arg(n),
                               .body = body});
        transaction.commit();
    }
    const QString file = dir.filePath("lib.zvd");
    PackFile(db, file);
    const QString pdf = dir.filePath("out.pdf");
    for (auto _ : state) {
        QProcess zvd;
        zvd.start(QStringLiteral(ZVD_PATH), {"pdf", file, "长卷", "1", pdf});
        zvd.waitForFinished(-1);
    }
    state.counters["pdf_KiB"] = double(QFile(pdf).size()) / 1024;
}

} // namespace

BENCHMARK(BM_StatisticsOfAFiveMegabyteBody)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountingAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZvdPdfOfAHundredSections)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
