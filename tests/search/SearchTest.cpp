#include "common/PackedForm.h"
#include "rtf/CodePage.h"
#include "search/LibrarySearch.h"
#include "search/SearchRunner.h"
#include "search/TextMatch.h"
#include "store/LibraryWriter.h"
#include "support/TestFiles.h"
#include "support/TestLibrary.h"
#include "word/WordBody.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringEncoder>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zuva;

namespace {

using Kind = LibraryWriter::AttachmentKind;

QByteArray rtfBody(const char *text)
{
    return QByteArray("{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 "
                      "\\'cb\\'ce\\'cc\\'e5;}}"
                      "\\pard\\f0\\fs24 ")
        + text + "\\par\n}";
}

QByteArray gbk(const QString &text)
{
    QByteArray bytes;
    for (const QChar c : text)
        bytes += rtf::CodePage::get(936).encode(c.unicode());
    return bytes;
}

QByteArray wordBody()
{
    return wrapWordBody(readFile(QStringLiteral(ZUVA_TEST_DATA "/word/data/english.doc")));
}

class Recorder final : public SearchObserver
{
public:
    void documentFound(const DocumentHit &hit) override { documents.append(hit); }
    void attachmentFound(const AttachmentHit &hit) override { attachments.append(hit); }
    void progress(int done, int total) override
    {
        lastDone = done;
        lastTotal = total;
    }
    void place(const QString &text, bool hit) override
    {
        places.append(text);
        if (hit)
            hitPlaces.append(text);
    }
    QStringList documentNames() const
    {
        QStringList names;
        for (const DocumentHit &d : documents)
            names.append(d.name + u'/' + d.format);
        names.sort();
        return names;
    }
    QStringList attachmentNames() const
    {
        QStringList names;
        for (const AttachmentHit &a : attachments)
            names.append(a.name);
        names.sort();
        return names;
    }
    QList<DocumentHit> documents;
    QList<AttachmentHit> attachments;
    QStringList places;
    QStringList hitPlaces;
    int lastDone = -1;
    int lastTotal = -1;
};

// A small library with one thing of every kind the search must tell apart.
struct SearchLibrary : TestLibrary
{
    SearchLibrary()
    {
        LibraryWriter w(db);
        folder = w.addFolder(0, u"根目录"_qs);
        novels = w.addFolder(folder, u"小说"_qs);

        const LibraryWriter::Document story {u"长篇"_qs, novels, u"小说类"_qs, u"1"_qs, {}};
        const qint64 root
            = w.addSection(story, {.caption = u"第一章"_qs, .body = rtfBody("\\'c6\\'aa")});
        w.addSection(story, {.pid = root, .order = 1, .caption = u"第二章"_qs, .body = {}});
        storyThird = w.addSection(story,
                                  {.pid = root,
                                   .order = 2,
                                   .caption = u"第三章"_qs,
                                   .body = rtfBody("\\'d4\\'c2\\'b9\\'e2 moonlight")});

        const LibraryWriter::Document latin {u"ABC notes"_qs, novels, {}, u"1"_qs, {}};
        w.addSection(latin, {.caption = u"Intro"_qs, .body = rtfBody("Hello World")});

        const LibraryWriter::Document word {u"报告"_qs, novels, {}, u"2"_qs, {}};
        w.addSection(word, {.caption = u"封面"_qs, .body = wordBody()});

        const LibraryWriter::Document broken {u"坏文档"_qs, novels, {}, u"1"_qs, {}};
        const qint64 brokenId
            = w.addSection(broken, {.caption = u"损坏"_qs, .body = QByteArray("x")});
        db.execute(u"UPDATE Article SET Content=? WHERE ID=?"_qs,
                   {QByteArray("\x10\0\0\0\0\0\0\0garbage", 15), brokenId});
        const LibraryWriter::Document brokenWord {u"坏Word"_qs, novels, {}, u"2"_qs, {}};
        w.addSection(brokenWord,
                     {.caption = u"损坏"_qs, .body = wrapWordBody(QByteArray(600, 'x'))});

        // A document whose folder is gone is never listed.
        const LibraryWriter::Document orphan {u"月光孤儿"_qs, 9999, {}, u"1"_qs, {}};
        w.addSection(orphan, {.caption = u"月光"_qs});

        // Attachments on the third section of the story.
        w.addAttachment(storyThird,
                        {Kind::NoteCard, u"卡片甲"_qs, rtfBody("\\'d4\\'c2 card"), u"1"_qs});
        w.addAttachment(storyThird, {Kind::NoteCard, u"月光卡片名"_qs, QByteArray(), u"1"_qs});
        w.addAttachment(storyThird, {Kind::NoteCard, u"卡片乙"_qs, rtfBody("\\'d4\\'c2"), u"2"_qs});
        w.addAttachment(storyThird, {Kind::Material, u"月光资料名"_qs, "nothing here", u"2"_qs});
        w.addAttachment(storyThird,
                        {Kind::Material, u"资料UTF8"_qs, u"前言月光后记"_qs.toUtf8(), u"2"_qs});
        w.addAttachment(storyThird,
                        {Kind::Material, u"资料GBK"_qs, gbk(u"前言月光后记"_qs), u"2"_qs});
        QStringEncoder utf16(QStringEncoder::Utf16LE);
        w.addAttachment(
            storyThird,
            {Kind::Material, u"资料UTF16"_qs, utf16.encode(u"前言月光后记"_qs), u"2"_qs});
        w.addAttachment(storyThird,
                        {Kind::Material, u"文字资料"_qs, rtfBody("\\'d4\\'c2"), u"1"_qs});
        w.addAttachment(storyThird,
                        {Kind::Guide, u"指南文字"_qs, rtfBody("\\'d4\\'c2\\'b9\\'e2"), u"1"_qs});
        w.addAttachment(storyThird, {Kind::Guide, u"指南文件"_qs, "MOONLIGHT file", u"3"_qs});
        w.addAttachment(storyThird, {Kind::Voice, u"月光录音"_qs, "moonlight", u"2"_qs});
        const qint64 odd
            = w.addAttachment(storyThird, {Kind::NoteCard, u"怪类月光"_qs, {}, u"1"_qs});
        db.execute(u"UPDATE Affix SET Type1='9' WHERE ID=?"_qs, {odd});
        const qint64 damaged
            = w.addAttachment(storyThird, {Kind::NoteCard, u"坏卡片"_qs, rtfBody("x"), u"1"_qs});
        db.execute(u"UPDATE Affix SET Content=? WHERE ID=?"_qs, {QByteArray("junk"), damaged});
    }
    qint64 folder = 0;
    qint64 novels = 0;
    qint64 storyThird = 0;
};

struct SearchRun
{
    Recorder seen;
    SearchOutcome outcome;
};

SearchRun search(Connection &db, SearchRequest request)
{
    SearchRun run;
    std::atomic<bool> stop {false};
    run.outcome = searchLibrary(db, request, run.seen, stop);
    return run;
}

SearchRequest everything(const QString &text, bool matchCase = false)
{
    SearchRequest r;
    r.text = text;
    r.matchCase = matchCase;
    r.materials = r.guides = true;
    return r;
}

} // namespace

