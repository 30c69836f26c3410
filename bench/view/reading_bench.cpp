// Reading a document: loading the outline of 10,000 sections beside reading the same rows with
// one plain query, and showing a 5 MB rich-text body in the main window beside the RTF reader
// alone. Run: build/bench/view/reading_bench (offscreen unless a display is chosen).
// ZUVA_BENCH_SECTIONS and ZUVA_BENCH_RTF_MB change the sizes.

#include "LargeRtf.h"
#include "app/TForm1.h"
#include "common/ConnectionString.h"
#include "common/Dialogs.h"
#include "common/PackedForm.h"
#include "library/TForm2.h"
#include "outline/SectionTree.h"
#include "rtf/RtfReader.h"
#include "session/Session.h"
#include "settings/TForm10.h"
#include "store/Database.h"
#include "store/LibraryWriter.h"
#include "store/Schema.h"
#include "view/RichEdit.h"
#include "view/SectionContent.h"
#include "view/SectionPane.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace zuva;

namespace {

int setting(const char *name, int fallback)
{
    const int value = qEnvironmentVariableIntValue(name);
    return value > 0 ? value : fallback;
}

// Best wall time of `runs` runs, in milliseconds; `prepare` runs untimed before each.
double bestOf(int runs, const std::function<void()> &prepare, const std::function<void()> &work)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

QByteArray smallBody(int n)
{
    return "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fcharset134 SimSun;}}\\f0 Section "
        + QByteArray::number(n) + " \\'d5\\'fd\\'ce\\'c4\\par}";
}

// A library with a long document (chapters of sections, each with a small body, a few with
// attachments) and a document whose one section holds the large body.
struct BenchLibrary
{
    BenchLibrary(int sections, const QByteArray &largeBody)
    {
        Connection::createFile(path);
        Connection db(JetConnectionString(path));
        Schema::create(db);
        LibraryWriter writer(db);
        Transaction transaction(db);
        folder = writer.addFolder(0, QStringLiteral("文库"));
        const LibraryWriter::Document longDoc {QStringLiteral("长卷"), folder};
        const int root = writer.addSection(longDoc, {.caption = QStringLiteral("长卷")});
        int order = 1, chapter = root;
        for (int n = 1; n < sections; ++n) {
            LibraryWriter::Section s {.order = order++, .body = smallBody(n)};
            if (n % 100 == 1) {
                s.pid = root;
                s.caption = QStringLiteral("第%1章").arg(n / 100 + 1);
                chapter = writer.addSection(longDoc, s);
                continue;
            }
            s.pid = chapter;
            s.caption = QStringLiteral("第%1节").arg(n);
            const int id = writer.addSection(longDoc, s);
            if (n % 50 == 0)
                writer.addAttachment(id, {.name = QStringLiteral("卡片"), .content = smallBody(n)});
        }
        const LibraryWriter::Document bigDoc {QStringLiteral("巨篇"), folder};
        const int bigRoot = writer.addSection(bigDoc, {.caption = QStringLiteral("巨篇")});
        writer.addSection(
            bigDoc,
            {.pid = bigRoot, .order = 1, .caption = QStringLiteral("小节"), .body = smallBody(0)});
        bigSection = writer.addSection(
            bigDoc,
            {.pid = bigRoot, .order = 2, .caption = QStringLiteral("大节"), .body = largeBody});
        writer.setConfig(-1, {});
        transaction.commit();
        db.close();
        PackFile(path, file);
    }
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("bench.db"));
    QString file = dir.filePath(QStringLiteral("bench.zvd"));
    int folder = 0;
    int bigSection = 0;
};

