// The whole-library search beside merely reading and inflating every body it searches, on a
// generated library, in one run; with the peak memory of each.
//
// ZUVA_BENCH_MB sets the unpacked size of the bodies (default 1024). ZUVA_BENCH_KEEP=PATH keeps
// the generated library at PATH (and reuses it when it exists).

#include "LargeRtf.h"
#include "PeakMemory.h"
#include "common/ConnectionString.h"
#include "common/PackedForm.h"
#include "rtf/CodePage.h"
#include "search/LibrarySearch.h"
#include "search/SearchRunner.h"
#include "store/Database.h"
#include "store/LibraryWriter.h"
#include "store/Schema.h"
#include "word/WordBody.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <thread>

using namespace zuva;

namespace {

// What the planted hits say, and the queries that look for them.
const QString planted = QStringLiteral("月龘 ZuvaNeedle");

QByteArray gbk(const QString &text)
{
    QByteArray bytes;
    for (const QChar c : text)
        bytes += rtf::CodePage::get(936).encode(c.unicode());
    return bytes;
}

QByteArray rtfEscaped(const QString &text)
{
    QByteArray out;
    for (const char byte : gbk(text)) {
        const auto b = uchar(byte);
        if (b < 0x80)
            out += char(b);
        else
            out += "\\'" + QByteArray::number(b, 16).rightJustified(2, '0');
    }
    return out;
}

QByteArray withPlanted(QByteArray rtf)
{
    const qsizetype end = rtf.lastIndexOf('}');
    rtf.insert(end, "\\par " + rtfEscaped(planted) + "\\par ");
    return rtf;
}

void resetPeak()
{
    // Linux: writing 5 resets the peak resident size, so each phase reports its own.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

struct Totals
{
    qint64 bodies = 0;
    qint64 bytes = 0; // unpacked
};

// A library of `megabytes` of unpacked bodies: documents of ten 1 MiB rich-text sections, one
// document in twenty a Word document, a note card and a material on every document and a
// guide on every fifth; one body in fifty of each kind holds the planted text.
Totals generate(const QString &path, qint64 megabytes)
{
    Connection::createFile(path);
    Connection db(QStringLiteral("Data Source=") + path);
    Schema::create(db);
    LibraryWriter writer(db);

    const QByteArray rtfPlain = bench::largeRtfBody(1 << 20);
    const QByteArray rtfHit = withPlanted(rtfPlain);
    QFile docFile(QStringLiteral(ZUVA_WORD_BENCH_DOC));
    docFile.open(QIODevice::ReadOnly);
    const QByteArray word = wrapWordBody(unpackBytes(docFile.readAll()));
    const QByteArray cardPlain = bench::largeRtfBody(64 << 10);
    const QByteArray cardHit = withPlanted(cardPlain);
    const QByteArray filePlain = gbk(QString::fromUtf8(
        QByteArray("材料正文，第一段落。The quick brown fox. ").repeated(256 << 10 >> 6)));
    const QByteArray fileHit = filePlain + gbk(planted);
    // Packed once each; the rows share the packed bytes, so generating stays quick.
    const QByteArray packedPlain = packBytes(rtfPlain), packedHit = packBytes(rtfHit);
    const QByteArray packedWord = packBytes(word);
    const QByteArray packedCard = packBytes(cardPlain), packedCardHit = packBytes(cardHit);

    Totals totals;
    Transaction transaction(db);
    const qint64 folder = writer.addFolder(0, QStringLiteral("文库"));
    const qint64 target = megabytes << 20;
    int n = 0;
    while (totals.bytes < target) {
        const bool isWord = n % 20 == 19;
        const LibraryWriter::Document doc {QStringLiteral("文档%1").arg(n),
                                           folder,
                                           {},
                                           isWord ? QStringLiteral("2") : QStringLiteral("1"),
                                           {}};
        qint64 last = 0;
        for (int s = 0; s < (isWord ? 1 : 10); ++s) {
            const qint64 id = writer.addSection(
                doc, {.pid = last, .order = s, .caption = QStringLiteral("第%1节").arg(s)});
            const bool hit = !isWord && s == 9 && n % 50 == 7;
            const QByteArray &packed = isWord ? packedWord : hit ? packedHit : packedPlain;
            db.execute(QStringLiteral("UPDATE Article SET Content=? WHERE ID=?"), {packed, id});
            totals.bytes += isWord ? word.size() : hit ? rtfHit.size() : rtfPlain.size();
            ++totals.bodies;
            if (s == 0)
                last = id;
        }
        const bool hit = n % 50 == 23;
        using Kind = LibraryWriter::AttachmentKind;
        const qint64 card
            = writer.addAttachment(last, {Kind::NoteCard, QStringLiteral("卡片%1").arg(n), {}});
        db.execute(QStringLiteral("UPDATE Affix SET Content=? WHERE ID=?"),
                   {hit ? packedCardHit : packedCard, card});
        writer.addAttachment(last,
                             {Kind::Material, QStringLiteral("资料%1.txt").arg(n),
                              hit ? fileHit : filePlain, QStringLiteral("2")});
        totals.bytes += (hit ? cardHit.size() : cardPlain.size()) + filePlain.size();
        totals.bodies += 2;
        if (n % 5 == 0) {
            writer.addAttachment(
                last,
                {Kind::Guide, QStringLiteral("指南%1.txt").arg(n), filePlain, QStringLiteral("2")});
            totals.bytes += filePlain.size();
            ++totals.bodies;
        }
        ++n;
    }
    transaction.commit();
    return totals;
}

// Reads and inflates every body a full search reads, the same way, and nothing else.
qint64 readAndInflate(Connection &db)
{
    qint64 bytes = 0;
    Query ids(db);
    ids.open(QStringLiteral("SELECT Article.ID FROM Article INNER JOIN ArticleFolder ON "
                            "Article.vFolder=ArticleFolder.ID ORDER BY Article.Name1, "
                            "Article.vFolder, Article.Order1, Article.PID"));
    for (ids.first(); !ids.eof(); ids.next()) {
        Query body(db);
        body.open(QStringLiteral("SELECT Content FROM Article WHERE ID=?"),
                  {ids.field(0).asLargeInt()});
        if (!body.field(0).isNull())
            bytes += unpackBytes(body.field(0).asBytes()).size();
    }
    Query affix(db);
    affix.open(QStringLiteral("SELECT ID, flag, Type1 FROM Affix"));
    for (affix.first(); !affix.eof(); affix.next()) {
        if (affix.field(2).asString() == QLatin1StringView("4"))
            continue;
        Query body(db);
        body.open(QStringLiteral("SELECT Content FROM Affix WHERE ID=?"),
                  {affix.field(0).asLargeInt()});
        if (body.field(0).isNull())
            continue;
        const QByteArray content = body.field(0).asBytes();
        bytes += affix.field(1).asString() == QLatin1StringView("2") ? content.size()
                                                                     : unpackBytes(content).size();
    }
    return bytes;
}

class Counter final : public SearchObserver
{
public:
    void documentFound(const DocumentHit &) override { ++documents; }
    void attachmentFound(const AttachmentHit &) override { ++attachments; }
    void progress(int, int) override { }
    void place(const QString &, bool) override { }
    int documents = 0;
    int attachments = 0;
};

struct Measure
{
    double ms = 0;
    double cpuMs = 0; // processor time of every thread together
    double peakMiB = 0;
};

double cpuMs()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval &t) {
        return t.tv_sec * 1e3 + t.tv_usec / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

template<typename Work> Measure measure(Work work)
{
    resetPeak();
    const double cpuStart = cpuMs();
    QElapsedTimer clock;
    clock.start();
    work();
    return {double(clock.nsecsElapsed()) / 1e6, cpuMs() - cpuStart, peakKiB() / 1024.0};
}

SearchRequest fullSearch()
{
    SearchRequest request;
    request.text = QStringLiteral("zuvaneedle");
    request.materials = request.guides = true;
    return request;
}

// How long the searching thread takes to return once the stop flag is set, at points spread
// over a search.
void measureStops(const QString &path)
{
    QList<double> latencies;
    for (int trial = 0; trial < 10; ++trial) {
        std::atomic<bool> stop {false};
        QElapsedTimer sinceStop;
        std::thread search([&] {
            Connection db(JetConnectionString(path));
            Counter hits;
            searchLibrary(db, fullSearch(), hits, stop);
        });
        QThread::msleep(150 + 337 * trial % 2000);
        sinceStop.start();
        stop = true;
        search.join();
        latencies.append(double(sinceStop.nsecsElapsed()) / 1e6);
    }
    std::sort(latencies.begin(), latencies.end());
    std::printf("stop: the search returned %.1f ms (median) and %.1f ms (longest) after the flag, "
                "10 stops\n",
                latencies.at(latencies.size() / 2), latencies.last());
}

// How late a 10 ms timer of the caller's thread fires while a SearchRunner searches: what the
// main window's input waits for at most.
void measureResponsiveness(const QString &path)
{
    SearchRunner runner;
    QEventLoop loop;
    QObject::connect(&runner, &SearchRunner::finished, &loop, &QEventLoop::quit);
    QObject::connect(&runner, &SearchRunner::failed, &loop, &QEventLoop::quit);
    QElapsedTimer tick;
    double latest = 0;
    int ticks = 0;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        latest = qMax(latest, double(tick.nsecsElapsed()) / 1e6 - 10);
        tick.start();
        ++ticks;
    });
    QElapsedTimer clock;
    clock.start();
    tick.start();
    timer.start();
    runner.start(path, fullSearch());
    loop.exec();
    std::printf("caller's thread during a %.0f ms search: %d ticks of 10 ms, the latest %.1f ms "
                "late\n",
                double(clock.elapsed()), ticks, latest);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const qint64 mb = qEnvironmentVariableIntValue("ZUVA_BENCH_MB") > 0
        ? qEnvironmentVariableIntValue("ZUVA_BENCH_MB")
        : 1024;
    QTemporaryDir dir;
    const QString keep = qEnvironmentVariable("ZUVA_BENCH_KEEP");
    const QString path = keep.isEmpty() ? dir.filePath(QStringLiteral("library.db")) : keep;
    if (!QFileInfo::exists(path)) {
        QElapsedTimer clock;
        clock.start();
        const Totals totals = generate(path, mb);
        std::printf("generated %lld bodies, %.0f MiB unpacked, database %.0f MiB, in %.1f s\n",
                    static_cast<long long>(totals.bodies), totals.bytes / 1048576.0,
                    QFileInfo(path).size() / 1048576.0, clock.elapsed() / 1000.0);
    }
    Connection db(JetConnectionString(path));
    db.open();