TEST(TextMatch, ComparesCharactersAndFoldsCaseByUnicodeRules)
{
    struct Case
    {
        QString text, candidate;
        bool matchCase, found;
    };
    const Case cases[] = {
        {u"abc"_qs, u"xxABCxx"_qs, false, true},
        {u"abc"_qs, u"xxABCxx"_qs, true, false},
        {u"ΣΊΣΥΦΟΣ"_qs, u"σίσυφος"_qs, false, true}, // beyond a to z
        {u"äö"_qs, u"ÄÖ"_qs, false, true},
        {u"kelvin"_qs, u"\u212Aelvin"_qs, false, true}, // the Kelvin sign folds to k
        {u"月光"_qs, u"月光"_qs, false, true}, // nothing to fold: matched exactly
        {u"月"_qs, u"日月光"_qs, false, true},
        {u"月光"_qs, u"月 光"_qs, false, false},
        // Byte runs across characters are no hit: 吂 is B0 BC... in GBK, 奥 is B0 C2.
        {u"奥"_qs, u"吂"_qs, false, false},
        {u"x"_qs, QString(), false, false},
        {QString(), u"abc"_qs, false, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TextMatch(c.text, c.matchCase).in(c.candidate), c.found)
            << qPrintable(c.text + u" in " + c.candidate);
}

TEST(TextMatch, FindsTextInStoredFilesOfThreeEncodings)
{
    QStringEncoder utf16(QStringEncoder::Utf16LE);
    const QString text = u"第一章 Moon"_qs;
    const QByteArray pad(3 << 20, 'z'); // several pieces, the hit across none or one boundary
    const QByteArray files[] = {
        text.toUtf8(),
        gbk(text),
        utf16.encode(text),
        pad + gbk(text) + pad,
        QByteArray((1 << 20) - 3, 'a') + gbk(text),
        QByteArray((1 << 20) - 2, 'b') + text.toUtf8(),
        gbk(QString(600000, u'汉')) + gbk(text), // long double-byte runs stay in step
    };
    for (const QByteArray &file : files) {
        EXPECT_TRUE(TextMatch(u"第一章 moon"_qs, false).inStoredFile(file)) << file.size();
        EXPECT_FALSE(TextMatch(u"第一章 moon"_qs, true).inStoredFile(file)) << file.size();
        EXPECT_TRUE(TextMatch(text, true).inStoredFile(file)) << file.size();
    }
    EXPECT_FALSE(TextMatch(u"月"_qs, false).inStoredFile(QByteArray()));
    EXPECT_FALSE(TextMatch(u"汉汉"_qs, false).inStoredFile(gbk(u"汉"_qs) + "x" + gbk(u"汉"_qs)));
}

TEST(LibrarySearch, ListsDocumentsByNameCaptionAndBodyInBothFormats)
{
    SearchLibrary lib;
    struct Case
    {
        QString text;
        bool matchCase, rtf, word;
        QStringList documents;
    };
    const Case cases[] = {
        {u"月"_qs, false, true, true, {u"长篇/RTF"_qs}}, // one character, third section's body
        {u"月光"_qs, false, true, true, {u"长篇/RTF"_qs}},
        {u"abc"_qs, false, true, true, {u"ABC notes/RTF"_qs, u"报告/WORD"_qs}},
        {u"abc"_qs, true, true, true, {u"报告/WORD"_qs}}, // the Word body holds "abc"
        {u"QUICK"_qs, false, true, true, {u"报告/WORD"_qs}},
        {u"QUICK"_qs, true, true, true, {}}, // match case holds for Word bodies too
        {u"world"_qs, false, true, true, {u"ABC notes/RTF"_qs}},
        {u"world"_qs, false, false, true, {}},
        {u"quick"_qs, false, true, false, {}},
        {u"第二章"_qs, false, true, true, {u"长篇/RTF"_qs}}, // a caption, NULL body
        {u"'%_\\"_qs, false, true, true, {}},
    };
    for (const Case &c : cases) {
        SearchRequest request;
        request.text = c.text;
        request.matchCase = c.matchCase;
        request.rtf = c.rtf;
        request.word = c.word;
        request.noteCards = false;
        const SearchRun run = search(lib.db, request);
        EXPECT_EQ(run.seen.documentNames(), c.documents) << qPrintable(c.text);
        EXPECT_EQ(run.outcome.hits, c.documents.size());
        EXPECT_FALSE(run.outcome.stopped);
        EXPECT_EQ(run.seen.lastTotal, 5) << "documents whose folder exists";
        EXPECT_EQ(run.seen.lastDone, 5);
    }
}

TEST(LibrarySearch, ReportsTheHitsCellsAndPlace)
{
    SearchLibrary lib;
    SearchRequest request;
    request.text = u"月光"_qs;
    request.noteCards = false;
    const SearchRun run = search(lib.db, request);
    ASSERT_EQ(run.seen.documents.size(), 1);
    const DocumentHit &hit = run.seen.documents.first();
    EXPECT_EQ(hit.folderCaption, u"小说"_qs);
    EXPECT_EQ(hit.type, u"小说类"_qs);
    EXPECT_EQ(hit.folderId, lib.novels);
    EXPECT_EQ(run.seen.hitPlaces, QStringList {u" 小说 \\ 长篇 \\ 第三章"_qs});
    EXPECT_EQ(searchSummary(run.outcome), u"  共找到 1 个对象，2 个正文或附件无法读取"_qs);
}

TEST(LibrarySearch, UnreadableBodiesAreCountedAndTheSearchGoesOn)
{
    SearchLibrary lib;
    SearchRequest request;
    request.text = u"nothing matches this"_qs;
    const SearchRun run = search(lib.db, request);
    EXPECT_EQ(run.outcome.hits, 0);
    // The damaged packed body, the broken Word body and the damaged note card.
    EXPECT_EQ(run.outcome.unreadable, 3);
    EXPECT_EQ(searchSummary(run.outcome), u"  共找到 0 个对象，3 个正文或附件无法读取"_qs);
    EXPECT_EQ(searchSummary({}), u"  共找到 0 个对象"_qs);
}

TEST(LibrarySearch, SearchesAttachmentsByKindAndFlag)
{
    SearchLibrary lib;
    struct Case
    {
        bool noteCards, materials, guides;
        QString text;
        QStringList attachments;
    };
    const Case cases[] = {
        // Note cards of flag 1 only, by name or body; a NULL body is searched by name.
        {true, false, false, u"月"_qs, {u"卡片甲"_qs, u"月光卡片名"_qs}},
        // Materials of flag 2 by content only, in UTF-8, GBK and UTF-16LE.
        {false, true, false, u"月光"_qs, {u"资料GBK"_qs, u"资料UTF16"_qs, u"资料UTF8"_qs}},
        // Guides: flag 1 as text, any other flag as a stored file; never voice or unknown kinds.
        {false, false, true, u"月光"_qs, {u"指南文字"_qs}},
        {false, false, true, u"moonlight"_qs, {u"指南文件"_qs}},
        {true, true, true, u"CARD"_qs, {u"卡片甲"_qs}},
    };
    for (const Case &c : cases) {
        SearchRequest request;
        request.text = c.text;
        request.documents = false;
        request.noteCards = c.noteCards;
        request.materials = c.materials;
        request.guides = c.guides;
        const SearchRun run = search(lib.db, request);
        EXPECT_EQ(run.seen.attachmentNames(), c.attachments) << qPrintable(c.text);
        EXPECT_EQ(run.seen.lastTotal, -1) << "the gauge stays in the attachment phase";
    }
    SearchRequest request;
    request.text = u"card"_qs;
    request.documents = false;
    const SearchRun run = search(lib.db, request);
    ASSERT_EQ(run.seen.attachments.size(), 1);
    const AttachmentHit &a = run.seen.attachments.first();
    EXPECT_EQ(a.sectionCaption, u"第三章"_qs);
    EXPECT_EQ(a.documentName, u"长篇"_qs);
    EXPECT_EQ(a.folderCaption, u"小说"_qs);
    EXPECT_EQ(a.kindLabel, u"笔记卡片"_qs);
    EXPECT_EQ(a.sectionId, lib.storyThird);
    EXPECT_EQ(a.kind, u"1"_qs);
    EXPECT_EQ(a.flag, u"1"_qs);
    EXPECT_EQ(run.seen.hitPlaces, QStringList {u" 小说 \\ 长篇 \\ 第三章 \\ 卡片甲"_qs});
}

TEST(LibrarySearch, EmptyLibraryAndEmptyScopesFindNothing)
{
    TestLibrary empty;
    const SearchRun none = search(empty.db, everything(u"x"_qs));
    EXPECT_EQ(none.outcome.hits, 0);
    EXPECT_EQ(none.seen.lastTotal, 0);

    SearchLibrary lib;
    SearchRequest nowhere;
    nowhere.text = u"月"_qs;
    nowhere.documents = nowhere.noteCards = false;
    const SearchRun run = search(lib.db, nowhere);
    EXPECT_EQ(run.outcome.hits, 0);
    EXPECT_TRUE(run.seen.places.isEmpty());

    // A query of 100,000 characters is just a text that is not there.
    const SearchRun longQuery = search(lib.db, everything(QString(100000, u'月')));
    EXPECT_EQ(longQuery.outcome.hits, 0);
}

TEST(LibrarySearch, ASetStopFlagEndsTheSearchWithoutASummary)
{
    SearchLibrary lib;
    Recorder seen;
    std::atomic<bool> stop {true};
    const SearchOutcome outcome = searchLibrary(lib.db, everything(u"月"_qs), seen, stop);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_TRUE(seen.documents.isEmpty());
    EXPECT_TRUE(seen.attachments.isEmpty());
}

TEST(LibrarySearch, StopsInsideALongBody)
{
    TestLibrary lib;
    LibraryWriter w(lib.db);
    const qint64 folder = w.addFolder(0, u"根"_qs);
    // A large stored file: the stop flag is seen between its pieces.
    const qint64 root = w.addSection({u"大"_qs, folder, {}, u"1"_qs, {}}, {.caption = u"大"_qs});
    w.addAttachment(root, {Kind::Material, u"大资料"_qs, QByteArray(40 << 20, 'a'), u"2"_qs});
    std::atomic<bool> stop {false};
    Recorder seen;
    SearchRequest request;
    request.text = u"b"_qs;
    request.documents = false;
    request.materials = true;
    // Set the flag from another thread while the search is inside the file.
    QThread *stopper = QThread::create([&stop] {
        QThread::msleep(5);
        stop = true;
    });
    stopper->start();
    const SearchOutcome outcome = searchLibrary(lib.db, request, seen, stop);
    stopper->wait();
    delete stopper;
    EXPECT_TRUE(outcome.stopped);
}

TEST(SearchRunner, ReportsHitsThroughTheEventLoopAndANewSearchStopsTheOldOne)
{
    SearchLibrary lib;
    lib.db.close();
    SearchRunner runner;
    QList<DocumentHit> documents;
    QList<AttachmentHit> attachments;
    std::optional<SearchOutcome> done;
    QObject::connect(&runner, &SearchRunner::documentFound,
                     [&](const DocumentHit &h) { documents.append(h); });
    QObject::connect(&runner, &SearchRunner::attachmentFound,
                     [&](const AttachmentHit &h) { attachments.append(h); });
    QObject::connect(&runner, &SearchRunner::finished, [&](const SearchOutcome &o) { done = o; });

    runner.start(lib.path, everything(u"abc"_qs));
    runner.start(lib.path, everything(u"月"_qs)); // the first says nothing more
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(done);
    EXPECT_FALSE(runner.isRunning());
    EXPECT_EQ(documents.size(), 1);
    EXPECT_EQ(documents.first().name, u"长篇"_qs);
    EXPECT_EQ(done->hits, documents.size() + attachments.size());

    // A stopped search reports nothing afterwards.
    done.reset();
    documents.clear();
    runner.start(lib.path, everything(u"月"_qs));
    runner.stop();
    runner.waitForThreads();
    QCoreApplication::processEvents();
    EXPECT_FALSE(done);
    EXPECT_TRUE(documents.isEmpty());

    // A missing working copy is a failure with the database layer's text.
    QString failure;
    QObject::connect(&runner, &SearchRunner::failed, [&](const QString &m) { failure = m; });
    runner.start(lib.dir.filePath(u"gone.db"_qs), everything(u"月"_qs));
    clock.restart();
    while (failure.isEmpty() && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(failure.contains(u"不存在"_qs)) << qPrintable(failure);
}

TEST(SearchRunner, AWorkingCopyChangingDuringTheSearchIsNoError)
{
    SearchLibrary lib;
    const qint64 card = LibraryWriter(lib.db).addAttachment(
        lib.storyThird, {Kind::NoteCard, u"常改"_qs, rtfBody("x"), u"1"_qs});
    lib.db.close();
    SearchRunner runner;
    std::optional<SearchOutcome> done;
    QString failure;
    QObject::connect(&runner, &SearchRunner::finished, [&](const SearchOutcome &o) { done = o; });
    QObject::connect(&runner, &SearchRunner::failed, [&](const QString &m) { failure = m; });
    runner.start(lib.path, everything(u"月"_qs));
    // The main connection saves a note card every few milliseconds while the search reads.
    Connection writer(u"Data Source="_qs + lib.path);
    int saves = 0;
    QTimer saving;
    saving.setInterval(10);
    const auto save = [&] {
        writer.execute(u"UPDATE Affix SET Content=? WHERE ID=?"_qs,
                       {packBytes(rtfBody(saves % 2 ? "\\'d4\\'c2" : "x")), card});
        ++saves;
    };
    QObject::connect(&saving, &QTimer::timeout, save);
    save();
    saving.start();
    QElapsedTimer clock;
    clock.start();
    while (!done && failure.isEmpty() && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    saving.stop();
    EXPECT_TRUE(failure.isEmpty()) << qPrintable(failure);
    ASSERT_TRUE(done);
    EXPECT_GE(done->hits, 2);
    EXPECT_GT(saves, 0);
}