void benchTree(BenchLibrary &library, int sections)
{
    Connection db(JetConnectionString(library.path));
    db.open();
    const QString name = QStringLiteral("长卷");
    const double plain = bestOf(
        7, [] {},
        [&] {
            Query q(db);
            q.open(QStringLiteral("SELECT * FROM Article WHERE Name1=? AND vFolder=? ORDER BY "
                                  "Order1,PID,ID"),
                   {name, library.folder}, {QStringLiteral("Content")});
            qint64 sum = 0;
            for (q.first(); !q.eof(); q.next()) {
                sum += q.field(QStringLiteral("ID")).asInteger()
                    + q.field(QStringLiteral("PID")).asInteger()
                    + q.field(QStringLiteral("Caption")).asString().size();
            }
            if (sum == 0)
                std::abort();
        });
    SectionTree tree(db);
    const double loaded = bestOf(
        7, [] {}, [&] { tree.LoadTree(QStringLiteral("Article"), library.folder, name); });

    QTreeView view;
    view.resize(320, 900);
    view.show();
    const double shown = bestOf(
        5, [&] { view.setModel(nullptr); },
        [&] {
            view.setModel(tree.model());
            view.expandAll();
            QApplication::processEvents();
        });
    std::printf("outline of %d sections\n", sections);
    std::printf("  plain query over the same rows: %8.1f ms\n", plain);
    std::printf("  LoadTree:                       %8.1f ms  (%.2f x the plain query)\n", loaded,
                loaded / plain);
    std::printf("  tree view: model set, expanded, painted: %.1f ms\n", shown);
}

void benchBody(BenchLibrary &library, const QByteArray &largeBody)
{
    const double reader = bestOf(
        5, [] {},
        [&] {
            QTextDocument doc;
            RtfReader::toDocument(largeBody, doc);
        });

    ScriptedDialogs answers; // nothing should be asked; whatever is, is answered
    Session session;
    TForm1 form(session);
    TForm10 settings(session.settings());
    TForm2 library2(session, form);
    form.setSettingsDialog(&settings);
    form.setRunSessionOnShow(false);
    form.setWorkingCopyPath(library.dir.filePath(QStringLiteral("copy")));
    session.dataSource().setPath(library.file);
    session.openDocumentFile(library.file, library.dir.filePath(QStringLiteral("copy")));
    session.settings().GetVersion();
    session.settings().GetConfig(-1);
    form.resize(1200, 900);
    form.show();
    library2.OpenArticleFile(QStringLiteral("巨篇"), library.folder);
    SectionPane &pane = form.sections();
    const QModelIndex small = pane.tree().model()->index(0, 0, pane.tree().model()->index(0, 0));
    const QModelIndex big = pane.tree().model()->index(1, 0, pane.tree().model()->index(0, 0));
    const double shown = bestOf(
        5, [&] { pane.TreeView1Change(small); },
        [&] {
            pane.TreeView1Change(big);
            QApplication::processEvents();
        });
    const double read = bestOf(
        5, [] {}, [&] { readSectionContent(session.connection(), library.bigSection); });
    const double editor = bestOf(
        5, [&] { pane.TreeView1Change(small); },
        [&] {
            form.sections().richEdit()->loadRichText(largeBody);
            QApplication::processEvents();
        });
    std::printf("  of which: row read and unpacked %.1f ms, editor load %.1f ms\n", read, editor);
    const double leaving = bestOf(
        5, [&] { pane.TreeView1Change(big); },
        [&] {
            pane.TreeView1Change(small);
            QApplication::processEvents();
        });
    std::printf("  leaving it for a small section: %.1f ms\n", leaving);
    if (pane.currentSectionId() != library.bigSection
        || form.sections().richEdit()->document()->isEmpty())
        std::fputs("the large section was not shown\n", stderr);
    std::printf("section body of %.1f MB of RTF\n", largeBody.size() / 1048576.0);
    std::printf("  RTF reader alone into a document: %8.1f ms\n", reader);
    std::printf("  shown in the main window:         %8.1f ms  (%.2f x the reader)\n", shown,
                shown / reader);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int sections = setting("ZUVA_BENCH_SECTIONS", 10000);
    const QByteArray largeBody
        = bench::largeRtfBody(qsizetype(setting("ZUVA_BENCH_RTF_MB", 5)) * 1024 * 1024);
    BenchLibrary library(sections, largeBody);
    benchTree(library, sections);
    benchBody(library, largeBody);
    return 0;
}