    struct Query
    {
        const char *what;
        QString text;
        bool matchCase;
    };
    const Query queries[] = {
        {"one Chinese character", QStringLiteral("龘"), false},
        {"two Chinese characters", QStringLiteral("月龘"), false},
        {"Latin, case ignored", QStringLiteral("zuvaneedle"), false},
        {"Latin, match case", QStringLiteral("ZuvaNeedle"), true},
    };
    std::printf("%-24s %8s %9s %6s %8s %9s %9s %10s %5s\n", "query", "read ms", "search ms",
                "ratio", "read cpu", "search cpu", "read MiB", "search MiB", "hits");
    // ZUVA_BENCH_ONLY=search runs the first query's search alone (for a profiler).
    if (qEnvironmentVariable("ZUVA_BENCH_ONLY") == QLatin1StringView("search")) {
        SearchRequest request;
        request.text = queries[0].text;
        request.materials = request.guides = true;
        Counter hits;
        const std::atomic<bool> never {false};
        const Measure search = measure([&] { searchLibrary(db, request, hits, never); });
        std::printf("search alone: %.0f ms, %.1f MiB\n", search.ms, search.peakMiB);
        return 0;
    }
    for (const Query &q : queries) {
        qint64 read = 0;
        const Measure baseline = measure([&] { read = readAndInflate(db); });
        SearchRequest request;
        request.text = q.text;
        request.matchCase = q.matchCase;
        request.materials = request.guides = true;
        Counter hits;
        const std::atomic<bool> never {false};
        const Measure search = measure([&] { searchLibrary(db, request, hits, never); });
        std::printf("%-24s %8.0f %9.0f %6.2f %8.0f %9.0f %9.1f %10.1f %5d\n", q.what, baseline.ms,
                    search.ms, search.ms / baseline.ms, baseline.cpuMs, search.cpuMs,
                    baseline.peakMiB, search.peakMiB, hits.documents + hits.attachments);
        Q_UNUSED(read);
    }
    db.close();
    measureStops(path);
    measureResponsiveness(path);
    return 0;
}
