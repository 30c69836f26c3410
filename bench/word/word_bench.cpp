// Reading a 2 MB Word document: its plain text (search, doc2txt) and its rich form (display).
// The document is kept packed; it was written by an office suite from a generated text of
// 4,300 mixed Chinese and English paragraphs with bold and italic runs and tables.

#include "common/PackedForm.h"
#include "word/WordReader.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

const QByteArray &largeDocument()
{
    static const QByteArray bytes = [] {
        QFile file(QStringLiteral(ZUVA_WORD_BENCH_DOC));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot open %s\n", ZUVA_WORD_BENCH_DOC);
            std::exit(1);
        }
        return zuva::unpackBytes(file.readAll());
    }();
    return bytes;
}

void WordPlainText(benchmark::State &state)
{
    const QByteArray &doc = largeDocument();
    for (auto _ : state)
        benchmark::DoNotOptimize(zuva::wordPlainText(doc));
    state.SetBytesProcessed(state.iterations() * doc.size());
    state.counters["doc_bytes"] = double(doc.size());
}
BENCHMARK(WordPlainText)->Unit(benchmark::kMillisecond);

void WordRichText(benchmark::State &state)
{
    const QByteArray &doc = largeDocument();
    for (auto _ : state) {
        QTextDocument document;
        zuva::readWordDocument(doc, document);
        benchmark::DoNotOptimize(document.characterCount());
    }
    state.SetBytesProcessed(state.iterations() * doc.size());
}
BENCHMARK(WordRichText)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
